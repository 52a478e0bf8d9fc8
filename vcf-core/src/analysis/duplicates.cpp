#include <string>
#include <string_view>
#include <vector>

#include "analysis/first_seen.hpp"
#include "analysis/repeats.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

// One distinct key, met first at its first member's phone or e-mail number
// `source` (0 the primary one, then the further ones from 1).
struct Key {
    MatchReason reason;
    std::uint32_t source;
    std::uint32_t text_begin;  // the key text, in `KeyList::texts`
    std::uint32_t text_size;
    std::uint32_t first_member;
    std::uint32_t last_member;
    std::uint32_t member_count;
};

// display_name without a copy in the usual case of a full name.
std::string_view display_view(const Contact& c, std::string& scratch) {
    if (!c.full_name.empty()) return c.full_name;
    scratch = display_name(c);
    return scratch;
}

// Keys in first-seen order, their texts one after another in one buffer;
// the hash table only finds a key's place in that list, so its hashing
// never decides the order.
class KeyList {
public:
    explicit KeyList(std::size_t contacts) : seen_(4 * contacts) {}

    // A contact's keys: phones, then e-mails, then each of them with the name.
    void add_contact(const Contact& c, std::uint32_t member) {
        bases_.clear();
        add_phone_key(c.phone, member, 0);
        for (std::size_t i = 0; i < c.phones.size(); ++i) add_phone_key(c.phones[i].number, member, i + 1);
        add_email_key(c.email, member, 0);
        for (std::size_t i = 0; i < c.emails.size(); ++i) add_email_key(c.emails[i], member, i + 1);

        name_.clear();
        if (bases_.empty() || !append_name_key(name_, display_view(c, display_))) return;
        for (const Base& base : bases_) {
            const Key& key = keys[base.key];
            const MatchReason reason =
                key.reason == MatchReason::phone ? MatchReason::name_phone : MatchReason::name_email;
            const std::size_t begin = texts.size();
            texts.append(name_).append("|").append(texts, key.text_begin, key.text_size);
            file(reason, begin, member, base.source);
        }
    }

    std::string texts;
    std::vector<Key> keys;
    // (key, member) in the order met, so each key's members ascend.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> memberships;

private:
    struct Base {
        std::uint32_t key, source;
    };

    void add_phone_key(const std::string& number, std::uint32_t member, std::uint32_t source) {
        if (number.empty()) return;
        const std::size_t begin = texts.size();
        if (append_phone_key(texts, number)) bases_.push_back({file(MatchReason::phone, begin, member, source), source});
    }

    void add_email_key(const std::string& email, std::uint32_t member, std::uint32_t source) {
        if (email.empty()) return;
        const auto address = valid_email_view(email);
        if (!address) return;
        const std::size_t begin = texts.size();
        texts.append(*address);
        lower_from(texts, begin);
        bases_.push_back({file(MatchReason::email, begin, member, source), source});
    }

    // Files the key whose text was just appended to `texts` from `begin` on;
    // its number.
    std::uint32_t file(MatchReason reason, std::size_t begin, std::uint32_t member, std::uint32_t source) {
        const std::string_view text = std::string_view(texts).substr(begin);
        auto same = [&](std::uint32_t earlier) {
            const Key& key = keys[earlier];
            return key.reason == reason && std::string_view(texts).substr(key.text_begin, key.text_size) == text;
        };
        const auto next = static_cast<std::uint32_t>(keys.size());
        const std::uint64_t hash = std::hash<std::string_view>{}(text) + static_cast<std::uint64_t>(reason);
        const std::uint32_t number = seen_.find_or_add(hash, next, same);
        if (number == next)
            keys.push_back(Key{reason, source, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(text.size()), member, member, 0});
        else
            texts.resize(begin);  // the earlier key holds the same text
        Key& key = keys[number];
        // All keys of one contact come before the next contact's.
        if (key.member_count == 0 || key.last_member != member) {
            key.last_member = member;
            ++key.member_count;
            memberships.push_back({number, member});
        }
        return number;
    }

    FirstSeen seen_;
    std::vector<Base> bases_;
    std::string name_, display_;
};

KeyList collect(const MappedRows& mapped) {
    KeyList list(mapped.contacts.size());
    for (std::size_t member = 0; member < mapped.contacts.size(); ++member)
        list.add_contact(mapped.contacts[member].contact, static_cast<std::uint32_t>(member));
    return list;
}

// The shown text of the key's first occurrence.
std::string shown_text(const Key& key, const MappedRows& mapped) {
    const Contact& c = mapped.contacts[key.first_member].contact;
    const bool by_phone = key.reason == MatchReason::phone || key.reason == MatchReason::name_phone;
    const std::string& base = by_phone ? (key.source == 0 ? c.phone : c.phones[key.source - 1].number)
                                       : (key.source == 0 ? c.email : c.emails[key.source - 1]);
    if (key.reason == MatchReason::phone || key.reason == MatchReason::email) return base;
    return display_name(c) + " / " + base;
}

// Each key's members, ascending, one list after another: key k's are
// members[starts[k]] up to members[starts[k + 1]].
struct MemberLists {
    std::vector<std::uint32_t> starts;
    std::vector<std::size_t> members;

    std::span<const std::size_t> of(std::size_t key) const {
        return std::span(members).subspan(starts[key], starts[key + 1] - starts[key]);
    }
};

MemberLists member_lists(const KeyList& list) {
    MemberLists lists;
    lists.starts.resize(list.keys.size() + 1);
    for (std::size_t k = 0; k < list.keys.size(); ++k)
        lists.starts[k + 1] = lists.starts[k] + list.keys[k].member_count;
    lists.members.resize(list.memberships.size());
    std::vector<std::uint32_t> next(lists.starts.begin(), lists.starts.end() - 1);
    for (const auto& [key, member] : list.memberships) lists.members[next[key]++] = member;
    return lists;
}

std::uint64_t rows_hash(const std::vector<std::uint64_t>& rows) {
    std::uint64_t h = rows.size();
    for (const std::uint64_t r : rows) h ^= r + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

std::vector<std::uint64_t> group_row_numbers(std::span<const std::size_t> members, const MappedRows& mapped) {
    std::vector<std::uint64_t> rows;
    rows.reserve(members.size());
    for (const std::size_t m : members) rows.push_back(mapped.contacts[m].row_number);
    return rows;
}

std::vector<ContactPreview> group_previews(std::span<const std::size_t> members, const MappedRows& mapped) {
    std::vector<ContactPreview> previews;
    previews.reserve(members.size());
    for (const std::size_t m : members) previews.push_back(contact_preview(mapped.contacts[m]));
    return previews;
}

DuplicateReport analyze_duplicates(std::span<const Row> rows, const ColumnMapping& mapping) {
    return analyze_duplicates(rows, rows_to_contacts(rows, mapping));
}

DuplicateReport analyze_duplicates(std::span<const Row> rows, const MappedRows& mapped) {
    DuplicateReport report;
    const KeyList list = collect(mapped);
    const MemberLists lists = member_lists(list);
    std::vector<std::vector<std::uint64_t>> accepted;
    FirstSeen accepted_seen(0);
    std::vector<bool> duplicate_row(rows.size() + 1);
    for (std::size_t k = 0; k < list.keys.size(); ++k) {
        const Key& key = list.keys[k];
        if (key.member_count < 2) continue;
        const std::span<const std::size_t> members = lists.of(k);
        std::vector<std::uint64_t> group_rows = group_row_numbers(members, mapped);
        // The same contacts met again under another key make no new group.
        const auto next = static_cast<std::uint32_t>(accepted.size());
        auto same = [&](std::uint32_t earlier) { return accepted[earlier] == group_rows; };
        if (accepted_seen.find_or_add(rows_hash(group_rows), next, same) != next) continue;
        for (const std::uint64_t row : group_rows) {
            if (!duplicate_row[row]) ++report.total_duplicate_rows;
            duplicate_row[row] = true;
        }
        ++report.total_groups;
        if (report.groups.size() < limits::max_duplicate_groups)
            report.groups.push_back(
                DuplicateGroup{key.reason, shown_text(key, mapped), group_rows, group_previews(members, mapped)});
        else
            report.limited = true;
        accepted.push_back(std::move(group_rows));
    }
    report.exact_repeats = exact_repeat_count(rows, mapped);
    return report;
}

}  // namespace vcf_core
