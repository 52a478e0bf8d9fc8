/*
 * Checks the XLSX bytes made by contacts_to_xlsx and template_xlsx against grids written out by
 * hand. outputs() pairs three workbooks (sample contacts, no contacts, the template) with the
 * cells and frozen pane they should have. That same list is read back through xlsx_probe in one
 * test and through openpyxl and ssconvert in two others, which skip themselves when the program is
 * absent. cells_of turns a grid into the sparse map the readers produce, so both sides compare
 * directly. The remaining tests cover column widths, repeatable bytes and the limits on columns
 * and contacts.
 */
#include <gtest/gtest.h>

#include "external_readers.hpp"
#include "vcf_core/excel.hpp"
#include "xlsx_probe.hpp"

using namespace vcf_core;

namespace {

using Grid = std::vector<std::vector<std::string>>;

// Rows may be shorter than the header: cells left off the end count as unwritten, just like "".
// The first sample contact lists 11 of the 15 columns.
struct Expected {
    Grid grid;                    // "" where no cell is written
    std::string frozen_top_left;  // "" when nothing is frozen
};

// The first contact has three phones and the second three extra addresses, so the header must grow
// to fit the larger need of either. Values starting with =, +, - or @, which a spreadsheet could
// take for a formula, sit in phone columns and in others.
std::vector<Contact> sample_contacts() {
    Contact a;
    a.first_name = "Ann";
    a.last_name = "Lee";
    a.full_name = "Ann Lee";
    a.phone = "+1 555 0100";
    a.extension = "12";
    a.phones = {{"+1 555 0101", "-3"}, {"-555 0102", ""}};
    a.email = "ann@example.com";
    a.organization = "@corp";
    a.note = "=HYPERLINK(\"x\")\nsecond line; with \"quotes\"";
    Contact b;
    b.full_name = "李小龍";
    b.emails = {"b2@example.com", "+b3@example.com", "b4@example.com"};
    return {a, b};
}

// The added apostrophe is part of the cell text: "-3" in Extension 2 becomes "'-3", while "-555
// 0102" in Phone 3 stays. The second contact has no main address, so its list starts at Email 2
// and the Email cell remains empty.
const Expected sample_expected{
    {
        {"First Name", "Last Name", "Full Name", "Phone", "Email", "Organization", "Note", "Extension", "Phone 2",
         "Extension 2", "Phone 3", "Extension 3", "Email 2", "Email 3", "Email 4"},
        // Phone columns unchanged; every other column neutralised.
        {"Ann", "Lee", "Ann Lee", "+1 555 0100", "ann@example.com", "'@corp",
         "'=HYPERLINK(\"x\")\nsecond line; with \"quotes\"", "12", "+1 555 0101", "'-3", "-555 0102"},
        {"", "", "李小龍", "", "", "", "", "", "", "", "", "", "b2@example.com", "'+b3@example.com", "b4@example.com"},
    },
    "",
};

const Expected template_expected{
    {
        {"Full Name", "Phone", "Email", "Organization", "Note"},
        {"John Smith", "+1 555 123-45-67", "john.smith@example.com", "Company", "Comment"},
    },
    "A2",
};

// Keys are zero-based {row, column}. The second sample contact gives just {2, 2}, {2, 12}, {2, 13}
// and {2, 14}.
std::map<std::pair<std::size_t, std::size_t>, std::string> cells_of(const Grid& grid) {
    std::map<std::pair<std::size_t, std::size_t>, std::string> cells;
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            if (!grid[r][c].empty()) cells[{r, c}] = grid[r][c];
    return cells;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. On failure the test
// goes on with an empty string.
std::string bytes_or_fail(const Result<std::string>& bytes) {
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
    return bytes ? *bytes : std::string();
}

struct Output {
    const char* name;
    std::string bytes;
    Expected expected;
};

// Without contacts no numbered column is needed, nor Extension, so that header ends after the
// first seven titles, at Note.
std::vector<Output> outputs() {
    return {
        {"contacts", bytes_or_fail(contacts_to_xlsx(sample_contacts())), sample_expected},
        {"empty",
         bytes_or_fail(contacts_to_xlsx({})),
         {{std::vector<std::string>(sample_expected.grid[0].begin(), sample_expected.grid[0].begin() + 7)}, ""}},
        {"template", bytes_or_fail(template_xlsx()), template_expected},
    };
}

}  // namespace

TEST(ContactsToXlsx, SheetCellsAndPane) {
    for (const Output& out : outputs()) {
        const auto book = xlsx_probe::read(out.bytes);
        EXPECT_EQ(book.sheet_name, "Contacts") << out.name;
        EXPECT_EQ(book.cells, cells_of(out.expected.grid)) << out.name;  // no cell for an empty value
        EXPECT_EQ(book.frozen_top_left, out.expected.frozen_top_left) << out.name;
        // "A2" as the first unfrozen cell means one row held above it and no column to its left.
        if (!book.frozen_top_left.empty()) {
            EXPECT_EQ(book.y_split, 1) << out.name;
            EXPECT_EQ(book.x_split, 0) << out.name;
        }
    }
}

TEST(ContactsToXlsx, WidthsFitTheTexts) {
    const auto book = xlsx_probe::read(bytes_or_fail(contacts_to_xlsx(sample_contacts())));
    ASSERT_EQ(book.widths.size(), 15u);
    EXPECT_EQ(book.widths[2], (std::pair<std::size_t, double>{2, 11}));    // "Full Name" beats 李小龍 (6)
    EXPECT_EQ(book.widths[6], (std::pair<std::size_t, double>{6, 28}));    // widest line of the note
    EXPECT_EQ(book.widths[13], (std::pair<std::size_t, double>{13, 18}));  // "'+b3@example.com"
}

TEST(ContactsToXlsx, SameContactsSameBytes) {
    EXPECT_EQ(contacts_to_xlsx(sample_contacts()), contacts_to_xlsx(sample_contacts()));
    EXPECT_EQ(template_xlsx(), template_xlsx());
}

// Seven fixed columns plus 250 extra addresses make 257, one over the limit; 249 make exactly 256
// and pass.
TEST(ContactsToXlsx, LayoutFailuresComeBackUnchanged) {
    Contact wide;
    wide.full_name = "W";
    wide.emails.assign(250, "x@example.com");
    EXPECT_EQ(contacts_to_xlsx({wide}).error(), CoreError::invalid_input("too many contact columns (maximum 256)"));
    // These contacts break both limits, and the contact count is the error that comes back.
    EXPECT_EQ(contacts_to_xlsx(std::vector<Contact>(10001, wide)).error(), CoreError::too_many_contacts(10000));
    wide.emails.resize(249);
    EXPECT_TRUE(contacts_to_xlsx({wide}));
}

namespace {

// What an independent program reads must be what we wrote: sheet, texts, pane.
void expect_read_back(std::optional<external_readers::Reading> (*read)(const std::string&)) {
    for (const Output& out : outputs()) {
        const auto reading = read(out.bytes);
        // ASSERT leaves this helper at once, so the outputs after a failed read are not compared.
        ASSERT_TRUE(reading) << out.name;
        EXPECT_EQ(reading->sheet_name, "Contacts") << out.name;
        EXPECT_EQ(reading->cells, cells_of(out.expected.grid)) << out.name;
        // Phone numbers and the extension "12" must be stored as text too, not as numbers.
        EXPECT_EQ(reading->non_text_cells, 0u) << out.name;
        EXPECT_EQ(reading->frozen_top_left, out.expected.frozen_top_left) << out.name;
    }
}

}  // namespace

TEST(ContactsToXlsx, ReadByOpenpyxl) {
    if (!external_readers::have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    expect_read_back(external_readers::read_with_openpyxl);
}

TEST(ContactsToXlsx, ReadByGnumeric) {
    if (!external_readers::have_ssconvert()) GTEST_SKIP() << "gnumeric (ssconvert) is not installed";
    expect_read_back(external_readers::read_with_ssconvert);
}
