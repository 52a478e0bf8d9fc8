#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cells.hpp"
#include "analysis/duplicate_finder.hpp"
#include "analysis/first_seen.hpp"
#include "analysis/repeats.hpp"
#include "vcf_core/analysis.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

namespace {

// display_name without a copy in the usual case of a full name.
std::string_view display_view(const Contact& c, std::string& scratch) {
    if (!c.full_name.empty()) return c.full_name;
    scratch = display_name(c);
    return scratch;
}

// Whether a combined key for `base` can be shared with another contact. A
// phone key holds only digits, so the last '|' of a name_phone text parts it
// from the name; a name_email text with a single '|' parts the same way. Such
// a text tells its base key, and a base key with one member makes no pair.
// A '|' in the name or the address may join other pairs to the same text:
// those are always filed.
bool may_pair(const KeyList& list, const Membership& base, bool name_has_bar) {
    const Key& key = list.keys[base.key];
    if (key.member_count >= 2) return true;
    return key.reason == MatchReason::email && (name_has_bar || key.email_has_bar);
}

// Files the combined keys, in a second pass and only where they may pair:
// a contact's name key is rarely needed. Their first-seen order is restored
// by `shared_keys_in_order`. `name_of(member)` gives a member's display name.
template <typename NameOf>
void add_combined_keys(KeyList& list, NameOf name_of) {
    const std::size_t base_memberships = list.memberships.size();
    std::string name;
    for (std::size_t first = 0; first < base_memberships;) {
        const std::uint32_t member = list.memberships[first].member;
        std::size_t end = first;
        while (end < base_memberships && list.memberships[end].member == member) ++end;
        const std::string_view display = name_of(member);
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
}

// The shared keys, those of two members or more, in first-seen order: by
// the first contact that yields the key, and within one contact its base
// keys before its combined keys. Both runs are already in that order. A key
// of one member makes no group, and most keys have one.
std::vector<std::uint32_t> shared_keys_in_order(const KeyList& list, std::size_t base_count) {
    std::vector<std::uint32_t> base, combined;
    for (std::uint32_t k = 0; k < list.keys.size(); ++k)
        if (list.keys[k].member_count >= 2) (k < base_count ? base : combined).push_back(k);
    std::vector<std::uint32_t> order;
    order.reserve(base.size() + combined.size());
    auto first_member = [&](std::uint32_t k) { return list.first_of(list.keys[k]).member; };
    std::ranges::merge(base, combined, std::back_inserter(order), {}, first_member, first_member);
    return order;
}

// The shown text of the key's first occurrence, from `c`'s phone or e-mail
// number `source`; `c` is its first member.
std::string shown_text(const Key& key, std::uint32_t source, const Contact& c) {
    const std::string& base = is_phone_reason(key.reason) ? (source == 0 ? c.phone : c.phones[source - 1].number)
                                                          : (source == 0 ? c.email : c.emails[source - 1]);
    if (key.reason == MatchReason::phone || key.reason == MatchReason::email) return base;
    return display_name(c) + " / " + base;
}

// The members of each of `keys`, ascending, one list after another:
// keys[i]'s are members[starts[i]] up to members[starts[i + 1]].
struct MemberLists {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> members;

    std::span<const std::uint32_t> of(std::size_t i) const {
        return std::span(members).subspan(starts[i], starts[i + 1] - starts[i]);
    }
};

MemberLists member_lists(const KeyList& list, std::span<const std::uint32_t> keys) {
    constexpr std::uint32_t not_listed = UINT32_MAX;
    std::vector<std::uint32_t> position(list.keys.size(), not_listed);
    MemberLists lists;
    lists.starts.resize(keys.size() + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        position[keys[i]] = static_cast<std::uint32_t>(i);
        lists.starts[i + 1] = lists.starts[i] + list.keys[keys[i]].member_count;
    }
    lists.members.resize(lists.starts.back());
    std::vector<std::uint32_t> next(lists.starts.begin(), lists.starts.end() - 1);
    for (const Membership& m : list.memberships)
        if (position[m.key] != not_listed) lists.members[next[position[m.key]]++] = m.member;
    return lists;
}

// The table indices of the rows that may equal an earlier row with a
// contact. Equal rows give equal contacts and so the same keys: a contact
// that is the only member of one of its keys repeats no row, and any row
// that it repeats is itself a contact with the same keys.
std::vector<std::size_t> repeat_candidates(const KeyList& list, std::span<const std::uint32_t> row_numbers) {
    std::vector<bool> has_own_key(row_numbers.size());
    for (const Membership& m : list.memberships)
        if (list.keys[m.key].member_count < 2) has_own_key[m.member] = true;
    std::vector<std::size_t> candidates;
    for (std::size_t member = 0; member < row_numbers.size(); ++member)
        if (!has_own_key[member]) candidates.push_back(row_numbers[member] - 1);
    return candidates;
}

std::uint64_t rows_hash(const std::vector<std::uint64_t>& rows) {
    std::uint64_t h = rows.size();
    for (const std::uint64_t r : rows) h ^= r + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

// At most one key for each phone and e-mail cell that is not empty, and a
// few combined ones.
std::size_t expected_keys(std::span<const Row> rows, const ColumnMapping& mapping) {
    std::vector<std::uint64_t> columns = columns_of(mapping, ColumnKind::phone);
    std::ranges::copy(columns_of(mapping, ColumnKind::email), std::back_inserter(columns));
    std::size_t base_keys = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        for (const std::uint64_t column : columns) base_keys += !cell_at(rows[i], column).empty();
    return base_keys + base_keys / 8;
}

}  // namespace

DuplicateFinder::DuplicateFinder(std::span<const Row> rows, const ColumnMapping& mapping)
    : list_(expected_keys(rows, mapping)) {
    const std::size_t data_rows = rows.empty() ? 0 : rows.size() - 1;
    row_numbers_.reserve(data_rows);
    name_ends_.reserve(data_rows);
    // Room never written to costs no memory, while outgrowing it copies
    // every name: a first and last name take about 20 bytes.
    names_.reserve(32 * data_rows);
}

void DuplicateFinder::add(const Contact& c, std::uint64_t row_number) {
    const auto member = static_cast<std::uint32_t>(row_numbers_.size());
    row_numbers_.push_back(static_cast<std::uint32_t>(row_number));
    names_.append(display_view(c, scratch_));
    name_ends_.push_back(static_cast<std::uint32_t>(names_.size()));
    list_.add_base_keys(c, member);
}

std::string_view DuplicateFinder::name_of(std::size_t member) const {
    const std::size_t begin = member == 0 ? 0 : name_ends_[member - 1];
    return std::string_view(names_).substr(begin, name_ends_[member] - begin);
}

DuplicateReport DuplicateFinder::report(std::span<const Row> rows, const ColumnMapping& mapping) && {
    DuplicateReport report;
    KeyList& list = list_;
    list.file_waiting();
    report.exact_repeats = repeats_among(rows, repeat_candidates(list, row_numbers_));
    const std::size_t base_count = list.keys.size();
    add_combined_keys(list, [&](std::size_t member) { return name_of(member); });
    const std::vector<std::uint32_t> shared = shared_keys_in_order(list, base_count);
    const MemberLists lists = member_lists(list, shared);
    ContactBuilder builder(mapping);
    auto contact_of = [&](std::size_t member) -> const Contact& {
        return builder.build(rows[row_numbers_[member] - 1]);
    };
    std::vector<std::vector<std::uint64_t>> accepted;
    FirstSeen accepted_seen(0);
    std::vector<bool> duplicate_row(rows.size() + 1);
    for (std::size_t i = 0; i < shared.size(); ++i) {
        const Key& key = list.keys[shared[i]];
        const std::span<const std::uint32_t> members = lists.of(i);
        std::vector<std::uint64_t> group_rows;
        group_rows.reserve(members.size());
        for (const std::size_t m : members) group_rows.push_back(row_numbers_[m]);
        // The same contacts met again under another key make no new group.
        const auto next = static_cast<std::uint32_t>(accepted.size());
        auto same = [&](std::uint32_t earlier) { return accepted[earlier] == group_rows; };
        if (accepted_seen.find_or_add(rows_hash(group_rows), next, same) != next) continue;
        for (const std::uint64_t row : group_rows) {
            if (!duplicate_row[row]) ++report.total_duplicate_rows;
            duplicate_row[row] = true;
        }
        ++report.total_groups;
        if (report.groups.size() < limits::max_duplicate_groups) {
            std::vector<ContactPreview> previews;
            previews.reserve(members.size());
            for (const std::size_t m : members) previews.push_back(contact_preview(contact_of(m), row_numbers_[m]));
            const Membership& first = list.first_of(key);
            report.groups.push_back(DuplicateGroup{key.reason, shown_text(key, first.source, contact_of(first.member)),
                                                   group_rows, std::move(previews)});
        } else report.limited = true;
        accepted.push_back(std::move(group_rows));
    }
    return report;
}

DuplicateReport analyze_duplicates(std::span<const Row> rows, const ColumnMapping& mapping) {
    DuplicateFinder finder(rows, mapping);
    for_each_contact_row(rows, mapping, [&](const Contact& c, std::uint64_t row_number) { finder.add(c, row_number); });
    return std::move(finder).report(rows, mapping);
}

}  // namespace vcf_core
