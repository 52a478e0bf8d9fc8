/*
 * Checks the message text of the CoreError kinds, each built through its factory function and
 * compared as a whole string.
 */
#include "vcf_core/error.hpp"

#include <gtest/gtest.h>

using vcf_core::CoreError;

TEST(CoreErrorMessage, EveryKindFillsItsTemplate) {
    struct Case {
        CoreError error;
        const char* message;
    };
    // Limits come from the argument, not from a constant in the text: 10000 and 5000 through the
    // same factory give two different messages. An empty format name is accepted and leaves the
    // message ending in a colon and a blank, which detection relies on for files without an
    // extension.
    const Case cases[] = {
        {CoreError::io("No such file or directory (os error 2)"), "I/O error: No such file or directory (os error 2)"},
        {CoreError::csv("bad record"), "CSV error: bad record"},
        {CoreError::excel_read("Cannot detect file format"), "Excel read error: Cannot detect file format"},
        {CoreError::excel_write("zip failed"), "Excel write error: zip failed"},
        {CoreError::too_many_rows(10000), "too many rows (maximum 10000)"},
        {CoreError::too_many_rows(5000), "too many rows (maximum 5000)"},
        {CoreError::too_many_contacts(10000), "too many contacts (maximum 10000)"},
        {CoreError::vcf_line_too_long(10000), "VCF line too long (maximum 10000 characters)"},
        {CoreError::unsupported_format("pdf"), "unsupported format: pdf"},
        {CoreError::unsupported_format(""), "unsupported format: "},
        {CoreError::empty_result(), "conversion produced an empty result"},
        {CoreError::invalid_input("sheet does not exist"), "invalid input: sheet does not exist"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.message(), c.message);
}
