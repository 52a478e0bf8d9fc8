/*
 * Checks that analyze_table, which works out the column analysis and the duplicate groups
 * together, gives the same results as analyze_mapping and analyze_duplicates called separately on
 * the same rows. Each test puts a header row in front of its case data, runs the joint analysis
 * and compares the parts. The contacts it shows are also compared with contacts that
 * rows_to_contacts builds from the same rows, so an agreement of two analyses on a wrong contact
 * would still be noticed. Some tests pick cases by index, so the order of a case list matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcf_core/analysis.hpp"
#include "vcf_core/rows.hpp"

using namespace vcf_core;
using K = ColumnKind;

namespace {

// Two phone and two e-mail columns let one row fill the main fields and the further lists, so a
// following shorter row has both to clear.
const ColumnMapping mapping{{0, K::full_name}, {1, K::phone}, {2, K::email}, {3, K::phone}, {4, K::email}};

// Puts a five-cell header at index 0, which moves the first data row to index 1. Data rows keep
// their own width, so a two-cell row stays shorter than the mapping.
std::vector<Row> with_header(std::vector<Row> data) {
    std::vector<Row> rows{Row{"Name", "Phone", "E-mail", "Phone 2", "E-mail 2"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

struct Case {
    const char* what;
    std::vector<Row> data;
};

// Tables whose contacts are built in one record reused from row to row:
// each row here leaves fields behind that the next must not keep.
const std::vector<Case> cases = {
    {"no rows", {}},
    {"empty rows between", {{"Anna", "555 0100"}, {}, {"", ""}, {"Anna", "555 0100"}}},
    {"fewer phones on the repeat",
     {{"Anna", "555 0100", "a@x.example", "555 0199", "b@x.example"}, {"Anna", "555 0100"}, {"Boris", "555 0199"}}},
    {"shared e-mail, other names",
     {{"Anna", "", "a@x.example"}, {"Boris", "", "A@X.example"}, {"", "", "a@x.example", "", "c@x.example"}}},
    {"name with bars",
     {{"A|B", "", "c|d@x.example"}, {"A", "", "B|c|d@x.example"}, {"A|B", "555 0100"}, {"A|B", "555-0100"}}},
    {"exact repeats, one without content", {{"", "x"}, {"", "x"}, {"Anna", "123456"}, {"Anna", "123456"}}},
    {"first and last names from the full name", {{"Anna  Maria Schmidt", "555 0100"}, {"Anna Maria", "5550100"}}},
};

// Looks up the contact of each row the group names and keeps the order of group.rows. A row that
// gave no contact adds nothing, so a group naming such a row would fail the comparison by length.
std::vector<ContactPreview> expected_previews(std::span<const Row> rows, const DuplicateGroup& group,
                                              const ColumnMapping& mapped_as = mapping) {
    const MappedRows mapped = rows_to_contacts(rows, mapped_as);
    std::vector<ContactPreview> previews;
    for (const std::uint64_t row : group.rows)
        for (const ContactRow& c : mapped.contacts)
            if (c.row_number == row) previews.push_back(contact_preview(c));
    return previews;
}

TEST(AnalyzeTable, SameAsEachAnalysisAlone) {
    for (const Case& c : cases) {
        const std::vector<Row> rows = with_header(c.data);
        const TableAnalysis both = analyze_table(rows, mapping);
        EXPECT_EQ(both.analysis, analyze_mapping(rows, mapping)) << c.what;
        EXPECT_EQ(both.duplicates, analyze_duplicates(rows, mapping)) << c.what;
    }
}

TEST(AnalyzeTable, ShownContactsAreBuiltAfreshFromTheirRows) {
    for (const Case& c : cases) {
        const std::vector<Row> rows = with_header(c.data);
        const TableAnalysis both = analyze_table(rows, mapping);
        for (const DuplicateGroup& group : both.duplicates.groups)
            EXPECT_EQ(group.contacts, expected_previews(rows, group)) << c.what;
        const MappedRows mapped = rows_to_contacts(rows, mapping);
        // The preview is held to its limit, while contacts_found is compared with the full number
        // of contacts, shown or not.
        EXPECT_EQ(both.analysis.preview, first_previews(mapped.contacts, limits::max_previews)) << c.what;
        EXPECT_EQ(both.analysis.contacts_found, mapped.contacts.size()) << c.what;
    }
}

// The pass builds no organization, which no analysis reads: every shown
// contact still has its own.
TEST(AnalyzeTable, ShownContactsKeepTheirOrganizations) {
    // Column 2 is read as an organization although the header above it says E-mail: the mapping
    // passed in decides, not the label.
    const ColumnMapping with_organization{{0, K::full_name}, {1, K::phone}, {2, K::organization}, {3, K::note}};
    const std::vector<Case> organized = {
        {"shared phone, two organizations", {{"Anna", "555 0100", "Acme", "first"}, {"Boris", "555 0100", "Globex"}}},
        {"an organization alone", {{"", "", "Acme"}, {"Anna", "555 0100", "Acme"}, {"Anna", "5550100", ""}}},
        {"organization from a later row", {{"Anna", "555 0100"}, {"Anna", "555 0100", "Acme", "x"}}},
    };
    for (const Case& c : organized) {
        const std::vector<Row> rows = with_header(c.data);
        const TableAnalysis both = analyze_table(rows, with_organization);
        const MappedRows mapped = rows_to_contacts(rows, with_organization);
        EXPECT_EQ(both.analysis.preview, first_previews(mapped.contacts, limits::max_previews)) << c.what;
        // Without a group the loop below would run zero times and check nothing.
        ASSERT_FALSE(both.duplicates.groups.empty()) << c.what;
        for (const DuplicateGroup& group : both.duplicates.groups)
            EXPECT_EQ(group.contacts, expected_previews(rows, group, with_organization)) << c.what;
        EXPECT_EQ(both.analysis, analyze_mapping(rows, with_organization)) << c.what;
        EXPECT_EQ(both.duplicates, analyze_duplicates(rows, with_organization)) << c.what;
    }
    // Boris shares his phone with the Anna of the row before. His preview, the second, must show
    // Globex and not her Acme.
    EXPECT_EQ(analyze_table(with_header(organized[0].data), with_organization).analysis.preview[1].organization,
              "Globex");
}

TEST(AnalyzeTable, FindsTheGroupsOfTheCases) {
    // The two Anna rows share a name and 555 0100, and the first Anna shares 555 0199 with Boris,
    // which makes two groups. The second Anna has no e-mail cell, so an address in her preview
    // would be one left over from the first.
    const TableAnalysis fewer = analyze_table(with_header(cases[2].data), mapping);
    ASSERT_EQ(fewer.duplicates.groups.size(), 2u);
    EXPECT_EQ(fewer.duplicates.groups[0].contacts[1].phone, "555 0100");
    EXPECT_EQ(fewer.duplicates.groups[0].contacts[1].email, "");
    // Two pairs of equal rows count as one exact repeat, because the rows whose phone cell is just
    // x have no content. They show up as the last warning instead.
    const TableAnalysis repeats = analyze_table(with_header(cases[5].data), mapping);
    EXPECT_EQ(repeats.duplicates.exact_repeats, 1u);
    EXPECT_EQ(repeats.analysis.warnings.back().kind, WarningKind::empty_after_mapping);
}

}  // namespace

// Notes give no content and no keys, but rows apart only by their notes
// are no exact repeats.
TEST(AnalyzeTable, SameAsEachAnalysisAloneWithNotesMapped) {
    const ColumnMapping with_notes{{0, K::full_name}, {1, K::phone}, {2, K::note}, {3, K::email}, {4, K::note}};
    const std::vector<Case> noted = {
        {"a note alone", {{"", "", "Call back"}, {"", "", "Call back"}, {"Anna", "555 0100", "Call back"}}},
        {"rows apart only by their notes",
         {{"Anna", "555 0100", "first"}, {"Anna", "555 0100", "second"}, {"Anna", "555 0100", "first"}}},
        {"notes in both columns", {{"Anna", "", "a", "a@x.example", "b"}, {"Anna", "", "a", "a@x.example", "c"}}},
        {"a note like an address", {{"Anna", "", "a@x.example"}, {"Boris", "", "a@x.example"}}},
    };
    for (const Case& c : noted) {
        const std::vector<Row> rows = with_header(c.data);
        const TableAnalysis both = analyze_table(rows, with_notes);
        EXPECT_EQ(both.analysis, analyze_mapping(rows, with_notes)) << c.what;
        EXPECT_EQ(both.duplicates, analyze_duplicates(rows, with_notes)) << c.what;
    }
    // The notes are first, second, first: the third row repeats the first and the second stands
    // apart. Leaving notes out of the comparison would count 2.
    EXPECT_EQ(analyze_table(with_header(noted[1].data), with_notes).duplicates.exact_repeats, 1u);
    // The two rows holding just a note give no contact, which leaves Anna's.
    EXPECT_EQ(analyze_table(with_header(noted[0].data), with_notes).analysis.contacts_found, 1u);
}
