// convert_and_save and save_template on real files, through the dispatcher.
#include "ipc/save_commands.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include "command_calls.hpp"
#include "test_files.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/vcf.hpp"

using nlohmann::json;
using namespace zelvo::ipc;
using zelvo::test::code_of;
using zelvo::test::slurp;
using zelvo::test::spit;
using zelvo::test::TempDir;

namespace {

// The macro must expand to a string literal, because it is joined to the path by literal
// concatenation.
const std::string workbook = ZELVO_TEST_DIR "/fixtures/two_sheets.xlsx";

// Sends all five keys each time, with null for what a test does not give. A null mapping asks for
// the columns to be guessed, which is not the same as an empty object: that one maps no column at
// all and ends in empty_result.
zelvo::test::Answer convert(const std::string& path, const std::string& save_path, json mapping = nullptr,
                            bool exclude_duplicates = false, json options = nullptr) {
    return zelvo::test::invoke(default_command_ops(), "convert_and_save",
                               json{{"path", path},
                                    {"save_path", save_path},
                                    {"mapping", mapping},
                                    {"exclude_duplicates", exclude_duplicates},
                                    {"options", options}});
}

zelvo::test::Answer save_template_to(const std::string& save_path) {
    return zelvo::test::invoke(default_command_ops(), "save_template", json{{"save_path", save_path}});
}

// Builds one vCard with CRLF line ends. An empty phone or email drops its whole line, so cards
// with missing parts can be made without writing an empty property.
std::string card(std::string_view name, std::string_view phone, std::string_view email) {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + std::string(name) + "\r\n";
    if (!phone.empty()) text += "TEL;TYPE=CELL:" + std::string(phone) + "\r\n";
    if (!email.empty()) text += "EMAIL:" + std::string(email) + "\r\n";
    return text + "END:VCARD\r\n";
}

// Text that does not parse gives an empty list, not a failure of its own. Check the size before
// indexing, as an unreadable output is seen only there.
std::vector<vcf_core::Contact> contacts_in(const std::string& path) {
    auto contacts = vcf_core::parse_vcf(vcf_core::decode_text(slurp(path)));
    return contacts ? *contacts : std::vector<vcf_core::Contact>{};
}

// These four bytes open the first entry of a ZIP archive, the container an .xlsx file uses.
bool is_zip(const std::string& bytes) { return bytes.starts_with("PK\x03\x04"); }

// Runs the body with the current directory set to `dir`.
template <class F>
void in_directory(const std::string& dir, F body) {
    // With a null buffer getcwd allocates the string itself, so it has to be released with free.
    // The current directory belongs to the whole process, so no other thread should be using
    // relative paths meanwhile.
    char* previous = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    body();
    ASSERT_EQ(::chdir(previous), 0);
    std::free(previous);
}

// The last row repeats the first exactly, so the file gives three contacts, or two once exact
// repeats are left out. Boris has an empty email field.
constexpr const char* people_csv =
    "Name;Phone;Email\n"
    "Anna Berg;+7 916 123-45-67;anna@mail.example\n"
    "Boris Lind;+7 916 765-43-21;\n"
    "Anna Berg;+7 916 123-45-67;anna@mail.example\n";

}  // namespace

TEST(ConvertAndSave, CsvToVcardWithAndWithoutHeaderRow) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    spit(dir / "plain.csv", "Dora;+79160001122;dora@mail.example\nEmil;+79160003344\n");

    // The upper-case ending is accepted and kept: the file is created as people.VCF and reported
    // under that same name.
    const auto guessed = convert(dir / "people.csv", dir / "people.VCF");
    ASSERT_TRUE(guessed.resolved) << guessed.value;
    EXPECT_EQ(guessed.value, (json{{"saved_path", dir / "people.VCF"}, {"contact_count", 3}}));
    const auto cards = contacts_in(dir / "people.VCF");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1].full_name, "Boris Lind");
    EXPECT_TRUE(slurp(dir / "people.VCF").starts_with("BEGIN:VCARD\r\nVERSION:3.0\r\n"));

    // Without has_header false, Dora's row could be taken for column titles. Both rows must count,
    // and with no titles to go by, the email column still has to be found from its contents.
    const auto plain = convert(dir / "plain.csv", dir / "plain.vcf", nullptr, false, {{"has_header", false}});
    ASSERT_TRUE(plain.resolved) << plain.value;
    EXPECT_EQ(plain.value["contact_count"], 2);
    EXPECT_EQ(contacts_in(dir / "plain.vcf")[0].email, "dora@mail.example");

    // A mapping that was sent is used as it is.
    const auto names_only = convert(dir / "people.csv", dir / "names.vcf", {{"0", "full_name"}});
    ASSERT_TRUE(names_only.resolved) << names_only.value;
    EXPECT_TRUE(contacts_in(dir / "names.vcf")[0].phone.empty());
}

TEST(ConvertAndSave, ExcludeDuplicatesLeavesOutExactRepeats) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    EXPECT_EQ(convert(dir / "people.csv", dir / "all.vcf", nullptr, false).value["contact_count"], 3);
    // The same input gives 3 with the flag off and 2 with it on. The count reported has to be what
    // was written, so the file is read back as well.
    EXPECT_EQ(convert(dir / "people.csv", dir / "once.vcf", nullptr, true).value["contact_count"], 2);
    EXPECT_EQ(contacts_in(dir / "once.vcf").size(), 2u);
}

TEST(ConvertAndSave, WorkbookToVcard) {
    TempDir dir;
    // No sheet is named here, so the workbook's default sheet is read, with its columns guessed.
    const auto people = convert(workbook, dir / "people.vcf");
    ASSERT_TRUE(people.resolved) << people.value;
    EXPECT_EQ(people.value["contact_count"], 3);
    const auto cards = contacts_in(dir / "people.vcf");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].full_name, "Anna Berg");
    EXPECT_EQ(cards[0].email, "anna@mail.example");
    // A phone stored as a number must come out as text, not be dropped.
    EXPECT_FALSE(cards[2].phone.empty());  // a number cell

    // The other sheet is picked by number, which shows in the different count and first name.
    const auto plain = convert(workbook, dir / "plain.vcf", nullptr, false, json::parse(R"({"sheet":1})"));
    ASSERT_TRUE(plain.resolved) << plain.value;
    EXPECT_EQ(plain.value["contact_count"], 2);
    EXPECT_EQ(contacts_in(dir / "plain.vcf")[0].full_name, "Dora");
}

TEST(ConvertAndSave, VcardToWorkbookAndCsvByTheSavePathAlone) {
    TempDir dir;
    spit(dir / "phone.vcf",
         card("Anna Berg", "+79161234567", "anna@mail.example") + card("Boris", "", "b@mail.example"));
    // The mapping and options play no part for a vCard input.
    const auto book = convert(dir / "phone.vcf", dir / "out.xlsx", json::object(), true, {{"sheet", 4u}});
    ASSERT_TRUE(book.resolved) << book.value;
    EXPECT_EQ(book.value["contact_count"], 2);
    EXPECT_TRUE(is_zip(slurp(dir / "out.xlsx")));

    // The input is the one used for the workbook; changing the ending of the save path is enough
    // to get CSV, in upper case too.
    const auto csv = convert(dir / "phone.vcf", dir / "out.CSV");
    ASSERT_TRUE(csv.resolved) << csv.value;
    EXPECT_EQ(csv.value["contact_count"], 2);
    const std::string text = slurp(dir / "out.CSV");
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. The
    // semicolon and CRLF checks below fix the rest of the CSV form.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << text;
    EXPECT_NE(text.find(';'), std::string::npos);
    EXPECT_NE(text.find("Anna Berg"), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

TEST(ConvertAndSave, VcardThroughWorkbookAndBackKeepsNamesPhonesAndEmails) {
    TempDir dir;
    // The three cards cover a full contact, one in Cyrillic without an email, and one without a
    // phone, so an empty cell must not shift or lose its neighbours.
    spit(dir / "phone.vcf", card("Anna Berg", "+79161234567", "anna@mail.example") +
                                card("Борис Линд", "+4930123456", "") + card("Clara", "", "clara@mail.example"));
    ASSERT_TRUE(convert(dir / "phone.vcf", dir / "book.xlsx").resolved);
    // No mapping is sent, so the titles written into the workbook must be ones that the guess
    // understands. Changing either side alone can break the way back.
    const auto back = convert(dir / "book.xlsx", dir / "back.vcf");
    ASSERT_TRUE(back.resolved) << back.value;
    EXPECT_EQ(back.value["contact_count"], 3);

    const auto before = contacts_in(dir / "phone.vcf");
    const auto after = contacts_in(dir / "back.vcf");
    // An assertion and not an expectation: the loop indexes both lists with the same number.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].full_name);
        // Only the display name and the joined phones and emails are compared. Other details of a
        // contact are not promised to survive the trip.
        EXPECT_EQ(vcf_core::display_name(after[i]), vcf_core::display_name(before[i]));
        EXPECT_EQ(vcf_core::phones_joined(after[i]), vcf_core::phones_joined(before[i]));
        EXPECT_EQ(vcf_core::emails_joined(after[i]), vcf_core::emails_joined(before[i]));
    }
}

TEST(ConvertAndSave, SavePathExtensionMustFitTheInput) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    spit(dir / "phone.vcf", card("Anna", "+79161234567", ""));
    // The dot in the folder name is deliberate: "my.folder/out" has no extension, and the part
    // after that dot must not be taken for one.
    std::filesystem::create_directory(dir / "my.folder");
    struct Case {
        std::string input;
        std::string save_path;
        std::string message;
    };
    const Case cases[] = {
        {"people.csv", "out.vcard", "save path must end with .vcf"},
        {"people.csv", "out.txt", "save path must end with .vcf"},
        {"people.csv", "out", "save path must end with .vcf"},
        {"people.csv", "out.", "save path must end with .vcf"},
        {"people.csv", ".vcf", "save path must end with .vcf"},
        {"people.csv", "my.folder/out", "save path must end with .vcf"},
        {"people.csv", "out.xlsx", "save path must end with .vcf"},
        // The name checked is the name written: `\` is part of it, and a
        // path ending in a separator, "." or ".." names no file.
        {"people.csv", "o.vcf\\", "save path must end with .vcf"},
        {"people.csv", "o2.vcf/", "save path must end with .vcf"},
        {"people.csv", "my.folder/.", "save path must end with .vcf"},
        {"people.csv", "my.folder/..", "save path must end with .vcf"},
        {"phone.vcf", "o.xlsx/", "save path must end with .xlsx"},
        {"phone.vcf", "out.xls", "save path must end with .xlsx"},
        {"phone.vcf", "out.vcf", "save path must end with .xlsx"},
        {"phone.vcf", "out", "save path must end with .xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " -> " + c.save_path);
        const auto answer = convert(dir / c.input, dir / c.save_path);
        // The whole value is compared, so both the code and the exact message are fixed. A CSV
        // input asks for .vcf and a vCard input names .xlsx.
        EXPECT_EQ(answer.value, (json{{"code", "invalid_input"}, {"message", c.message}}));
    }
    // The folder holds just the three inputs afterwards, so a refused path leaves neither an
    // output nor a temporary file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"my.folder", "people.csv", "phone.vcf"}));
}

TEST(ConvertAndSave, FailuresInTheirOrder) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    spit(dir / "header.csv", "Name;Phone;Email\n");
    spit(dir / "notes.txt", "text\n");
    spit(dir / "empty.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:only a note\r\nEND:VCARD\r\n");
    // The name passes for a CSV file, so the failure has to come from reading it, which gives io
    // and not unsupported_format.
    std::filesystem::create_directory(dir / "folder.csv");
    // 10001 data rows under a title row are too many. The numbers run from +79161000000 to
    // +79161010000, so no two rows are the same.
    std::string many = "Name;Phone\n";
    for (int i = 0; i < 10001; ++i) many += "A;+7916" + std::to_string(1000000 + i) + "\n";
    spit(dir / "many.csv", many);

    struct Case {
        std::string input;
        std::string save_path;
        // Null lets the columns be guessed. An empty object maps nothing, which makes people.csv
        // yield no contacts.
        json mapping;
        std::string code;
    };
    const Case cases[] = {
        // Reading and the input kind come before the save path.
        {"missing.csv", "out.txt", nullptr, "io"},
        {"folder.csv", "out.vcf", nullptr, "io"},
        {"notes.txt", "out.txt", nullptr, "unsupported_format"},
        {"people.csv", "no/such/folder/out.vcf", nullptr, "io"},
        {"people.csv", "out.vcf", json::object(), "empty_result"},
        {"header.csv", "out.vcf", nullptr, "empty_result"},
        {"empty.vcf", "out.xlsx", nullptr, "empty_result"},
        {"many.csv", "out.vcf", nullptr, "too_many_rows"},
        // An output that cannot be made fails before the save path is tried.
        {"people.csv", "no/such/folder/out.vcf", json::object(), "empty_result"},
        {"header.csv", "no/such/folder/out.vcf", nullptr, "empty_result"},
        {"empty.vcf", "no/such/folder/out.xlsx", nullptr, "empty_result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " -> " + c.save_path);
        const auto answer = convert(dir / c.input, dir / c.save_path, c.mapping);
        // The code alone is compared, since the messages of io errors carry system text and paths.
        // The rows pair two faults where they can, and the code shows which is met first:
        // notes.txt with out.txt gives unsupported_format, not invalid_input.
        EXPECT_EQ(code_of(answer), c.code) << answer.value;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.vcf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlsx"));
    const auto no_folder = convert(dir / "people.csv", dir / "no/such/folder/out.vcf");
    // The error names a ".tmp" file in the missing folder and not out.vcf, because the output is
    // first written to a temporary file beside the target.
    EXPECT_NE(no_folder.value["message"].get<std::string>().find(" at path \"" + (dir / "no/such/folder/.tmp")),
              std::string::npos)
        << no_folder.value;
}

TEST(SaveTemplate, OnlyToXlsx) {
    TempDir dir;
    const auto saved = save_template_to(dir / "template.XLSX");
    // The count is 0 although the template holds an example contact, as nothing of the user's was
    // converted.
    EXPECT_EQ(saved.value, (json{{"saved_path", dir / "template.XLSX"}, {"contact_count", 0}}));
    EXPECT_TRUE(is_zip(slurp(dir / "template.XLSX")));

    for (const char* name :
         {"template.xls", "template", "template.", ".xlsx", "template.csv", "template.xlsx\\", "template.xlsx/"}) {
        EXPECT_EQ(save_template_to(dir / name).value,
                  (json{{"code", "invalid_input"}, {"message", "template path must end with .xlsx"}}))
            << name;
    }
    // The ending is right, so the name check passes and the missing folder is what fails.
    EXPECT_EQ(code_of(save_template_to(dir / "missing/template.xlsx")), "io");
    // Of all the attempts above, only the first leaves a file.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"template.XLSX"});

    // The template converts to the one example contact.
    const auto example = convert(dir / "template.XLSX", dir / "example.vcf");
    ASSERT_TRUE(example.resolved) << example.value;
    EXPECT_EQ(example.value["contact_count"], 1);
}

TEST(SaveCommands, SavedPathIsTheTextAsSent) {
    TempDir dir;
    spit(dir / "people.csv", people_csv);
    std::filesystem::create_directory(dir / "sub");
    // Relative paths need a known current directory. It is restored before the checks below, which
    // look the files up through the full path.
    in_directory(dir.path.string(), [] {
        EXPECT_EQ(convert("people.csv", "out.vcf").value["saved_path"], "out.vcf");
        // The path comes back with its ".." still in it: it is used to reach the file but is not
        // shortened for the answer.
        EXPECT_EQ(convert("./people.csv", "sub/../sub/out.vcf").value["saved_path"], "sub/../sub/out.vcf");
        EXPECT_EQ(save_template_to("t.xlsx").value["saved_path"], "t.xlsx");
    });
    EXPECT_TRUE(std::filesystem::exists(dir / "out.vcf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "sub/out.vcf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "t.xlsx"));
    // A backslash is an ordinary character here and ".." is kept, so the text returned equals the
    // text given.
    EXPECT_EQ(display_path("a\\b/../c.vcf"), "a\\b/../c.vcf");
}
