/*
 * Checks the CSV export of contacts byte for byte: a UTF-8 mark, a title record, then one record
 * per contact, separated by semicolons and ended by CR LF. Columns follow the same layout rules as
 * the contact table, and so do its errors.
 */
#include <gtest/gtest.h>

#include "vcf_core/excel.hpp"

using namespace vcf_core;

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";
constexpr std::string_view title_record = "First Name;Last Name;Full Name;Phone;Email;Organization;Note\r\n";

// On failure the error message is recorded and an empty string returned, which no expected file
// equals, since each starts with the mark.
std::string csv_of(const std::vector<Contact>& contacts) {
    auto csv = contacts_to_csv(contacts);
    EXPECT_TRUE(csv) << (csv ? "" : csv.error().message());
    return csv ? *csv : std::string();
}

// The full name fills the third column and the note the seventh, which gives the fixed ;;N;;;;
// before the field under test.
Contact noted(std::string note) {
    Contact c;
    c.full_name = "N";
    c.note = std::move(note);
    return c;
}

}  // namespace

TEST(ContactsToCsv, EmptyListIsBomAndTitles) { EXPECT_EQ(csv_of({}), std::string(bom) + std::string(title_record)); }

TEST(ContactsToCsv, QuotesOnlyWhereNeededAndNeutralisesEveryColumn) {
    struct Case {
        const char* note;
        const char* field;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line 1\nline 2", "\"line 1\nline 2\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=1+1", "'=1+1"},
        {"=A1;B1", "\"'=A1;B1\""},  // neutralised first, quoted afterwards
        {"comma, tab\tand 'quote'", "comma, tab\tand 'quote'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csv_of({noted(c.note)}), std::string(bom) + std::string(title_record) + ";;N;;;;" + c.field + "\r\n")
            << c.note;
    }
}

TEST(ContactsToCsv, WholeFileWithExtensionsPhonesAndEmails) {
    Contact a;
    a.first_name = "Ann";
    a.last_name = "Lee";
    a.full_name = "Ann Lee";
    a.phone = "+1 555 0100";
    a.extension = "12";
    a.phones = {{"+1 555 0101", "3"}};
    a.email = "ann@example.com";
    a.organization = "@corp";
    Contact b;
    b.full_name = "Bob";
    // Bob has no primary e-mail, so the Email column stays empty and these two go to Email 2 and
    // Email 3 without moving up.
    b.emails = {"b2@example.com", "b3@example.com"};

    EXPECT_EQ(csv_of({a, b}),
              std::string(bom) +
                  "First Name;Last Name;Full Name;Phone;Email;Organization;Note;Extension;Phone 2;Extension 2;"
                  "Email 2;Email 3\r\n"
                  "Ann;Lee;Ann Lee;'+1 555 0100;ann@example.com;'@corp;;12;'+1 555 0101;3;;\r\n"
                  ";;Bob;;;;;;;;b2@example.com;b3@example.com\r\n");
}

TEST(ContactsToCsv, LayoutFailuresComeBackUnchanged) {
    Contact wide;
    wide.full_name = "W";
    // Seven fixed columns plus 250 further e-mails make 257, one too many.
    wide.emails.assign(250, "x@example.com");
    EXPECT_EQ(contacts_to_csv({wide}).error(), CoreError::invalid_input("too many contact columns (maximum 256)"));
    // This list breaks both limits, and the contact count is the one reported.
    EXPECT_EQ(contacts_to_csv(std::vector<Contact>(10001, wide)).error(), CoreError::too_many_contacts(10000));
}
