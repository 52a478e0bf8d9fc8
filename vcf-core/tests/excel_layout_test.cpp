/*
 * Checks which columns a list of contacts needs and how one contact is spread over them.
 * contact_table_layout scans the whole list, refuses it if there are too many contacts or columns,
 * and otherwise returns the titles with the number of further phones. contact_row_values then uses
 * that layout to give each contact a row of the same width. neutralize_formula is checked apart
 * from these, on single values.
 */
#include <gtest/gtest.h>

#include "vcf_core/excel.hpp"

using namespace vcf_core;

namespace {

using Titles = std::vector<std::string>;
// These seven columns are present even for an empty list; all others are added after them.
const Titles fixed = {"First Name", "Last Name", "Full Name", "Phone", "Email", "Organization", "Note"};

Titles with(Titles more) {
    Titles all = fixed;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

Contact person(std::string name) {
    Contact c;
    c.full_name = std::move(name);
    return c;
}

}  // namespace

TEST(ContactTableLayout, ColumnsWidenWithPhonesExtensionsAndEmails) {
    Contact plain = person("Plain");
    plain.phone = "+1 555 0100";
    plain.email = "p@example.com";

    Contact ext = person("Ext");
    ext.phone = "+1 555 0101";
    ext.extension = "12";

    Contact ext_without_phone = person("Lone extension");  // an extension alone makes no column
    ext_without_phone.extension = "7";

    Contact three_mails = person("Mails");
    // The list holds e-mails beyond the primary one, so three entries reach Email 4 even though
    // the primary is empty.
    three_mails.emails = {"a@example.com", "b@example.com", "c@example.com"};

    Contact two_phones = person("Phones");
    two_phones.phones = {{"555 0102", "3"}, {"555 0103", ""}};

    // An empty number still takes up a phone slot, but its extension does not count and adds no
    // extension column.
    Contact phone_numberless_ext = person("Odd");
    phone_numberless_ext.phones = {{"", "4"}};

    struct Case {
        const char* what;
        std::vector<Contact> contacts;
        Titles titles;
        std::uint64_t slots;
        bool extension;
    };
    // The widest contact decides for all, wherever it stands in the list. One further phone with
    // an extension turns on the extension columns everywhere, including the primary one and that
    // of a phone without an extension. Further phones come before further e-mails even if
    // different contacts bring them.
    const Case cases[] = {
        {"empty list", {}, fixed, 0, false},
        {"seven fixed columns", {plain, person("Other")}, fixed, 0, false},
        {"primary extension", {plain, ext}, with({"Extension"}), 0, true},
        {"extension without phone", {ext_without_phone}, fixed, 0, false},
        {"further phone without number", {phone_numberless_ext}, with({"Phone 2"}), 1, false},
        {"e-mails 2 to 4", {plain, three_mails, plain}, with({"Email 2", "Email 3", "Email 4"}), 0, false},
        {"phones with extensions, then e-mails",
         {plain, two_phones, three_mails},
         with({"Extension", "Phone 2", "Extension 2", "Phone 3", "Extension 3", "Email 2", "Email 3", "Email 4"}),
         2,
         true},
    };
    for (const Case& c : cases) {
        auto layout = contact_table_layout(c.contacts);
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(layout->headers, c.titles) << c.what;
        EXPECT_EQ(layout->extra_phone_slots, c.slots) << c.what;
        EXPECT_EQ(layout->with_extension, c.extension) << c.what;
    }
}

TEST(ContactTableLayout, RowValuesFollowTheColumns) {
    Contact a = person("A");
    a.first_name = "Ann";
    a.phone = "+1 555 0100";
    a.extension = "12";
    a.phones = {{"555 0102", "3"}, {"555 0103", ""}};
    a.email = "a@example.com";
    a.emails = {"a2@example.com"};
    a.organization = "Org";
    a.note = "Note";
    Contact b = person("B");
    b.emails = {"b2@example.com", "b3@example.com"};

    auto layout = contact_table_layout({a, b});
    ASSERT_TRUE(layout);
    // 7 fixed, 1 extension, 2 further phones with 2 columns each and 2 further e-mails: 7 + 1 + 4
    // + 2 = 14.
    ASSERT_EQ(layout->headers.size(), 14u);
    EXPECT_EQ(contact_row_values(*layout, a), (Titles{"Ann", "", "A", "+1 555 0100", "a@example.com", "Org", "Note",
                                                      "12", "555 0102", "3", "555 0103", "", "a2@example.com", ""}));
    // Contact B has no phones, so their columns are filled with empty text; skipping them would
    // shift its e-mails to the left under phone titles.
    EXPECT_EQ(contact_row_values(*layout, b),
              (Titles{"", "", "B", "", "", "", "", "", "", "", "", "", "b2@example.com", "b3@example.com"}));
}

TEST(ContactTableLayout, LimitsAreCheckedBeforeAnythingIsBuilt) {
    auto with_emails = [](std::size_t n) {
        Contact c = person("Many");
        c.emails.assign(n, "x@example.com");
        return std::vector<Contact>{c};
    };
    auto with_ext_phones = [](std::size_t n) {
        Contact c = person("Many");
        c.phones.assign(n, Phone{"555 0100", "1"});
        return std::vector<Contact>{c};
    };
    const CoreError too_wide = CoreError::invalid_input("too many contact columns (maximum 256)");

    // 7 + 249 is exactly 256 and passes; one e-mail more is refused.
    EXPECT_EQ(contact_table_layout(with_emails(249))->headers.size(), 256u);
    EXPECT_EQ(contact_table_layout(with_emails(250)).error(), too_wide);
    EXPECT_EQ(too_wide.message(), "invalid input: too many contact columns (maximum 256)");
    // 7 + "Extension" + 124 pairs = 256; one pair more is 258.
    EXPECT_EQ(contact_table_layout(with_ext_phones(124))->headers.size(), 256u);
    EXPECT_EQ(contact_table_layout(with_ext_phones(125)).error(), too_wide);
    // A crafted contact with a huge list is refused without building titles.
    EXPECT_EQ(contact_table_layout(with_emails(1'000'000)).error(), too_wide);

    // Exactly 10,000 contacts are accepted, and the next one is too many.
    std::vector<Contact> many(10000, person("Same"));
    EXPECT_TRUE(contact_table_layout(many));
    many.push_back(person("One more"));
    EXPECT_EQ(contact_table_layout(many).error(), CoreError::too_many_contacts(10000));
    // The contact limit is checked first.
    many.back().emails.assign(300, "x@example.com");
    // The last contact now needs 7 + 300 = 307 columns, so both limits are broken and the error
    // kind reveals which check ran first.
    EXPECT_EQ(contact_table_layout(many).error().kind(), ErrorKind::TooManyContacts);
}

TEST(NeutralizeFormula, OnlyTheFourLeadingCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only the very first character matters. A leading blank, tab or apostrophe leaves the text as
    // it is, so an apostrophe is not added twice. Ordinary phone numbers that start with a plus
    // get one too.
    const Case cases[] = {
        {"=SUM(A1:A2)", "'=SUM(A1:A2)"},
        {"+1 555 0100", "'+1 555 0100"},
        {"-5", "'-5"},
        {"@user", "'@user"},
        {"", ""},
        {" =1", " =1"},
        {"'=1", "'=1"},
        {"a=b", "a=b"},
        {"\xEF\xBC\x9D"
         "1",
         "\xEF\xBC\x9D"
         "1"},  // fullwidth equals sign is no formula start
        {"\t=1", "\t=1"},
        {"123", "123"},
    };
    for (const Case& c : cases) EXPECT_EQ(neutralize_formula(c.in), c.out) << c.in;
}
