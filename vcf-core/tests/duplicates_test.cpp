/*
 * Checks how contacts that share a phone or e-mail are grouped and how exact copies of rows are
 * found and removed. Tables are built with a header on top and passed to analyze_duplicates, whose
 * report is reduced to the parts being compared. Exact repeats are a separate matter:
 * exact_repeat_rows compares whole rows, and rows_without_repeats takes its result to drop them.
 * The two use different row numbers: groups count from 1 with the header as row 1, while repeats
 * are zero-based positions in the table.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "vcf_core/analysis.hpp"

using namespace vcf_core;
using K = ColumnKind;
using R = MatchReason;

namespace {

// Two columns are phones, so one contact can supply two phone keys. The positions are zero-based
// and match the header below.
const ColumnMapping name_phone_email{{0, K::full_name}, {1, K::phone}, {2, K::email}, {3, K::phone}};

// With the header in place, the first data row is row 2 in groups but position 1 in the set of
// repeats.
std::vector<Row> with_header(std::vector<Row> data) {
    std::vector<Row> rows{Row{"Name", "Phone", "E-mail", "Phone 2"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

// Leaves out the contact previews, which have a test of their own, so the case table stays short.
struct Summary {
    R reason;
    std::string value;
    std::vector<std::uint64_t> rows;
    bool operator==(const Summary&) const = default;
};

std::vector<Summary> summaries(const DuplicateReport& report) {
    std::vector<Summary> out;
    for (const DuplicateGroup& g : report.groups) out.push_back({g.reason, g.value, g.rows});
    return out;
}

// A quadratic pass over 10,000 rows would take far longer than this, even
// without sanitizers slowing every step.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto linear_budget = std::chrono::seconds(5);
#else
constexpr auto linear_budget = std::chrono::seconds(1);
#endif

}  // namespace

TEST(DuplicateGroups, KeysAndSuppressionOfSameRows) {
    struct Case {
        const char* what;
        std::vector<Row> data;
        std::vector<Summary> groups;
        // The second total counts distinct rows, not memberships: groups {2, 3} and {2, 3, 4}
        // together give 3, not 5.
        std::uint64_t total_groups, total_duplicate_rows;
    };
    // A group is reported only if its rows differ from those of a group already formed. When two
    // contacts share phone, e-mail and name, just the phone group remains; when three share the
    // phone and two of them the name, the smaller name_phone group {2, 4} adds something and is
    // kept. The value shown is the text of the first contact, not the normalised key. Rows without
    // content are skipped but still numbered, hence {3, 5} in the last case.
    const Case cases[] = {
        {"8 and +7 are one number, shown as first stored",
         {{"", "8 912 345-67-89"}, {"", "+7 (912) 345 67 89"}},
         {{R::phone, "8 912 345-67-89", {2, 3}}},
         1,
         2},
        {"same phone, e-mail and name: one phone group",
         {{"Anna", "555 0100", "a@x.example"}, {"Anna", "555 0100", "a@x.example"}},
         {{R::phone, "555 0100", {2, 3}}},
         1,
         2},
        {"phone of A and B, e-mail of A, B and C",
         {{"", "555 0100", "a@x.example"}, {"", "555 0100", "a@x.example"}, {"", "", "a@x.example"}},
         {{R::phone, "555 0100", {2, 3}}, {R::email, "a@x.example", {2, 3, 4}}},
         2,
         3},
        {"e-mail letter case",
         {{"", "", "Ann@X.example"}, {"", "", "ann@x.EXAMPLE"}},
         {{R::email, "Ann@X.example", {2, 3}}},
         1,
         2},
        {"extensions play no part", {{"", "555 0100 x1"}, {"", "555 0100 x2"}}, {{R::phone, "555 0100", {2, 3}}}, 1, 2},
        {"short phones and names alone make no key", {{"Anna", "12345"}, {"Anna", "12345"}}, {}, 0, 0},
        {"same name, different phones", {{"Anna Schmidt", "555 0100"}, {"anna  schmidt", "555 0200"}}, {}, 0, 0},
        {"same name and phone: name_phone has the same rows",
         {{"Anna Schmidt", "555 0100"}, {"anna  schmidt", "555 0100"}},
         {{R::phone, "555 0100", {2, 3}}},
         1,
         2},
        {"three share a phone, two a name",
         {{"Anna Schmidt", "555 0100"}, {"Boris", "555 0100"}, {"Anna Schmidt", "555 0100"}},
         {{R::phone, "555 0100", {2, 3, 4}}, {R::name_phone, "Anna Schmidt / 555 0100", {2, 4}}},
         2,
         3},
        {"name and e-mail",
         {{"Anna", "", "a@x.example"}, {"Anna", "", "A@x.example"}, {"Bo", "", "a@x.example"}},
         {{R::email, "a@x.example", {2, 3, 4}}, {R::name_email, "Anna / a@x.example", {2, 3}}},
         2,
         3},
        {"one contact's two phones with one key count once",
         {{"", "8 912 345-67-89", "", "+7 912 345 67 89"}, {"", "79123456789"}},
         {{R::phone, "8 912 345-67-89", {2, 3}}},
         1,
         2},
        {"one contact's two phones with one key join its name once",
         {{"Anna", "555 0100", "", "555-0100"}, {"Anna", "5550100"}, {"Boris", "555 0100"}},
         {{R::phone, "555 0100", {2, 3, 4}}, {R::name_phone, "Anna / 555 0100", {2, 3}}},
         2,
         3},
        {"a name group sits at its first contact, before later contacts' groups",
         {{"Anna", "555 0100"},
          {"Boris", "555 0100"},
          {"Cleo", "555 0200"},
          {"Anna", "555 0100"},
          {"Cleo", "555 0200"}},
         {{R::phone, "555 0100", {2, 3, 5}},
          {R::name_phone, "Anna / 555 0100", {2, 5}},
          {R::phone, "555 0200", {4, 6}}},
         3,
         5},
        {"name and e-mail keys match by their joined text",
         {{"a|b", "", "c@x.example"}, {"a", "", "b|c@x.example"}},
         {{R::name_email, "a|b / c@x.example", {2, 3}}},
         1,
         2},
        {"rows without content take no part",
         {{"", "555"}, {"", "555 0100"}, {}, {"", "555 0100"}},
         {{R::phone, "555 0100", {3, 5}}},
         1,
         2},
    };
    for (const Case& c : cases) {
        const DuplicateReport report = analyze_duplicates(with_header(c.data), name_phone_email);
        EXPECT_EQ(summaries(report), c.groups) << c.what;
        EXPECT_EQ(report.total_groups, c.total_groups) << c.what;
        EXPECT_EQ(report.total_duplicate_rows, c.total_duplicate_rows) << c.what;
        EXPECT_FALSE(report.limited) << c.what;
    }
}

TEST(DuplicateGroups, GroupsCarryPreviewsOfTheirMembers) {
    // The shared number is the second phone of one contact and the first of another, so phone
    // columns must be matched across each other. The row with a single cell is shorter than the
    // header and has to be accepted.
    const DuplicateReport report = analyze_duplicates(
        with_header({{"Anna", "555 0100", "", "555 0200"}, {"Boris"}, {"Cleo", "555 0200"}}), name_phone_email);
    ASSERT_EQ(report.groups.size(), 1u);
    // The preview lists all phones of a contact, joined by a middle dot (U+00B7), not just the one
    // that matched.
    EXPECT_EQ(report.groups[0].contacts, (std::vector<ContactPreview>{{2, "Anna", "555 0100 \xC2\xB7 555 0200", "", ""},
                                                                      {4, "Cleo", "555 0200", "", ""}}));
}

TEST(DuplicateGroups, ListsAtMostTwentyInFirstSeenOrder) {
    std::vector<Row> data;
    // Each number is added twice in a row, so pair i takes rows 2 + 2i and 3 + 2i; the last pair
    // listed, i = 19, is 555 1019 in rows 40 and 41.
    for (int i = 0; i < 25; ++i) {
        const std::string phone = "555 " + std::to_string(1000 + i);
        data.push_back({"", phone});
        data.push_back({"", phone});
    }
    const DuplicateReport report = analyze_duplicates(with_header(data), name_phone_email);
    ASSERT_EQ(report.groups.size(), 20u);
    EXPECT_TRUE(report.limited);
    // Totals cover all 25 pairs even though 20 are listed, so they must be counted apart from the
    // list.
    EXPECT_EQ(report.total_groups, 25u);
    EXPECT_EQ(report.total_duplicate_rows, 50u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(report.groups[i].value, "555 " + std::to_string(1000 + i));
        EXPECT_EQ(report.groups[i].rows, (std::vector<std::uint64_t>{2 + 2 * i, 3 + 2 * i}));
    }
}

TEST(DuplicateGroups, NothingToGroup) {
    // A table with just a header and one with no rows at all both give the default report.
    EXPECT_EQ(analyze_duplicates(with_header({}), name_phone_email), DuplicateReport{});
    EXPECT_EQ(analyze_duplicates({}, name_phone_email), DuplicateReport{});
    // No phone or e-mail columns: no keys, but repeats still count.
    const DuplicateReport names = analyze_duplicates(with_header({{"Anna"}, {"Anna"}}), {{0, K::full_name}});
    EXPECT_TRUE(names.groups.empty());
    EXPECT_EQ(names.exact_repeats, 1u);
}

TEST(ExactRepeats, EqualRowsWithContentAfterTheFirst) {
    // Columns from the third on are unmapped here: they take part in comparing rows but do not
    // count as content.
    const ColumnMapping mapping{{0, K::full_name}, {1, K::phone}};
    struct Case {
        const char* what;
        std::vector<Row> data;
        // Zero-based positions of the copies; the first occurrence is never among them.
        std::set<std::uint64_t> repeats;
    };
    // Rows are compared cell by cell as written, with no trimming, case folding or phone
    // normalisation, so 555 0100 and 555-0100 differ although they share a phone key. Rows with
    // nothing in a mapped column are never repeats, even when equal. The header is left out as
    // well: of two data rows that look like it, only the second is a repeat.
    const Case cases[] = {
        {"three equal rows", {{"Anna", "1"}, {"Anna", "1"}, {"Anna", "1"}}, {2, 3}},
        {"an extra empty cell differs", {{"Anna", "1"}, {"Anna", "1", ""}}, {}},
        {"letter case and inner blanks count", {{"Anna", "1"}, {"anna", "1"}, {"Anna ", "1"}}, {}},
        {"unmapped column counts", {{"Anna", "1", "x"}, {"Anna", "1", "y"}}, {}},
        {"equal rows without content", {{"", "", "x"}, {"", "", "x"}}, {}},
        {"repeats wherever they stand", {{"Anna"}, {"Boris"}, {"Anna"}, {"Boris"}}, {3, 4}},
        {"equal rows with a phone key", {{"Anna", "555 0100"}, {"Anna", "555 0100"}}, {2}},
        {"equal rows among others of their phone key",
         {{"Anna", "555 0100"}, {"Boris", "555 0100"}, {"Anna", "555 0100"}, {"Boris", "555-0100"}},
         {3}},
        {"a phone key of its own", {{"Anna", "555 0100"}, {"Anna", "555 0101"}, {"Anna", "555 0100"}}, {3}},
        {"one key, the numbers written otherwise",
         {{"Anna", "8 912 345 67 89"}, {"Anna", "7 912 345 67 89"}, {"Anna", "8 912 345 67 89"}},
         {3}},
        {"equal rows, one with a key and one without", {{"Anna", "555 0100"}, {"Anna"}, {"Anna"}}, {3}},
        {"a header-like row only repeats a data row",
         {{"Name", "Phone", "E-mail", "Phone 2"}, {"Name", "Phone", "E-mail", "Phone 2"}},
         {2}},
    };
    for (const Case& c : cases) {
        const auto rows = with_header(c.data);
        EXPECT_EQ(exact_repeat_rows(rows, mapping), c.repeats) << c.what;
        // The report has to agree with the direct call, so both must use the same rule for what a
        // repeat is.
        EXPECT_EQ(analyze_duplicates(rows, mapping).exact_repeats, c.repeats.size()) << c.what;
    }
}

TEST(ExactRepeats, RowsWithoutRepeatsKeepsTheRest) {
    const ColumnMapping mapping{{0, K::full_name}};
    const auto rows = with_header({{"Anna"}, {"", "x"}, {"Anna"}, {"", "x"}, {"Boris"}, {"Anna"}});
    EXPECT_EQ(rows_without_repeats(rows, {}), rows);
    const auto repeats = exact_repeat_rows(rows, mapping);
    // The rows holding just x are equal, but their mapped name cell is empty; that is why position
    // 4 is missing and both survive the removal below.
    EXPECT_EQ(repeats, (std::set<std::uint64_t>{3, 6}));
    EXPECT_EQ(rows_without_repeats(rows, repeats), with_header({{"Anna"}, {"", "x"}, {"", "x"}, {"Boris"}}));
    auto moved = rows;
    // Passing the table as an rvalue must give the same rows as passing it by reference, and it
    // leaves the source empty, so callers cannot go on using it.
    EXPECT_EQ(rows_without_repeats(std::move(moved), repeats), rows_without_repeats(rows, repeats));
    EXPECT_TRUE(moved.empty());
}

TEST(DuplicateGroups, TenThousandEqualRowsStayFast) {
    // Both phone columns hold the same number in different spellings, so each row offers its key
    // twice. This is the worst case for one key: all 10,000 rows fall into a single group.
    std::vector<Row> data(10000, Row{"Anna Schmidt", "+7 912 345-67-89", "anna@x.example", "8 912 345 67 89"});
    const auto rows = with_header(std::move(data));
    const auto start = std::chrono::steady_clock::now();
    const DuplicateReport report = analyze_duplicates(rows, name_phone_email);
    const AnalysisReport analysis = analyze_mapping(rows, name_phone_email);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Both analyses share one budget. Comparing all pairs would take about 50 million steps.
    EXPECT_LT(elapsed, linear_budget);
    ASSERT_EQ(report.groups.size(), 1u);
    EXPECT_EQ(report.groups[0].rows.size(), 10000u);
    EXPECT_EQ(report.total_duplicate_rows, 10000u);
    EXPECT_EQ(report.exact_repeats, 9999u);
    // Copies still count as contacts; finding repeats does not remove them.
    EXPECT_EQ(analysis.contacts_found, 10000u);

    std::vector<Row> distinct;
    // The opposite load: i / 2 gives each phone to two neighbouring rows, making 5,000 small
    // groups, while the e-mails are all different. The shared name adds no groups, since name and
    // phone together cover the same two rows as the phone.
    for (int i = 0; i < 10000; ++i)
        distinct.push_back({"Anna", "555 " + std::to_string(100000 + i / 2), std::to_string(i) + "@x.example"});
    const auto pair_start = std::chrono::steady_clock::now();
    const DuplicateReport pairs = analyze_duplicates(with_header(std::move(distinct)), name_phone_email);
    EXPECT_LT(std::chrono::steady_clock::now() - pair_start, linear_budget);
    EXPECT_EQ(pairs.total_groups, 5000u);
    EXPECT_TRUE(pairs.limited);
}
