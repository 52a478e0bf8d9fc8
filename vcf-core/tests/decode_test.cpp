/*
 * Checks how bytes of unknown encoding become valid UTF-8 and how a file is recognised as a
 * spreadsheet or a vCard. A byte order mark settles the encoding; without one, text that is valid
 * UTF-8 is kept and anything else is read as windows-1251. Detection looks at the file name first
 * and decodes the content only when the extension does not decide. detect_input then passes the
 * decoded text on, and a second form of decode_text avoids copying text that is already usable.
 */
#include "vcf_core/decode.hpp"

#include <gtest/gtest.h>

#include "vcf_core/utf8.hpp"

using namespace vcf_core;
using namespace std::string_literals;

namespace {

// U+FFFD in UTF-8, the mark that stands in for input that cannot be decoded.
const std::string fffd = "\xEF\xBF\xBD";
const std::string privet_utf8 = "Привет";

}  // namespace

TEST(DecodeText, ByteOrderMarksAndFallbacks) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // Exactly one mark is removed, so a second one survives as U+FEFF. Surrogates D83D and DE00
    // join as 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600. A lead without its trail gives one
    // replacement, and the unit after it is read afresh, so A is not lost. Without a mark a single
    // invalid byte moves the whole text to windows-1251, which is why the valid Cyrillic before it
    // turns into pairs of other letters.
    const Case cases[] = {
        {"empty", "", ""},
        {"utf16le", "\xFF\xFE\x41\x00\x42\x00"s, "AB"},
        {"utf16le odd byte", "\xFF\xFE\x41\x00\x42"s, "A" + fffd},
        {"utf16be", "\xFE\xFF\x00\x41"s, "A"},
        {"utf16 mark alone", "\xFF\xFE"s, ""},
        {"utf32le mark read as utf16le", "\xFF\xFE\x00\x00"s, "\0"s},
        {"utf16le cyrillic", "\xFF\xFE\x1F\x04\x40\x04"s, "Пр"},
        {"utf16le pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"utf16be pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
        {"lone low surrogate", "\xFF\xFE\x00\xDC\x41\x00"s, fffd + "A"},
        {"lead then non-trail: unit read again", "\xFF\xFE\x3D\xD8\x41\x00"s, fffd + "A"},
        {"lead then lead", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"s, fffd + "\xF0\x9F\x98\x80"},
        {"lone lead at end", "\xFF\xFE\x41\x00\x3D\xD8"s, "A" + fffd},
        {"lead and odd byte at end give one mark", "\xFF\xFE\x3D\xD8\x41"s, fffd},
        {"second utf16 mark stays", "\xFF\xFE\xFF\xFE\x41\x00"s,
         "\xEF\xBB\xBF"
         "A"},
        {"second utf8 mark stays", "\xEF\xBB\xBF\xEF\xBB\xBF\x41"s,
         "\xEF\xBB\xBF"
         "A"},
        {"utf8 mark, cut sequence", "\xEF\xBB\xBF\xC3"s, fffd},
        {"utf8 mark, valid text", "\xEF\xBB\xBF" + privet_utf8, privet_utf8},
        {"valid utf8 unchanged", privet_utf8, privet_utf8},
        {"utf16le without mark is utf8", "\x41\x00\x42\x00"s, "A\0B\0"s},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2"s, privet_utf8},
        {"single C0", "\xC0"s, "А"},
        {"cut utf8 mark is windows-1251", "\xEF\xBB"s, "п»"},
        {"0x98 is U+0098", "\x98"s, "\xC2\x98"},
        {"windows-1251 specials", "\x80\x88\xB9\xA8\xB8\xFF"s, "Ђ€№Ёёя"},
        {"one bad byte sends all to windows-1251", privet_utf8 + "\xFF", "РџСЂРёРІРµС‚я"},
        {"overlong is not valid", "\xC0\xAF"s, "АЇ"},
        {"encoded surrogate is not valid", "\xED\xA0\x80"s, "н\xC2\xA0Ђ"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_text(c.in), c.out) << c.what;
}

TEST(DecodeText, Utf8ReplacementPerMaximalSubpart) {
    struct Case {
        const char* what;
        std::string in;  // after the mark
        std::string out;
    };
    // A sequence that starts correctly and is then cut gives one replacement for all its bytes: E2
    // 82 before another E2 counts once, and decoding resumes at that E2. Where the second byte is
    // already out of range, as in E0 80 80, the lead stands alone and each following byte gets its
    // own replacement, three in all.
    const Case cases[] = {
        {"lone continuation", "\x80", fffd},
        {"two continuations", "\x80\xBF", fffd + fffd},
        {"C0 and C1 never lead", "\xC0\xAF", fffd + fffd},
        {"F5 never leads", "\xF5\x80", fffd + fffd},
        {"cut three-byte",
         "\xE2\x82"
         "A",
         fffd + "A"},
        {"cut four-byte",
         "\xF0\x9F\x98"
         "A",
         fffd + "A"},
        {"E0 needs A0..BF", "\xE0\x80\x80", fffd + fffd + fffd},
        {"ED surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"F0 needs 90..BF", "\xF0\x8F\x80\x80", fffd + fffd + fffd + fffd},
        {"F4 above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"breaking byte starts over", "\xE2\x82\xE2\x82\xAC", fffd + "\xE2\x82\xAC"},
        {"valid four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"max code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    // The mark is what selects repair here; without it the same broken bytes would be read as
    // windows-1251 and yield no replacements.
    for (const Case& c : cases) EXPECT_EQ(decode_text("\xEF\xBB\xBF" + c.in), c.out) << c.what;
}

TEST(DecodeText, AlwaysValidUtf8) {
    // Byte 0x80 directly after 0x7F is a stray continuation, so without a prefix this string is
    // not UTF-8 and takes the windows-1251 path.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (const std::string& prefix : {""s, "\xFF\xFE"s, "\xFE\xFF"s, "\xEF\xBB\xBF"s}) {
        const std::string text = decode_text(prefix + all);
        EXPECT_TRUE(utf8::is_valid(text));
        // A character count is fixed only on the single-byte path; the other prefixes pair bytes
        // up or replace them.
        if (prefix.empty()) {
            EXPECT_EQ(utf8::length(text), 256u);  // one character per byte
        }
    }
}

TEST(DetectInputKind, ByExtensionThenContent) {
    struct Case {
        const char* name;
        std::string content;
        std::optional<InputKind> kind;
        std::string extension;  // of the failure
    };
    // A known extension wins whatever the content says, as list.Csv with a vCard inside shows. Any
    // other name is searched for BEGIN:VCARD, in any letter case and anywhere within one line. On
    // failure the extension is reported with ASCII letters in lower case, while the non-ASCII
    // letter in the last name keeps its form.
    const Case cases[] = {
        {"Contacts.XLSX", "", InputKind::spreadsheet, ""},
        {"list.Csv", "BEGIN:VCARD", InputKind::spreadsheet, ""},
        {"old.XLS", "", InputKind::spreadsheet, ""},
        {"a.VCF", "", InputKind::vcard, ""},
        {"a.vcf", "Name;Phone", InputKind::vcard, ""},
        {".csv", "", InputKind::spreadsheet, ""},
        {"contacts", "begin:vcard\nFN:A\nend:vcard", InputKind::vcard, ""},
        {"contacts", "Name;Phone", std::nullopt, ""},
        {"export.txt", "xx BEGIN:VCARD yy", InputKind::vcard, ""},
        {"export.txt", "beg\xC4\xB1n:vcard", InputKind::vcard, ""},  // dotless i upper-cases to I
        {"list.tsv", "Name\tPhone", std::nullopt, "tsv"},
        {"book.ods", "PK\x03\x04", std::nullopt, "ods"},
        {"book.xlsb", "BEGIN:VCARD", InputKind::vcard, ""},
        {"name.", "BEGIN:VCARD", InputKind::vcard, ""},
        {"name.", "", std::nullopt, ""},
        {"FILE.PDF", "%PDF", std::nullopt, "pdf"},
        {"utf16.txt",
         "\xFF\xFE"
         "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0"s,
         InputKind::vcard, ""},
        {"split.txt", "BEGIN:\nVCARD", std::nullopt, "txt"},
        {"colons.txt", "a:b:BEGIN:VCARD", InputKind::vcard, ""},
        {"end.txt", "xxbegin:vcard", InputKind::vcard, ""},
        {"cut.txt", "xxBEGIN:VCAR", std::nullopt, "txt"},
        {"short.txt", "N:VCARD", std::nullopt, "txt"},
        {"a.b.\xC3\x84XT", "", std::nullopt, "\xC3\x84xt"},
    };
    for (const Case& c : cases) {
        const auto got = detect_input_kind(c.name, c.content);
        if (c.kind) {
            ASSERT_TRUE(got.has_value()) << c.name;
            EXPECT_EQ(*got, *c.kind) << c.name;
        } else {
            ASSERT_FALSE(got.has_value()) << c.name;
            EXPECT_EQ(got.error(), CoreError::unsupported_format(c.extension)) << c.name;
        }
    }
    // A name without an extension leaves the end of the message empty, including the blank after
    // the colon.
    EXPECT_EQ(detect_input_kind("contacts", "x").error().message(), "unsupported format: ");
}

TEST(DetectInput, HandsOnTheTextItDecoded) {
    struct Case {
        const char* name;
        std::string content;
        bool decoded;  // the content test ran
    };
    // The first two names are settled by extension, so no decoded text may come back. For the
    // others the decoding has already been done, and a caller can reuse it.
    const Case cases[] = {
        {"a.vcf", "BEGIN:VCARD", false},
        {"a.CSV", "BEGIN:VCARD", false},
        {"contacts", "BEGIN:VCARD\nFN:A\nEND:VCARD", true},
        {"utf16.txt",
         "\xFF\xFE"
         "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0"s,
         true},
        {"cp1251.txt", "BEGIN:VCARD\nFN:\xCF\xF0\xE8\xE2\xE5\xF2", true},
    };
    for (const Case& c : cases) {
        const auto got = detect_input(c.name, c.content);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->kind, *detect_input_kind(c.name, c.content)) << c.name;
        ASSERT_EQ(got->text.has_value(), c.decoded) << c.name;
        if (c.decoded) {
            // The handed-on text must equal a fresh decoding, so using it instead changes nothing.
            EXPECT_EQ(*got->text, decode_text(c.content)) << c.name;
        }
    }
    EXPECT_EQ(detect_input("list.tsv", "x").error(), CoreError::unsupported_format("tsv"));
}

TEST(DecodeText, TextThatNeedsNoDecodingIsViewedInPlace) {
    struct Case {
        const char* what;
        std::string in;
        bool in_place;
    };
    const Case cases[] = {
        {"UTF-8", privet_utf8, true},
        {"empty", "", true},
        {"ASCII", "BEGIN:VCARD", true},
        {"with a UTF-8 mark", "\xEF\xBB\xBF" + privet_utf8, false},
        {"UTF-16LE",
         "\xFF\xFE"
         "A\0"s,
         false},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", false},
    };
    for (const Case& c : cases) {
        std::string storage;
        // The view points either into the input or into storage, so both have to outlive it.
        const std::string_view text = decode_text(c.in, storage);
        EXPECT_EQ(text, decode_text(c.in)) << c.what;
        // Equal text would not prove that copying was avoided; comparing addresses does.
        EXPECT_EQ(text.data() == c.in.data(), c.in_place) << c.what;
        // Storage must stay untouched when the input is viewed directly, and is filled otherwise
        // unless the decoded text is empty.
        EXPECT_EQ(storage.empty(), c.in_place || text.empty()) << c.what;
    }
}
