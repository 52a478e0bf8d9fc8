#include <algorithm>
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

// A contact's first meeting with a key, and the phone or e-mail it came from.
struct Membership {
    std::uint32_t key, member, source;
};

// display_name without a copy in the usual case of a full name.
std::string_view display_view(const Contact& c, std::string& scratch) {
    if (!c.full_name.empty()) return c.full_name;
    scratch = display_name(c);
    return scratch;
}

bool is_phone_reason(MatchReason reason) { return reason == MatchReason::phone || reason == MatchReason::name_phone; }

// Distinct keys in the order filed, their texts one after another in one
// buffer; the hash table only finds a key's number, so its hashing never
// decides any order.
class KeyList {
public:
    explicit KeyList(std::size_t expected_keys) : seen_(expected_keys) {
        keys.reserve(expected_keys);
        memberships.reserve(expected_keys);
        texts.reserve(16 * expected_keys);
    }

    // The phone keys of a contact (primary phone first), then its e-mail keys.
    void add_base_keys(const Contact& c, std::uint32_t member) {
        add_phone_key(c.phone, member, 0);
        for (std::size_t i = 0; i < c.phones.size(); ++i) add_phone_key(c.phones[i].number, member, i + 1);
        add_email_key(c.email, member, 0);
        for (std::size_t i = 0; i < c.emails.size(); ++i) add_email_key(c.emails[i], member, i + 1);
    }

    // The name joined with the base key of `base`, a membership of the same
    // contact.
    void add_combined_key(std::string_view name, const Membership& base) {
        const Key& key = keys[base.key];
        const MatchReason reason = is_phone_reason(key.reason) ? MatchReason::name_phone : MatchReason::name_email;
        const std::size_t begin = texts.size();
        texts.append(name).append("|").append(texts, key.text_begin, key.text_size);
        file(reason, begin, base.member, base.source);
    }

    std::string_view text_of(const Key& key) const {
        return std::string_view(texts).substr(key.text_begin, key.text_size);
    }

    std::string texts;
    std::vector<Key> keys;
    std::vector<Membership> memberships;  // in contact order

private:
    void add_phone_key(const std::string& number, std::uint32_t member, std::uint32_t source) {
        if (number.empty()) return;
        const std::size_t begin = texts.size();
        if (append_phone_key(texts, number)) file(MatchReason::phone, begin, member, source);
    }

    void add_email_key(const std::string& email, std::uint32_t member, std::uint32_t source) {
        if (email.empty()) return;
        const auto address = valid_email_view(email);
        if (!address) return;
        const std::size_t begin = texts.size();
        texts.append(*address);
        lower_from(texts, begin);
        file(MatchReason::email, begin, member, source);
    }

    // Files the key whose text was just appended to `texts` from `begin` on.
    void file(MatchReason reason, std::size_t begin, std::uint32_t member, std::uint32_t source) {
        const std::string_view text = std::string_view(texts).substr(begin);
        auto same = [&](std::uint32_t earlier) {
            return keys[earlier].reason == reason && text_of(keys[earlier]) == text;
        };
        const auto next = static_cast<std::uint32_t>(keys.size());
        const std::uint64_t hash = text_hash(text, static_cast<std::uint64_t>(reason));
        const std::uint32_t number = seen_.find_or_add(hash, next, same);
        if (number == next)
            keys.push_back(Key{reason, source, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(text.size()), member, member, 0});
        else texts.resize(begin);  // the earlier key holds the same text
        Key& key = keys[number];
        // A contact's keys are all filed before the next contact's.
        if (key.member_count == 0 || key.last_member != member) {
            key.last_member = member;
            ++key.member_count;
            memberships.push_back({number, member, source});
        }
    }

    FirstSeen seen_;
};

// Whether a combined key for `base` can be shared with another contact. A
// phone key holds only digits, so the last '|' of a name_phone text parts it
// from the name; a name_email text with a single '|' parts the same way. Such
// a text tells its base key, and a base key with one member makes no pair.
// A '|' in the name or the address may join other pairs to the same text:
// those are always filed.
bool may_pair(const KeyList& list, const Membership& base, bool name_has_bar) {
    const Key& key = list.keys[base.key];
    if (key.member_count >= 2) return true;
    return key.reason == MatchReason::email && (name_has_bar || list.text_of(key).find('|') != std::string_view::npos);
}

// Every key of every contact. The combined keys are filed in a second pass
// and only where they may pair: a contact's name key is rarely needed.
// Their first-seen order is restored by `first_seen_order`.
KeyList collect(const MappedRows& mapped, std::size_t& base_count) {
    // At most one key for each phone and e-mail, and a few combined ones.
    std::size_t base_keys = 0;
    for (const ContactRow& row : mapped.contacts) {
        const Contact& c = row.contact;
        base_keys += !c.phone.empty() + c.phones.size() + !c.email.empty() + c.emails.size();
    }
    KeyList list(base_keys + base_keys / 8);
    for (std::size_t member = 0; member < mapped.contacts.size(); ++member)
        list.add_base_keys(mapped.contacts[member].contact, static_cast<std::uint32_t>(member));
    base_count = list.keys.size();

    const std::size_t base_memberships = list.memberships.size();
    std::string name, scratch;
    for (std::size_t first = 0; first < base_memberships;) {
        const std::uint32_t member = list.memberships[first].member;
        std::size_t end = first;
        while (end < base_memberships && list.memberships[end].member == member) ++end;
        const std::string_view display = display_view(mapped.contacts[member].contact, scratch);
        const bool name_has_bar = display.find('|') != std::string_view::npos;
        name.clear();
        bool has_name = false, looked = false;
        for (std::size_t i = first; i < end; ++i) {
            const Membership base = list.memberships[i];  // a copy: filing may grow the list
            if (!may_pair(list, base, name_has_bar)) continue;
            if (!looked) has_name = append_name_key(name, display);
            looked = true;
            if (has_name) list.add_combined_key(name, base);
        }
        first = end;
    }
    return list;
}

// Key numbers in first-seen order: by the first contact that yields the key,
// and within one contact its base keys before its combined keys. Both runs
// are already in that order.
std::vector<std::uint32_t> first_seen_order(const KeyList& list, std::size_t base_count) {
    std::vector<std::uint32_t> order(list.keys.size());
    for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    const auto middle = order.begin() + static_cast<std::ptrdiff_t>(base_count);
    std::ranges::inplace_merge(order.begin(), middle, order.end(), {},
                               [&](std::uint32_t k) { return list.keys[k].first_member; });
    return order;
}

// The shown text of the key's first occurrence.
std::string shown_text(const Key& key, const MappedRows& mapped) {
    const Contact& c = mapped.contacts[key.first_member].contact;
    const std::string& base = is_phone_reason(key.reason)
                                  ? (key.source == 0 ? c.phone : c.phones[key.source - 1].number)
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
    for (const Membership& m : list.memberships) lists.members[next[m.key]++] = m.member;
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
    std::size_t base_count = 0;
    const KeyList list = collect(mapped, base_count);
    const MemberLists lists = member_lists(list);
    std::vector<std::vector<std::uint64_t>> accepted;
    FirstSeen accepted_seen(0);
    std::vector<bool> duplicate_row(rows.size() + 1);
    for (const std::uint32_t k : first_seen_order(list, base_count)) {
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
        else report.limited = true;
        accepted.push_back(std::move(group_rows));
    }
    report.exact_repeats = exact_repeat_count(rows, mapped);
    return report;
}

}  // namespace vcf_core
