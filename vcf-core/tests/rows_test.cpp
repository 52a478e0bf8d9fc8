/*
 * Checks how table rows become contacts under a column mapping. row_to_contact converts one row;
 * rows_to_contacts, contacts_with_content and for_each_contact apply the conversion to a table,
 * pass over its header row and leave out rows without content. They differ in what they hand over:
 * a numbered list with counts, a plain list, or one reused record shown to a callback. Several
 * tests therefore compare one form with another instead of spelling out the contacts.
 */
#include "vcf_core/rows.hpp"

#include <gtest/gtest.h>

#include "vcf_core/utf8.hpp"

using namespace vcf_core;
using K = ColumnKind;

namespace {

// The header takes row number 1, so the first data row is number 2. Its letters are never expected
// to turn up in a contact.
std::vector<Row> with_header(std::vector<Row> data) {
    std::vector<Row> rows{Row{"A", "B", "C", "D", "E", "F"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

}  // namespace

TEST(RowsToContacts, CountsRowsAndNumbersThem) {
    EXPECT_EQ(rows_to_contacts({}, {{0, K::full_name}}), MappedRows{});
    EXPECT_EQ(rows_to_contacts(with_header({}), {{0, K::full_name}}), MappedRows{});

    const auto rows = with_header({{"Anna"}, {}, {"Boris"}, {"  "}});
    const MappedRows mapped = rows_to_contacts(rows, {{0, K::full_name}});
    ASSERT_EQ(mapped.contacts.size(), 2u);
    EXPECT_EQ(mapped.contacts[0].row_number, 2u);
    // Boris is the third data row and so has number 4: a skipped row still uses up its number.
    EXPECT_EQ(mapped.contacts[1].row_number, 4u);
    EXPECT_EQ(mapped.contacts[1].contact.full_name, "Boris");
    // These are the row without cells and the row of blanks; with the two contacts they add up to
    // the four data rows.
    EXPECT_EQ(mapped.skipped, 2u);
    EXPECT_EQ(mapped.data_rows, 4u);
}

TEST(RowsToContacts, SkipsRowsWithoutContent) {
    struct Case {
        const char* what;
        Row row;
        ColumnMapping mapping;
    };
    // A row needs a name, a usable phone or a valid e-mail to count. An organization, a note or an
    // extension does not carry a row alone, and a mapped column beyond the end of the row reads as
    // absent.
    const Case cases[] = {
        {"organization only", {"", "ACME"}, {{0, K::full_name}, {1, K::organization}}},
        {"note only", {"", "hi"}, {{0, K::full_name}, {1, K::note}}},
        {"unmapped cell only", {"", "Anna"}, {{0, K::full_name}}},
        {"letters in the phone", {"mobile"}, {{0, K::phone}}},
        {"invalid e-mail only", {"ann@host"}, {{0, K::email}}},
        {"extension columns only", {"12", "Anna"}, {{0, K::extension}}},
        {"mapping beyond the row", {"Anna"}, {{7, K::full_name}}},
        {"empty mapping", {"Anna"}, {}},
    };
    for (const Case& c : cases) {
        const MappedRows mapped = rows_to_contacts(with_header({c.row}), c.mapping);
        EXPECT_TRUE(mapped.contacts.empty()) << c.what;
        EXPECT_EQ(mapped.skipped, 1u) << c.what;
    }
}

TEST(RowToContact, LowestNonBlankColumnOfAKindWins) {
    const ColumnMapping mapping{{0, K::full_name}, {3, K::full_name}};
    // Column 0 holds only white space, so the search goes on to column 3. Taking the first mapped
    // column as it is would lose the name.
    EXPECT_EQ(row_to_contact({" \t ", "", "", "Anna"}, mapping).full_name, "Anna");
    EXPECT_EQ(row_to_contact({"Boris", "", "", "Anna"}, mapping).full_name, "Boris");
    EXPECT_EQ(row_to_contact({"  Boris "}, mapping).full_name, "Boris");  // short row, cleaned
}

TEST(RowToContact, CutsTextsToTheirLimits) {
    // Each text is longer than its limit, except the e-mail: it has 2,000 + 13 = 2,013 characters
    // and must arrive whole, since a cut would remove its host.
    const Row row{std::string(300, 'a'), std::string(6000, 'n'), std::string(300, 'o'),
                  std::string(2000, 'x') + "@host.example", "Я" + std::string(299, 'b')};
    const Contact c = row_to_contact(
        row, {{0, K::first_name}, {1, K::note}, {2, K::organization}, {3, K::email}, {4, K::last_name}});
    EXPECT_EQ(c.first_name.size(), 255u);
    EXPECT_EQ(c.note.size(), 5000u);
    EXPECT_EQ(c.organization.size(), 255u);
    EXPECT_EQ(c.email.size(), 2013u);
    // The limit counts characters, not bytes. The first letter takes two bytes, so the 255
    // characters kept here fill 256 bytes.
    EXPECT_EQ(utf8::length(c.last_name), 255u);

    // A phone cell is cut before its extension is looked for.
    const Contact cut = row_to_contact({"555-0100" + std::string(5000, ' ') + "x12"}, {{0, K::phone}});
    EXPECT_EQ(cut.phone, "555-0100");
    EXPECT_EQ(cut.extension, "");
}

TEST(RowToContact, PairsPhoneAndExtensionColumnsInOrder) {
    struct Case {
        const char* what;
        Row row;
        ColumnMapping mapping;
        std::string phone, extension;
        std::vector<Phone> phones;
    };
    // The first phone column pairs with the first extension column, the second with the second,
    // wherever they stand. In the second case the empty phone in column 1 uses up "22", so "555
    // 0003" gets "44". In the third, "x9" comes from the phone text itself, as there is no second
    // extension column, and the last phone has none.
    const Case cases[] = {
        {"phones 2 and 5, extensions 1 and 3",
         {"", "11", "555 0001", "33", "", "555 0005"},
         {{1, K::extension}, {2, K::phone}, {3, K::extension}, {5, K::phone}},
         "555 0001",
         "11",
         {{"555 0005", "33"}}},
        {"an empty phone cell still uses its extension",
         {"", "", "22", "555 0003", "44"},
         {{1, K::phone}, {2, K::extension}, {3, K::phone}, {4, K::extension}},
         "555 0003",
         "44",
         {}},
        {"more phones than extensions",
         {"555 0000", "7", "555 0002 x9", "555 0003"},
         {{0, K::phone}, {1, K::extension}, {2, K::phone}, {3, K::phone}},
         "555 0000",
         "7",
         {{"555 0002", "9"}, {"555 0003", ""}}},
        {"extension text is passed uncut, digits kept",
         {"555 0000", "  ext. 1 2 "},
         {{0, K::phone}, {1, K::extension}},
         "555 0000",
         "12",
         {}},
        {"extension column beyond the row", {"555 0000"}, {{0, K::phone}, {9, K::extension}}, "555 0000", "", {}},
    };
    for (const Case& c : cases) {
        const Contact contact = row_to_contact(c.row, c.mapping);
        EXPECT_EQ(contact.phone, c.phone) << c.what;
        EXPECT_EQ(contact.extension, c.extension) << c.what;
        EXPECT_EQ(contact.phones, c.phones) << c.what;
    }

    // An extension column without any phone column is never read.
    const Contact lone = row_to_contact({"Anna", "12"}, {{0, K::full_name}, {1, K::extension}});
    EXPECT_EQ(lone.extension, "");
    EXPECT_EQ(lone.phone, "");
}

TEST(RowToContact, EmailsInColumnOrderAndNamesFinalized) {
    const ColumnMapping mapping{{0, K::first_name}, {1, K::last_name}, {2, K::email}, {3, K::email}};
    const Contact both = row_to_contact({"Anna", "Schmidt", "a@x.example", "b@x.example"}, mapping);
    EXPECT_EQ(both.email, "a@x.example");
    EXPECT_EQ(both.emails, std::vector<std::string>{"b@x.example"});
    EXPECT_EQ(both.full_name, "Anna Schmidt");

    // The invalid address in column 2 leaves the primary field free, so the one in column 3
    // becomes primary and emails stays empty.
    const Contact second = row_to_contact({"", "", "not valid", " MAILTO:b@x.example "}, mapping);
    EXPECT_EQ(second.email, "b@x.example");
    EXPECT_TRUE(second.emails.empty());
    EXPECT_EQ(second.full_name, "");
}

TEST(ContactsFromRows, KeepsOrderDropsNumbers) {
    const MappedRows mapped = rows_to_contacts(with_header({{"A"}, {""}, {"B"}}), {{0, K::full_name}});
    const std::vector<Contact> contacts = contacts_from_rows(mapped.contacts);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].full_name, "A");
    EXPECT_EQ(contacts[1].full_name, "B");
}

// Built in place, the conversion's list holds what the numbered list holds.
TEST(ContactsWithContent, SameAsTheNumberedListWithoutNumbers) {
    const ColumnMapping mapping{{0, K::full_name}, {1, K::phone}, {2, K::extension},
                                {3, K::phone},     {4, K::email}, {5, K::email}};
    // The rows mix full, empty and partly usable ones. "ACME" stands in column 6, which is not
    // mapped, and the fourth row holds only a blank, a phone without digits and an invalid
    // address, so neither gives a contact.
    const auto rows = with_header({{"Anna", "555 0100", "12", "8 912 345-67-89", "a@x.example", "b@x.example"},
                                   {},
                                   {"", "", "", "", "", "", "ACME"},
                                   {" ", "mobile", "", "", "not valid"},
                                   {"", "555 0200 доб. 7", "", "555 0300", "", " MAILTO:c@x.example "},
                                   {"Boris"}});
    EXPECT_EQ(contacts_with_content(rows, mapping), contacts_from_rows(rows_to_contacts(rows, mapping).contacts));
    EXPECT_TRUE(contacts_with_content({}, mapping).empty());
    EXPECT_TRUE(contacts_with_content(rows, {}).empty());
}

// One record serves every row: nothing of an earlier row may stay in it.
TEST(ForEachContact, SameContactsAsTheListThoughOneRecordIsReused) {
    const ColumnMapping mapping{{0, K::first_name},   {1, K::last_name}, {2, K::full_name}, {3, K::phone},
                                {4, K::extension},    {5, K::phone},     {6, K::email},     {7, K::email},
                                {8, K::organization}, {9, K::note}};
    const std::string long_name(40, 'n');
    // The order matters: rows with many fields come before rows with few, so a value left in the
    // record would show. After Anna's full row, Boris must have no phone, e-mail or organization,
    // and Eva must not inherit the organization and note of the skipped row before her.
    const auto rows = with_header({
        {"Anna", "Schmidt", "", "555 0100", "12", "8 912 345-67-89", "a@x.example", "b@x.example", "ACME", "n"},
        {"", "", "Boris Orlov"},
        {"", "", "", "555 0200 x7"},
        {},
        {long_name, "", "", "+7 (912) 345-67-89 доб. 123", "", "555 0300", "", "c@x.example"},
        {"", "", "Cher", "", "", "", "mailto:d@x.example"},
        {"", "", "", "", "", "", "", "", "Only an organization", "and a note"},
        {"Eva"},
    });
    std::vector<Contact> visited;
    // The callback has to copy the contact, because the record behind the reference is filled anew
    // for later rows.
    const std::uint64_t count = for_each_contact(rows, mapping, [&](const Contact& c) { visited.push_back(c); });
    EXPECT_EQ(visited, contacts_with_content(rows, mapping));
    EXPECT_EQ(count, visited.size());
    // With an empty mapping no row has content, so the callback must not run at all.
    EXPECT_EQ(for_each_contact(rows, {}, [](const Contact&) { FAIL(); }), 0u);
}

TEST(MappedCellBytes, CountsTheMappedCellsOfDataRows) {
    const auto rows = with_header({{"ab", "cde", "f"}, {"g"}, {}});
    // Columns 0 and 2 give "ab" and "f" in the first data row and "g" in the second: 2 + 1 + 1 = 4
    // bytes. "cde" is not mapped, the header is not counted, and column 7 lies beyond each row and
    // adds nothing.
    EXPECT_EQ(mapped_cell_bytes(rows, {{0, K::full_name}, {2, K::note}, {7, K::phone}}), 4u);
    EXPECT_EQ(mapped_cell_bytes(rows, {}), 0u);
    EXPECT_EQ(mapped_cell_bytes({}, {{0, K::full_name}}), 0u);
}
