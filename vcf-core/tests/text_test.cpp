/*
 * Checks the text rules that contacts rest on: cleaning, phone filters, display names, comparison
 * keys, UTF-8 validity and Unicode case and white space. Small tables of cases fix the rules
 * themselves. Larger loops then hold the faster paths to a plain reference: well_formed for UTF-8,
 * ICU for case and white space, and is_white_space for trim. The inputs of those loops are placed
 * around the edges of the blocks the code works in, since a shortcut is most likely to differ
 * there. Random texts come from a fixed seed and repeat exactly.
 */
#include "vcf_core/text.hpp"

#include <gtest/gtest.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;
using namespace std::string_literals;

TEST(CleanText, RemovesNulAndCrTrimsAndCuts) {
    struct Case {
        std::string in;
        std::size_t limit;
        std::string out;
    };
    // The limit counts code points, not bytes: two Cyrillic letters of two bytes each fit a limit
    // of 2. NUL and CR go before trimming, or the leading NUL would shield the spaces behind it.
    // Cutting comes after trimming, so a cut can leave a space at the end, as in the case with
    // limit 4.
    const Case cases[] = {
        {"\0  Ab\r\nc  "s, 255, "Ab\nc"},
        {std::string(300, 'x'), 255, std::string(255, 'x')},
        {"abc  def", 4, "abc "},
        {"abc", 0, ""},
        {"\xC2\xA0\xE3\x80\x80\xD0\x90\xD0\x91\xD0\x92\xE2\x80\xA8", 2, "\xD0\x90\xD0\x91"},  // NBSP, ideographic space
        {"\r\0", 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_text(c.in, c.limit), c.out) << c.in;
}

// The view points into the text unless NUL or CR had to be taken out.
TEST(CleanText, ViewCopiesOnlyToDropNulOrCr) {
    // Starts filled, so that old contents getting into a result would show.
    std::string scratch = "left over";
    const std::string plain = "  Anna ";
    const std::string_view view = clean_text_view(plain, 255, scratch);
    EXPECT_EQ(view, "Anna");
    // Comparing addresses shows that no copy was made: the view starts after the two leading
    // spaces of plain, which must outlive it.
    EXPECT_EQ(view.data(), plain.data() + 2);
    // The s suffix keeps the NUL in the literal; as a plain C string it would end there.
    EXPECT_EQ(clean_text_view("\0 A\r\nB "s, 255, scratch), "A\nB");
    EXPECT_EQ(clean_text_view("\r\0"s, 5, scratch), "");
}

TEST(CleanText, NeverExceedsItsLimit) {
    // Mixes characters of one to four bytes, so some limits fall where a cut counted in bytes
    // would split one. The cleaned text has 16 code points, so limits from 16 on leave it whole.
    const std::string sample = "  Привет, 世界 \xF0\x9F\x98\x80 end\r\n ";
    for (std::size_t limit = 0; limit < 30; ++limit) {
        const std::string out = clean_text(sample, limit);
        EXPECT_LE(utf8::length(out), limit);
        EXPECT_TRUE(utf8::is_valid(out));
    }
}

TEST(TextFilters, KeepAndDropCharacters) {
    // Escape and delete go, while tab, line breaks and the controls from U+0080 up stay. The
    // literals are split because a hex escape would take the letter b or c after it as a further
    // digit.
    EXPECT_EQ(strip_control_chars("a\x1B"
                                  "b\x7F"
                                  "c\t\n\r\xC2\x85\xC2\x9F"),
              "abc\t\n\r\xC2\x85\xC2\x9F");
    // The space after the colon is kept, so the result still needs trimming.
    EXPECT_EQ(keep_phone_chars("Tel.: +7 (912) 345-67-89"), " +7 (912) 345-67-89");
    EXPECT_EQ(keep_phone_chars("1\xC2\xA0"
                               "2/3#4*\xD9\xA3"),
              "1\xC2\xA0"
              "234");  // Arabic-Indic three drops
    // Takes digits wherever they stand, those of an extension included.
    EXPECT_EQ(digits_only("+7 (912) ext. 5"), "79125");
}

TEST(DisplayRules, NamesPhonesAndEmails) {
    Contact c;
    c.first_name = "Anna";
    EXPECT_EQ(display_name(c), "Anna");
    c = {};
    c.last_name = "Schmidt";
    EXPECT_EQ(display_name(c), "Schmidt");
    // The last name is still set here: a full name goes before the parts.
    c.full_name = "Dr. S";
    EXPECT_EQ(display_name(c), "Dr. S");

    Contact p;
    p.phone = "+7 999 123-45-67";
    p.extension = "12";
    // An entry with an extension but no number is left out, and so is the empty address below.
    // Neither leaves a separator behind.
    p.phones = {{"555 0100", ""}, {"", "9"}};
    EXPECT_EQ(phones_joined(p), "+7 999 123-45-67 ext. 12 \xC2\xB7 555 0100");
    p.email = "a@x.example";
    p.emails = {"", "b@x.example"};
    EXPECT_EQ(emails_joined(p), "a@x.example \xC2\xB7 b@x.example");
    EXPECT_EQ(phones_joined(Contact{}), "");
}

TEST(FinalizeNames, SplitsOrBuilds) {
    struct Case {
        std::string first, last, full;
        std::string want_first, want_last, want_full;
    };
    // A full name is split at its first run of white space, and just when both parts are empty:
    // with Anna given as first name, the last name stays empty. The rest keeps its inner spacing,
    // so the last name is Maria  Schmidt with two spaces. A missing full name is joined from the
    // parts, without a stray space when one is absent.
    const Case cases[] = {
        {"", "", "Cher", "Cher", "", "Cher"},
        {"Anna", "Schmidt", "", "Anna", "Schmidt", "Anna Schmidt"},
        {"", "Schmidt", "", "", "Schmidt", "Schmidt"},
        {"", "", "Anna Maria  Schmidt", "Anna", "Maria  Schmidt", "Anna Maria  Schmidt"},
        {"", "", "Anna\xC2\xA0Maria", "Anna", "Maria", "Anna\xC2\xA0Maria"},
        {"Anna", "", "Anna Schmidt", "Anna", "", "Anna Schmidt"},
        {"", "", "", "", "", ""},
    };
    for (const Case& k : cases) {
        Contact c;
        c.first_name = k.first;
        c.last_name = k.last;
        c.full_name = k.full;
        finalize_names(c);
        EXPECT_EQ(c.first_name, k.want_first) << k.full;
        EXPECT_EQ(c.last_name, k.want_last) << k.full;
        EXPECT_EQ(c.full_name, k.want_full) << k.full;
    }
    Contact longest;
    longest.first_name = std::string(255, 'a');
    longest.last_name = std::string(255, 'b');
    finalize_names(longest);
    // 255 + 1 + 255: the joined name is not cut to the 255 of its parts.
    EXPECT_EQ(utf8::length(longest.full_name), 511u);
}

TEST(Keys, NameAndPhone) {
    // Runs of white space shrink to one space and the ends are trimmed, so spacing and case make
    // no difference to the key. A no-break space counts as white space.
    EXPECT_EQ(name_key("  Anna   MARIA "), "anna maria");
    EXPECT_EQ(name_key("\tОЛЬГА\xC2\xA0Иванова"), "ольга иванова");
    EXPECT_EQ(name_key("ΟΔΟΣ"), "οδος");  // final sigma
    EXPECT_EQ(name_key(" \t\xE3\x80\x80"), std::nullopt);

    struct Case {
        const char* in;
        std::optional<std::string> key;
    };
    // Eleven digits starting with 8 get a 7 in front instead, so both spellings of the first
    // number share a key. Twelve digits are left as they are. Six digits are the fewest that give
    // a key.
    const Case cases[] = {
        {"8 (912) 345-67-89", "79123456789"},
        {"+7 912 345 67 89", "79123456789"},
        {"88001234567", "78001234567"},
        {"12345", std::nullopt},
        {"123456", "123456"},
        {"812345678901", "812345678901"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phone_key(c.in), c.key) << c.in;
        // The yes-or-no form must agree with the form that builds the key.
        EXPECT_EQ(has_phone_key(c.in), c.key.has_value()) << c.in;
    }

    // The appending forms add the same key after what the text holds, or nothing.
    std::string keys = "x";
    EXPECT_FALSE(append_phone_key(keys, "12345"));
    EXPECT_FALSE(append_name_key(keys, " \t\xE3\x80\x80"));
    // A refused key must leave the text as it was, not half written.
    EXPECT_EQ(keys, "x");
    EXPECT_TRUE(append_phone_key(keys, "8 (912) 345-67-89"));
    EXPECT_TRUE(append_name_key(keys, " ΟΔΟΣ  Βήτα"));
    EXPECT_EQ(keys, "x79123456789" + *name_key(" ΟΔΟΣ  Βήτα"));
}

TEST(ContactTests, ValidPhoneAndContent) {
    Contact c;
    c.phone = "12345";
    EXPECT_FALSE(has_valid_phone(c));
    // The main number is too short, but one good number in the list is enough.
    c.phones = {{"123456", ""}};
    EXPECT_TRUE(has_valid_phone(c));

    Contact org;
    org.organization = "ACME";
    org.note = "note";
    org.extension = "1";
    // An organization, a note and an extension do not make a contact, even together.
    EXPECT_FALSE(has_content(org));
    Contact mail;
    mail.email = "a@b.example";
    EXPECT_TRUE(has_content(mail));
}

TEST(Unicode, CaseMappingAndProperties) {
    // Lowering can change the length: İ becomes i and a combining dot. In the other direction ß
    // becomes SS.
    EXPECT_EQ(to_lower("ÀÉÎ Straße İ"), "àéî straße i\xCC\x87");
    EXPECT_EQ(to_upper("straße begin:vcard"), "STRASSE BEGIN:VCARD");
    std::string tail = "ÀB ΟΔΟΣ";
    // The offset counts bytes: À takes two, so lowering starts at B.
    lower_from(tail, 2);  // the bytes before stay as they are
    EXPECT_EQ(tail, "Àb οδος");
    EXPECT_TRUE(is_alphabetic(U'Ж'));
    EXPECT_FALSE(is_alphabetic(U'5'));
    EXPECT_TRUE(is_white_space(0x205F));
    // The zero width space is not white space by Unicode's property, despite its name.
    EXPECT_FALSE(is_white_space(0x200B));
    EXPECT_EQ(trim("\xE2\x80\xA9 x \xC2\x85"), "x");
}

TEST(Utf8, Validity) {
    struct Case {
        std::string in;
        bool valid;
    };
    // The bad ones are an overlong form, a surrogate, a value above U+10FFFF, a sequence cut
    // short, a lone continuation byte and a byte that UTF-8 never uses. F4 8F BF BF is U+10FFFF,
    // the last code point, and is valid.
    const Case cases[] = {
        {"", true},          {"abc", true},           {"\xD0\x96", true},          {"\xF4\x8F\xBF\xBF", true},
        {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},
        {"\x80", false},     {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::is_valid(c.in), c.valid);
}

// The eight-byte ASCII steps meet a bad byte at every offset after ASCII runs.
TEST(Utf8, ValidityAcrossAsciiRuns) {
    // Runs of 0 to 19 bytes put the bad byte in the first, second and third step of eight.
    for (std::size_t run = 0; run < 20; ++run) {
        const std::string ascii(run, 'a');
        EXPECT_TRUE(utf8::is_valid(ascii + "\xD0\x96" + ascii));
        EXPECT_FALSE(utf8::is_valid(ascii + "\xFF" + ascii)) << run;
        EXPECT_FALSE(utf8::is_valid(ascii + "\xE2\x82")) << run;
        EXPECT_FALSE(utf8::is_valid("\xD0\x96" + ascii + "\x80" + ascii)) << run;
    }
}

// An ASCII start is passed over 64 bytes a step: what follows it, at each offset around those
// steps, is still checked, and copied whole.
TEST(Utf8, ValidityAfterLongAsciiStarts) {
    struct Case {
        std::string_view tail;
        bool valid;
    };
    const Case cases[] = {
        {"\xD0\x96", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xFF", false},
        {"\x80", false},
        {"\xE2\x82", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xE2\x82"
         "a",
         false},
    };
    // Lengths on both sides of 64 and 128 end the ASCII start just before, at and just after a
    // step.
    for (const std::size_t run : {63, 64, 65, 127, 128, 129, 191, 200, 256}) {
        for (const Case& c : cases) {
            // With nothing after it the tail E2 82 is cut off by the end of the text; with more
            // text it is broken by an ASCII byte.
            for (const std::string_view after : {"", "b", "0123456789abcdef0123456789abcdef0123456789abcdef"}) {
                const std::string text = std::string(run, 'a') + std::string(c.tail) + std::string(after);
                EXPECT_EQ(utf8::is_valid(text), c.valid) << run << testing::PrintToString(text);
                // Old contents must be replaced, not added to. What the copy holds after a refusal
                // is not checked.
                std::string copy = "old";
                EXPECT_EQ(utf8::copy_if_valid(text, copy), c.valid) << run;
                if (c.valid) {
                    EXPECT_EQ(copy, text) << run;
                }
            }
        }
    }
}

namespace {

// Well-formed UTF-8 byte sequences as the Unicode Standard's table lists them.
bool well_formed(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Past the end this gives 0x100, which lies in no range, so a sequence cut short fails
        // without a length check of its own.
        const auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0x100; };
        const auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
        const unsigned b0 = b(0);
        std::size_t len;
        if (b0 < 0x80) {
            len = 1;
        } else if (in(b0, 0xC2, 0xDF)) {
            len = in(b(1), 0x80, 0xBF) ? 2 : 0;
        } else if (in(b0, 0xE0, 0xEF)) {
            // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
            // would be a surrogate. For ED A0 80 the upper bound is 9F, so A0 fails and len is 0.
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
            len = in(b(1), lo, hi) && in(b(2), 0x80, 0xBF) ? 3 : 0;
        } else if (in(b0, 0xF0, 0xF4)) {
            // The same for four bytes: F0 needs at least 90 to avoid an overlong form, and F4 at
            // most 8F to stay within U+10FFFF.
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
            len = in(b(1), lo, hi) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
        } else {
            len = 0;
        }
        // Must come before the step below, which would add 0 and repeat the same place forever.
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace

// Long texts go through the sixteen-byte blocks: every pair of bytes, and
// three- and four-byte sequences from the edges of each range, at offsets
// around a block's edge and at the very end, against the table.
TEST(Utf8, LongTextsAgreeWithTheTable) {
    const std::string before(60, 'a');
    // The first and last bytes of the ranges in well_formed and their neighbours: a bound that is
    // off by one changes the answer for one of them.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                   0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    std::size_t checked = 0;
    auto check = [&](const std::string& piece) {
        // With the 60 bytes before it, shift 4 puts the piece at byte 64, a multiple of sixteen,
        // and shift 3 makes it straddle that edge.
        for (const std::size_t shift : {0, 1, 3, 4, 5, 13, 14, 15}) {
            for (const bool at_end : {false, true}) {
                // The text after the piece starts with a lead byte, so it cannot complete a
                // sequence the piece leaves open.
                const std::string text = before + std::string(shift, 'b') + piece + (at_end ? "" : "\xD0\x96tail");
                // A failure here leaves the lambda, not the test: the piece's other positions are
                // skipped and the next piece is still tried.
                ASSERT_EQ(utf8::is_valid(text), well_formed(text))
                    << testing::PrintToString(piece) << " shift " << shift;
                ++checked;
            }
        }
    };
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned y = 0; y < 256; ++y) check({static_cast<char>(x), static_cast<char>(y)});
    for (const unsigned char x : edges)
        for (const unsigned char y : edges)
            for (const unsigned char z : edges) {
                check({static_cast<char>(x), static_cast<char>(y), static_cast<char>(z)});
                for (const unsigned char w : {0x41, 0x80, 0xBF, 0xC2})
                    check({static_cast<char>(x), static_cast<char>(y), static_cast<char>(z), static_cast<char>(w)});
            }
    // Guards against loops that run empty. The pairs alone give 65,536 * 16 = 1,048,576 checks.
    EXPECT_GT(checked, 1'000'000u);
}

// Random mixed-script texts with a byte spoiled now and then.
TEST(Utf8, RandomLongTextsAgreeWithTheTable) {
    const std::string_view pieces[] = {"a",
                                       " ",
                                       "\xD0\x96",
                                       "\xCE\xB1",
                                       "\xE4\xB8\xAD",
                                       "\xE2\x82\xAC",
                                       "\xF0\x9F\x98\x80",
                                       "\xF4\x8F\xBF\xBF",
                                       "\xEF\xBF\xBD"};
    std::uint64_t state = 7;
    // A linear congruential generator that wraps at 64 bits. The low bits of such a generator
    // repeat after short periods, so the upper 31 are used.
    auto next = [&] { return state = state * 6364136223846793005u + 1442695040888963407u, state >> 33; };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = 64 + next() % 200;
        while (text.size() < length) text += pieces[next() % std::size(pieces)];
        // Odd rounds overwrite one byte. The new byte may happen to fit, so the expected answer
        // comes from well_formed and is not simply false.
        if (round % 2) text[next() % text.size()] = static_cast<char>(next() & 0xFF);
        ASSERT_EQ(utf8::is_valid(text), well_formed(text)) << testing::PrintToString(text);
        std::string copy = "old";
        ASSERT_EQ(utf8::copy_if_valid(text, copy), well_formed(text)) << testing::PrintToString(text);
        if (well_formed(text)) {
            ASSERT_EQ(copy, text);
        }
    }
}

// The fast paths for code points below U+1680 give ICU's answer.
TEST(Unicode, WhiteSpaceAgreesWithIcuEverywhere) {
    for (UChar32 cp = 0; cp <= 0x10FFFF; ++cp)
        ASSERT_EQ(is_white_space(static_cast<char32_t>(cp)), static_cast<bool>(u_isUWhiteSpace(cp))) << cp;
}

// to_lower leaves texts whose characters all map to themselves alone; ICU's
// full mapping must agree, character by character and in context.
TEST(Unicode, LowerCaseAgreesWithIcuEverywhere) {
    auto icu_lower = [](const std::string& text) {
        // Lowering can lengthen a text, so the buffer has room to spare and is cut to the length
        // ICU reports.
        std::string out(4 * text.size() + 8, '\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = icu::CaseMap::utf8ToLower("", 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                                    static_cast<int32_t>(out.size()), nullptr, status);
        out.resize(static_cast<std::size_t>(n));
        return out;
    };
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no UTF-8 form, so there is no text to test them with.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string one;
        utf8::append(one, cp);
        ASSERT_EQ(to_lower(one), icu_lower(one)) << static_cast<std::uint32_t>(cp);
        // With Σ itself in the middle, the second of the pair ends the word and becomes ς, the
        // first becomes σ, and so does the last, which has no letter before it.
        const std::string framed = "\xCE\x91" + one + "\xCE\xA3 " + one;  // Α…Σ …: a final sigma either side
        ASSERT_EQ(to_lower(framed), icu_lower(framed)) << static_cast<std::uint32_t>(cp);
    }
}

// Long ASCII texts are looked at eight bytes a step: every byte, at every
// place of such a step and past the last one, is lowered as itself.
TEST(Unicode, LowerCaseOfEveryAsciiByteInALongText) {
    // Nineteen bytes make two steps of eight and a rest of three.
    const std::string plain = "abcdefghijklmnopqrs";
    for (std::size_t at = 0; at < plain.size(); ++at)
        for (int b = 1; b < 0x80; ++b) {
            std::string text = plain;
            text[at] = static_cast<char>(b);
            std::string expected = text;
            if (b >= 'A' && b <= 'Z') expected[at] = static_cast<char>(b + 32);
            ASSERT_EQ(to_lower(text), expected) << at << " " << b;
            // The X in front shifts every byte by one place and must stay a capital.
            std::string tail = "X" + text;
            lower_from(tail, 1);
            ASSERT_EQ(tail, "X" + expected) << at << " " << b;
        }
    // A letter of two bytes between two ASCII runs: the capitals after it still have to be
    // lowered.
    EXPECT_EQ(to_lower("abcdefgh\xD0\x96"
                       "ABCDEFGH"),
              "abcdefgh\xD0\xB6"
              "abcdefgh");
}

// The byte tests that spare most texts the call decide right for every
// code point at either end.
TEST(Unicode, TrimAgreesWithWhiteSpaceForEveryCodePoint) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string c;
        utf8::append(c, cp);
        // The reference here is is_white_space, which an earlier test compares with ICU for every
        // code point.
        const bool space = is_white_space(cp);
        ASSERT_EQ(trim(c + "x"), space ? "x" : c + "x") << std::uint32_t{cp};
        ASSERT_EQ(trim("x" + c), space ? "x" : "x" + c) << std::uint32_t{cp};
    }
}

TEST(Unicode, TrimAtEveryKindOfEnd) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Several of these spaces share a lead byte with letters, as U+3000 and the kana after it both
    // start with E3, so the first byte alone cannot decide. A text of nothing but white space
    // becomes empty.
    const Case cases[] = {
        {"x", "x"},
        {"\xE1\x9A\x80x\xE1\x9A\x80", "x"},            // U+1680 starts with a lead byte of letters too
        {"\xE3\x80\x80\xE3\x81\x95", "\xE3\x81\x95"},  // U+3000 before a kana
        {"\xC2\xA0\xD0\x96\xC2\x85", "\xD0\x96"},
        {"\xD0\x96 ", "\xD0\x96"},
        {"\xE4\xBC\x9A\xE2\x80\x80", "\xE4\xBC\x9A"},
        {" a\xE2\x80\xAF", "a"},
        {"\xC2\xA0", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
    // The space at the end stays, as trim_start works on the front alone.
    EXPECT_EQ(trim_start("\xE1\x9A\x80x "), "x ");
    EXPECT_EQ(trim_start("\xE1\x80\x80 "), "\xE1\x80\x80 ");  // U+1000, a letter
    EXPECT_EQ(trim_start("\xD0\x96 "), "\xD0\x96 ");
}
