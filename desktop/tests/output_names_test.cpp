/*
 * Two tables of cases fix how file names are handled around a save: the name suggested for the
 * output, and the extension read from a save path. Each row stands alone, so a new rule is a new
 * row, and a failing row prints its input.
 */
#include "ipc/output_names.hpp"

#include <gtest/gtest.h>

using vcf_core::InputKind;
using namespace zelvo::ipc;

// The input kind alone picks the new ending, whatever the old one was. A dot in first place starts
// no extension, so ".csv" grows to ".csv.vcf", while "notes." loses its closing dot and becomes
// "notes.vcf".
TEST(SuggestedName, OnlyTheLastExtensionIsReplaced) {
    struct Case {
        const char* file_name;
        InputKind kind;
        const char* suggested;
    };
    const Case cases[] = {
        {"contacts.csv", InputKind::spreadsheet, "contacts.vcf"},
        {"report.final.csv", InputKind::spreadsheet, "report.final.vcf"},
        {".csv", InputKind::spreadsheet, ".csv.vcf"},
        {"notes.", InputKind::spreadsheet, "notes.vcf"},
        {"list.XLSX", InputKind::spreadsheet, "list.vcf"},
        {"phone.vcf", InputKind::vcard, "phone.xlsx"},
        {".vcf", InputKind::vcard, ".vcf.xlsx"},
        {"contacts", InputKind::vcard, "contacts.xlsx"},
        {"", InputKind::vcard, ".xlsx"},
        {"Контакты.csv", InputKind::spreadsheet, "Контакты.vcf"},
    };
    for (const Case& c : cases) EXPECT_EQ(suggested_name(c.file_name, c.kind), c.suggested) << c.file_name;
}

TEST(SavePathExtension, FromTheFileNameLowerCasedInAscii) {
    struct Case {
        const char* path;
        // Nullopt and "" are different answers: "out" has no extension, "out." has an empty one.
        std::optional<std::string> extension;
    };
    const Case cases[] = {
        {"out.vcf", "vcf"},
        {"/home/u/out.VCF", "vcf"},
        {"C:\\Users\\u\\book.XlSx", "xlsx"},
        {"out.vcard", "vcard"},
        {"out", std::nullopt},
        {"out.", ""},
        {".vcf", std::nullopt},
        {"/home/u/.vcf", std::nullopt},
        {"my.folder/out", std::nullopt},
        {"my.folder\\out", "folder\\out"},  // `\` belongs to the name
        {"o.vcf\\", "vcf\\"},
        {"o2.vcf/", std::nullopt},  // a folder, not a file
        {"o.vcf//", std::nullopt},
        {"o.vcf/.", std::nullopt},
        {"o.vcf/..", std::nullopt},
        {"a.b.csv", "csv"},
        {"x.ÄB", "Äb"},  // only ASCII letters are folded
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(save_path_extension(c.path), c.extension) << c.path;
}
