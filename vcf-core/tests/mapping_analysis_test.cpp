/*
 * Checks the report analyze_mapping builds from raw rows and a column mapping: which warnings
 * come, in which order, with what severity, count and example rows, and which contacts are
 * previewed. with_header puts a header above the test data, so data rows are numbered from 2.
 * find_warning picks one warning from a report and kinds lists them all in order. Most
 * expectations are written out; one e-mail test works them out with trim and valid_email_view. The
 * last test also calls contact_preview and first_previews directly on a row made by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcf_core/analysis.hpp"
#include "vcf_core/phone_email.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

using namespace vcf_core;
using K = ColumnKind;
using W = WarningKind;

namespace {

// The header takes row number 1, so data[0] appears as row 2 in example_rows and previews. Data
// rows may be shorter or longer than its four cells.
std::vector<Row> with_header(std::vector<Row> data) {
    std::vector<Row> rows{Row{"A", "B", "C", "D"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

// The pointer leads into the report and is good only while that report lives. It is null when the
// kind is absent, so a test dereferences it only where the warning must exist.
const Warning* find_warning(const AnalysisReport& report, WarningKind kind) {
    for (const Warning& w : report.warnings)
        if (w.kind == kind) return &w;
    return nullptr;
}

// Keeps the report's order, so comparing with a list fixes the order of the warnings as well as
// their presence.
std::vector<WarningKind> kinds(const AnalysisReport& report) {
    std::vector<WarningKind> out;
    for (const Warning& w : report.warnings) out.push_back(w.kind);
    return out;
}

}  // namespace

TEST(MappingWarnings, FromTheMappingAlone) {
    // With nothing mapped neither row becomes a contact, so both are counted under
    // empty_after_mapping, which carries a count but no example rows.
    const AnalysisReport empty = analyze_mapping(with_header({{"Anna", "555 0100"}, {"Boris"}}), {});
    EXPECT_EQ(empty.warnings, (std::vector<Warning>{{W::no_channel_mapping, Severity::danger, 0, {}},
                                                    {W::no_name_mapping, Severity::warning, 0, {}},
                                                    {W::empty_after_mapping, Severity::info, 2, {}}}));
    EXPECT_EQ(empty.total_data_rows, 2u);
    EXPECT_EQ(empty.contacts_found, 0u);
    EXPECT_TRUE(empty.preview.empty());

    // A header without data gives the same report as a default-constructed one, with no warning
    // about the mapping.
    const AnalysisReport header_only = analyze_mapping(with_header({}), {{0, K::full_name}, {1, K::phone}});
    EXPECT_EQ(header_only, AnalysisReport{});
}

TEST(MappingWarnings, NamesOnlyAndPhoneOnly) {
    // No channel column is mapped, so the general warning comes first and both rows are then
    // counted as lacking a channel too.
    const AnalysisReport names = analyze_mapping(with_header({{"Anna"}, {"Boris"}}), {{0, K::full_name}});
    EXPECT_EQ(kinds(names), (std::vector<WarningKind>{W::no_channel_mapping, W::missing_channel}));
    EXPECT_EQ(find_warning(names, W::missing_channel)->count, 2u);

    // "12345" in row 3 is too short to become a phone. That row is listed as suspicious and
    // without a channel, but not under missing_name, which names rows 2 and 4, where a phone was
    // kept.
    const auto rows = with_header({{"+7 912 345-67-89"}, {"12345"}, {"555 0100"}});
    const AnalysisReport phones = analyze_mapping(rows, {{0, K::phone}});
    EXPECT_EQ(kinds(phones),
              (std::vector<WarningKind>{W::no_name_mapping, W::missing_channel, W::missing_name, W::suspicious_phone}));
    EXPECT_EQ(*find_warning(phones, W::missing_name), (Warning{W::missing_name, Severity::info, 2, {2, 4}}));
    EXPECT_EQ(*find_warning(phones, W::missing_channel), (Warning{W::missing_channel, Severity::warning, 1, {3}}));
    EXPECT_EQ(*find_warning(phones, W::suspicious_phone), (Warning{W::suspicious_phone, Severity::warning, 1, {3}}));
}

TEST(MappingWarnings, ExampleRowsStopAtSix) {
    std::vector<Row> data(10, Row{"Anna"});
    // The e-mail column lies beyond these one-cell rows. It still counts as a mapped channel, so
    // the finding is made row by row: the count covers all ten rows, the examples just the first
    // six, 2 to 7.
    const AnalysisReport report = analyze_mapping(with_header(data), {{0, K::full_name}, {1, K::email}});
    EXPECT_EQ(*find_warning(report, W::missing_channel),
              (Warning{W::missing_channel, Severity::warning, 10, {2, 3, 4, 5, 6, 7}}));
}

TEST(MappingWarnings, SuspiciousPhoneCells) {
    // The two flags are independent: suspicious says whether the cell is reported, channel whether
    // the contact keeps a phone from it. "123 доб. 45" has five digits and is reported, "123 доб.
    // 456" has six and is not, yet neither leaves a phone. In "123456 1e" no digit follows the e,
    // so it is no exponent and the phone stays.
    struct Case {
        std::string cell;
        bool suspicious;
        bool channel;
    };
    const Case cases[] = {
        {"+7 912 345-67-89 доб. 12", false, true},
        {"123 доб. 45", true, false},
        {"7,91235E+10", true, false},    // eight digits, but the contact gets no phone
        {"123 доб. 456", false, false},  // stored number '123' is too short
        {"1.e5 123456", true, false},
        {"\xD9\xA1"
         "e5 123456",
         false, false},  // only ASCII digits make the shape; the phone still drops
        {"123456 1e", false, true},
        {"12E3 45678", true, false},  // the exponent drops the phone as well
    };
    for (const Case& c : cases) {
        // The name makes each row a contact and the phone is its one possible channel, so
        // missing_channel is absent exactly when the phone was kept.
        const AnalysisReport report = analyze_mapping(with_header({{"Anna", c.cell}}),
                                                      {{0, K::full_name}, {1, K::phone}});
        EXPECT_EQ(find_warning(report, W::suspicious_phone) != nullptr, c.suspicious) << c.cell;
        EXPECT_EQ(find_warning(report, W::missing_channel) == nullptr, c.channel) << c.cell;
    }
}

TEST(MappingWarnings, InvalidEmailCells) {
    const ColumnMapping mapping{{0, K::full_name}, {1, K::email}, {2, K::email}};
    const auto rows = with_header({
        {"A", "a@x.example", "broken"},  // 2: counts once
        {"B", "bad", "worse"},           // 3: counts once
        {"C", "mailto: c@x.example"},    // 4: cell refused, contact keeps the address
        {"", "bad"},                     // 5: no contact, only skipped
        {"D", "   ", "d@x.example"},     // 6: blank cell never reported
        {"E"},                           // 7: columns beyond the row passed over
    });
    const AnalysisReport report = analyze_mapping(rows, mapping);
    // Row 2 has a bad cell beside a good one and is still listed; row 5 has a bad address but no
    // contact, so it is left to empty_after_mapping.
    EXPECT_EQ(*find_warning(report, W::invalid_email), (Warning{W::invalid_email, Severity::warning, 3, {2, 3, 4}}));
    EXPECT_EQ(*find_warning(report, W::empty_after_mapping), (Warning{W::empty_after_mapping, Severity::info, 1, {}}));
    // Row 4 is not here although its cell was refused above: the contact still got the address, as
    // preview[2], the third contact, shows.
    EXPECT_EQ(*find_warning(report, W::missing_channel), (Warning{W::missing_channel, Severity::warning, 2, {3, 7}}));
    EXPECT_EQ(report.preview[2].email, "c@x.example");
}

// The warning names a row when some non-blank e-mail cell, as it stands,
// fails valid_email_view, also where the contact keeps an address made of it.
TEST(MappingWarnings, InvalidEmailCellsJudgedAsTheyStand) {
    // A valid address, then so many blanks that the final b lies past the cell limit. Judged whole
    // it is no address; judged after cutting it would pass.
    const std::string long_cell = "a@x.example" + std::string(limits::max_cell_chars, ' ') + "b";
    // Strings with a NUL inside are given a length, since they would otherwise end at that NUL.
    const std::vector<std::vector<std::string>> cells = {
        {"a@x.example", "b@y.example"},
        {" a@x.example\t",
         "\xC2\xA0"
         "b@y.example\xE2\x80\x83"},  // White_Space trimmed at either end
        {"a\r@x.example"},            // CR dropped for the contact only
        {"a@x.example\r"},
        {std::string("a\0@x.example", 12)},  // NUL dropped for the contact only
        {std::string("a@x.\0.example", 14)},
        {"mailto:a@x.example"},
        {"MAILTO: a@x.example"},  // the blank after the stripped prefix
        {"Mailto:@x.example"},
        {"mary@x.example", "Max@y.example"},
        {long_cell},  // valid once cut to its first characters
        {"a@x.example", "\xD0\xB8\xD0\xBC\xD1\x8F@\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84"},
        {"a@x.example", "\xC3\x9C@x..example"},
        {"", "a@b"},
        {"a@x.example", "a@x.example"},   // the same address twice
        {"\xE1\xA0\x8E", "a@x.example"},  // U+180E is no White_Space
        {"mailto:a@x.example", "a@x.example"},
        {"MAILTO: a@x.example", "a@x.example"},
        {"bad", "a@x.example"},
        {"a@x.example", "a\r@x.example"},
        {"A@X.example", " a@x.example"},
    };
    // Entries with a single cell leave the second e-mail column beyond the end of the row.
    const ColumnMapping mapping{{0, K::full_name}, {1, K::email}, {2, K::email}};
    std::size_t refused_rows = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> row{"Name"};
        row.insert(row.end(), cells[i].begin(), cells[i].end());
        bool refused = false;
        // Works out the expected verdict: one non-blank cell that fails valid_email_view is
        // enough, whatever the other cell holds.
        for (const std::string& cell : cells[i]) refused = refused || (!trim(cell).empty() && !valid_email_view(cell));
        refused_rows += refused;
        // Every entry gets a report of its own with one data row, which is why the example row is
        // always 2.
        const AnalysisReport report = analyze_mapping(with_header({Row(row)}), mapping);
        const Warning* warning = find_warning(report, W::invalid_email);
        EXPECT_EQ(warning != nullptr, refused);
        if (warning) {
            EXPECT_EQ(warning->example_rows, std::vector<std::uint64_t>{2});
        }
    }
    // Both verdicts are met often.
    EXPECT_GE(refused_rows, 6u);
    // With 21 entries, between 6 and 15 must be refused, so the comparison above cannot pass by
    // meeting one outcome alone.
    EXPECT_LE(refused_rows, cells.size() - 6);
}

TEST(MappingWarnings, BlankPhoneCellsAreNeverSuspicious) {
    // The no-break space counts as blank, and column 5 lies past the end of both rows. The
    // addresses supply the channel, so nothing at all is left to warn about.
    const AnalysisReport report = analyze_mapping(
        with_header({{"Anna", " \xC2\xA0 ", "a@x.example"}, {"Boris", "", "b@x.example"}}),
        {{0, K::full_name}, {1, K::phone}, {2, K::email}, {5, K::phone}});
    EXPECT_TRUE(report.warnings.empty());
}

TEST(Previews, FirstEightWithTheirFields) {
    std::vector<Row> data;
    for (int i = 0; i < 20; ++i) data.push_back({"Name " + std::to_string(i)});
    const AnalysisReport report = analyze_mapping(with_header(data), {{0, K::full_name}});
    // The preview stops at eight contacts, rows 2 to 9, while contacts_found goes on to count all
    // 20.
    ASSERT_EQ(report.preview.size(), 8u);
    EXPECT_EQ(report.preview.front().row_number, 2u);
    EXPECT_EQ(report.preview.back().row_number, 9u);
    EXPECT_EQ(report.preview.back().name, "Name 7");
    EXPECT_EQ(report.contacts_found, 20u);

    ContactRow row;
    row.row_number = 5;
    row.contact.phone = "+7 999 123-45-67";
    row.contact.extension = "12";
    row.contact.phones = {{"555 12 34", ""}};
    row.contact.organization = "ACME";
    // The main phone comes first, then the further ones, joined by a middle dot between blanks.
    // "ext." is added only to the number that has an extension, and the missing name stays empty.
    EXPECT_EQ(contact_preview(row), (ContactPreview{5, "", "+7 999 123-45-67 ext. 12 \xC2\xB7 555 12 34", "", "ACME"}));
    // The limit is an upper bound: one row under a limit of 8 gives one preview, and a limit of 0
    // gives none.
    EXPECT_EQ(first_previews(std::vector<ContactRow>{row}, 8).size(), 1u);
    EXPECT_TRUE(first_previews(std::vector<ContactRow>{row}, 0).empty());
}
