/*
 * Checks the step from a core error to the code and message that a rejected command carries, and
 * their JSON form. to_command_error keeps the core's full message, prefix included, while
 * invalid_input_error takes its text as given; both end in the same CommandError pair.
 */
#include "ipc/command_error.hpp"

#include <gtest/gtest.h>

using vcf_core::CoreError;
using zelvo::ipc::CommandError;
using zelvo::ipc::to_command_error;

TEST(CommandError, EveryCoreKindHasItsCodeAndMessage) {
    struct Case {
        CoreError error;
        CommandError expected;
    };
    // Some kinds carry a text and others a limit, which appears as plain digits: 5000 gives
    // "(maximum 5000)". empty_result carries nothing.
    const Case cases[] = {
        {CoreError::io("Permission denied (os error 13)"), {"io", "I/O error: Permission denied (os error 13)"}},
        {CoreError::csv("unterminated quote"), {"csv", "CSV error: unterminated quote"}},
        {CoreError::excel_read("Cannot detect file format"),
         {"excel_read", "Excel read error: Cannot detect file format"}},
        {CoreError::excel_write("disk"), {"excel_write", "Excel write error: disk"}},
        {CoreError::too_many_rows(5000), {"too_many_rows", "too many rows (maximum 5000)"}},
        {CoreError::too_many_contacts(10000), {"too_many_contacts", "too many contacts (maximum 10000)"}},
        {CoreError::vcf_line_too_long(10000), {"vcf_line_too_long", "VCF line too long (maximum 10000 characters)"}},
        {CoreError::unsupported_format("pdf"), {"unsupported_format", "unsupported format: pdf"}},
        {CoreError::empty_result(), {"empty_result", "conversion produced an empty result"}},
        {CoreError::invalid_input("sheet does not exist"), {"invalid_input", "invalid input: sheet does not exist"}},
    };
    for (const Case& c : cases) EXPECT_EQ(to_command_error(c.error), c.expected);
}

TEST(CommandError, OwnInvalidInputKeepsItsBareMessage) {
    // The same code as a core invalid_input, but without the "invalid input: " in front.
    EXPECT_EQ(zelvo::ipc::invalid_input_error("analysis applies to spreadsheet inputs only"),
              (CommandError{"invalid_input", "analysis applies to spreadsheet inputs only"}));
}

TEST(CommandError, JsonIsCodeThenMessage) {
    const CommandError error{"io", "No such file or directory (os error 2) at path \"/tmp/.tmpAb3dE9\""};
    const nlohmann::json value = zelvo::ipc::command_error_to_json(error);
    // Compared as text, so the order of the keys and the escaped quotes count as well as the
    // values.
    EXPECT_EQ(value.dump(),
              R"({"code":"io","message":"No such file or directory (os error 2) at path \"/tmp/.tmpAb3dE9\""})");
    ASSERT_TRUE(value.at("code").is_string());
}
