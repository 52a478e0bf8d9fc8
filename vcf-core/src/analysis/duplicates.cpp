#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vcf_core/analysis.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

struct Key {
    MatchReason reason;
    std::string text;
    std::string shown;
};

// A contact's keys: phones, then e-mails, then each of them with the name.
std::vector<Key> contact_keys(const Contact& c) {
    std::vector<Key> keys;
    auto add_phone_key = [&](const std::string& number) {
        if (number.empty()) return;
        if (auto key = phone_key(number)) keys.push_back(Key{MatchReason::phone, std::move(*key), number});
    };
    add_phone_key(c.phone);
    for (const Phone& p : c.phones) add_phone_key(p.number);
    auto add_email_key = [&](const std::string& email) {
        if (email.empty()) return;
        if (auto address = validate_email(email)) keys.push_back(Key{MatchReason::email, to_lower(*address), email});
    };
    add_email_key(c.email);
    for (const std::string& e : c.emails) add_email_key(e);

    const std::string display = display_name(c);
    const auto name = name_key(display);
    if (!name) return keys;
    const std::size_t base_count = keys.size();
    keys.reserve(2 * base_count);
    for (std::size_t i = 0; i < base_count; ++i) {
        const MatchReason reason =
            keys[i].reason == MatchReason::phone ? MatchReason::name_phone : MatchReason::name_email;
        std::string text = *name + "|" + keys[i].text;
        std::string shown = display + " / " + keys[i].shown;
        keys.push_back(Key{reason, std::move(text), std::move(shown)});
    }
    return keys;
}

struct Collected {
    MatchReason reason;
    std::string shown;
    std::vector<std::size_t> members;
};

// Keys in first-seen order; the map only finds a key's place in that list,
// so its hashing never decides the order.
std::vector<Collected> collect(const MappedRows& mapped) {
    std::vector<Collected> seen;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t number = 0; number < mapped.contacts.size(); ++number) {
        for (Key& key : contact_keys(mapped.contacts[number].contact)) {
            std::string lookup;
            lookup.reserve(1 + key.text.size());
            lookup.push_back(static_cast<char>(key.reason));
            lookup.append(key.text);
            const auto [it, inserted] = index.try_emplace(std::move(lookup), seen.size());
            if (inserted) seen.push_back(Collected{key.reason, std::move(key.shown), {}});
            std::vector<std::size_t>& members = seen[it->second].members;
            // All keys of one contact come before the next contact's.
            if (members.empty() || members.back() != number) members.push_back(number);
        }
    }
    return seen;
}

struct RowsHash {
    std::size_t operator()(const std::vector<std::uint64_t>& rows) const noexcept {
        std::size_t h = rows.size();
        for (const std::uint64_t r : rows) h ^= r + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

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
    const MappedRows mapped = rows_to_contacts(rows, mapping);
    DuplicateReport report;
    std::unordered_set<std::vector<std::uint64_t>, RowsHash> accepted;
    std::unordered_set<std::uint64_t> duplicate_rows;
    for (Collected& key : collect(mapped)) {
        if (key.members.size() < 2) continue;
        std::vector<std::uint64_t> group_rows = group_row_numbers(key.members, mapped);
        // The same contacts met again under another key make no new group.
        if (accepted.contains(group_rows)) continue;
        duplicate_rows.insert(group_rows.begin(), group_rows.end());
        ++report.total_groups;
        if (report.groups.size() < limits::max_duplicate_groups)
            report.groups.push_back(
                DuplicateGroup{key.reason, std::move(key.shown), group_rows, group_previews(key.members, mapped)});
        else
            report.limited = true;
        accepted.insert(std::move(group_rows));
    }
    report.exact_repeats = exact_repeat_rows(rows, mapping).size();
    report.total_duplicate_rows = duplicate_rows.size();
    return report;
}

}  // namespace vcf_core
