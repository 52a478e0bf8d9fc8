/*
 * Checks the two steps from a charset label to text: encoding_for_label finds the encoding, and
 * decode_bytes turns the bytes into UTF-8. The tables of cases run both steps in a row, so a wrong
 * label fails before any decoding. Two further tests walk the Encoding values by number and check
 * what must hold for each encoding visited: valid UTF-8 out, whatever bytes come in.
 */
#include "vcf_core/charset.hpp"

#include <gtest/gtest.h>

#include "charset/encoding_labels.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;
using namespace std::string_literals;

TEST(EncodingForLabel, StandardLabelRules) {
    struct Case {
        std::string label;
        std::optional<Encoding> encoding;
    };
    // The answer is the encoding to decode with, which may differ from the one named: "latin1" and
    // "US-ASCII" give windows-1252, "GB2312" gives gbk, and "iso-2022-kr" gives replacement. White
    // space is dropped at the ends only, so "utf 8" is unknown.
    const Case cases[] = {
        {"utf-8", Encoding::utf_8},
        {" \t\n\f\rUTF8 \r\n", Encoding::utf_8},
        {"Windows-1251", Encoding::windows_1251},
        {"CP1251", Encoding::windows_1251},
        {"ISO-8859-1", Encoding::windows_1252},
        {"latin1", Encoding::windows_1252},
        {"US-ASCII", Encoding::windows_1252},
        {"iso-8859-9", Encoding::windows_1254},
        {"koi8-ru", Encoding::koi8_u},
        {"KOI8-R", Encoding::koi8_r},
        {"utf-16", Encoding::utf_16le},
        {"UTF-16BE", Encoding::utf_16be},
        {"Shift_JIS", Encoding::shift_jis},
        {"ms932", Encoding::shift_jis},
        {"GB2312", Encoding::gbk},
        {"big5-hkscs", Encoding::big5},
        {"iso-2022-kr", Encoding::replacement},
        {"tis-620", Encoding::windows_874},
        {"x-user-defined", Encoding::x_user_defined},
        {"utf-7", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"utf 8", std::nullopt},
        {"\xC2\xA0utf-8", std::nullopt},  // only ASCII white space is ignored
        {"utf-8\v", std::nullopt},        // vertical tab is not ASCII white space
        {std::string(40, 'a'), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(encoding_for_label(c.label), c.encoding) << c.label;
}

TEST(EncodingForLabel, EveryLabelOfTheTableInAnyCase) {
    const auto labels = encoding_labels();
    // The loop below checks only the rows that are there; the fixed count makes a lost or added
    // label fail too.
    EXPECT_EQ(labels.size(), 228u);
    for (const EncodingLabel& l : labels) {
        EXPECT_EQ(encoding_for_label(l.label), l.encoding) << l.label;
        EXPECT_EQ(encoding_for_label(to_upper(l.label)), l.encoding) << l.label;
    }
    // The name comes from the encoding, not from the label that led to it, so "866" comes back as
    // "IBM866".
    EXPECT_EQ(encoding_name(*encoding_for_label("866")), "IBM866");
    EXPECT_EQ(encoding_name(*encoding_for_label("l1")), "windows-1252");
}

TEST(DecodeBytes, IndexesAndConverters) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string text;
    };
    // Literals are split where the next letter is a hex digit, since "\x00C" would be read as one
    // escape. The s suffix keeps NUL bytes, at which a plain literal would end. Two rows traced:
    // UTF-16LE 3D D8 00 DE is the pair D83D DE00, so 0x10000 + (0x3D << 10) + 0x200 = U+1F600;
    // x-user-defined maps 0x80 to U+F780 and 0xFF to U+F7FF.
    const Case cases[] = {
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"windows-1251", "\x98\x88", "\xC2\x98€"},
        {"windows-1252", "\x80\x81\x8D\x8F\x90\x9D\xE9",
         "€\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"
         "é"},
        {"ISO-8859-1", "caf\xE9 \x80", "café €"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет"},
        {"KOI8-U", "\xAE\xBE\xA4", "ўЎє"},
        {"windows-1253", "\xAA\xC1",
         "\xEF\xBF\xBD"
         "Α"},
        {"windows-1255", "\xCA", "\xD6\xBA"},
        {"windows-874", "\xA1\xDB\xFF", "ก\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"iso-8859-16", "\xA4\xAA\xE9", "€Șé"},
        {"x-mac-cyrillic", "\x8F\xFF", "П€"},
        {"ibm866", "\x8F\xE0", "Пр"},
        {"Shift_JIS", "\x82\xA0\x5C\x7E\xB1", "あ\\~ｱ"},
        {"Shift_JIS", "\x80\xA0\x82", "\xC2\x80\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"GBK", "\xC4\xE3\xBA\xC3", "你好"},
        {"GBK", "\x80\xFF", "€\xEF\xBF\xBD"},
        {"gb18030", "\x81\x30\x81\x30", "\xC2\x80"},
        {"Big5", "\xA4\x40", "一"},
        {"EUC-JP", "\xA4\xA2", "あ"},
        {"ISO-2022-JP", "\x1B$B$\"\x1B(BA", "あA"},
        {"EUC-KR", "\xB0\xA1", "가"},
        {"UTF-16LE", "\xFF\xFE\x1F\x04\x40\x04"s, "\xEF\xBB\xBFПр"},  // the BOM stays a character
        {"UTF-16LE",
         "A\x00\x00\xD8"
         "B\x00"
         "C"s,
         "A\xEF\xBF\xBD"
         "B\xEF\xBF\xBD"},
        {"UTF-16LE", "\x3D\xD8\x00\xDE"s, "😀"},
        {"UTF-16BE",
         "\x04\x1F\x00"
         "A"s,
         "ПA"},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "A",
         "\xEF\xBB\xBF"
         "A"},
        {"UTF-8", "A\xC3\x28\xED\xA0\x80", "A\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"x-user-defined", "a\x80\xFF", "a\xEF\x9E\x80\xEF\x9F\xBF"},
        {"replacement", "abc", "\xEF\xBF\xBD"},
        {"replacement", "", ""},
        {"windows-1251", "plain", "plain"},
    };
    for (const Case& c : cases) {
        const auto encoding = encoding_for_label(c.label);
        // An unknown label must stop the test here, because the next line dereferences the
        // optional.
        ASSERT_TRUE(encoding) << c.label;
        EXPECT_EQ(decode_bytes(c.bytes, *encoding), c.text) << c.label << " " << c.bytes;
    }
}

TEST(DecodeBytes, SingleByteEncodingsGiveOneCharacterPerOctet) {
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
    // The loop relies on the single-byte encodings standing side by side in the enum, from ibm866
    // to x_mac_cyrillic. One added outside that range is not tested here.
    for (int e = static_cast<int>(Encoding::ibm866); e <= static_cast<int>(Encoding::x_mac_cyrillic); ++e) {
        const auto encoding = static_cast<Encoding>(e);
        const std::string text = decode_bytes(high, encoding);
        ASSERT_TRUE(utf8::is_valid(text)) << encoding_name(encoding);
        // Characters are counted, not bytes: an octet without a mapping still gives one U+FFFD, so
        // 128 octets give 128 characters in any case.
        EXPECT_EQ(utf8::length(text), 128u) << encoding_name(encoding);
        // A missing table would give nothing but U+FFFD.
        std::size_t unmapped = 0;
        // U+FFFD takes three bytes in UTF-8, hence the step of 3 past each find.
        for (std::size_t at = text.find("\xEF\xBF\xBD"); at != std::string::npos;
             at = text.find("\xEF\xBF\xBD", at + 3))
            ++unmapped;
        // Some encodings do leave octets unmapped, so the check only asks that fewer than half of
        // the 128 are.
        EXPECT_LT(unmapped, 64u) << encoding_name(encoding);
    }
}

TEST(DecodeBytes, MalformedInputNeverBreaksTheText) {
    std::string noise;
    // 7919 is 239 modulo 256, so each byte is 17 below the one before, wrapping round: 13, 252,
    // 235 and so on. As 17 is odd, every 256 bytes in a row hold each value once, and the noise is
    // the same on every run.
    for (int i = 0; i < 4000; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
    for (int e = 0; e <= static_cast<int>(Encoding::x_user_defined); ++e) {
        const auto encoding = static_cast<Encoding>(e);
        EXPECT_TRUE(utf8::is_valid(decode_bytes(noise, encoding))) << encoding_name(encoding);
        // Empty input gives empty text even for the replacement encoding, which answers any other
        // input with an error character.
        EXPECT_EQ(decode_bytes("", encoding), "") << encoding_name(encoding);
    }
}

// The standard's decoders step by step: index lookups (Hong Kong and plane 2
// in Big5, JIS X 0212 in EUC-JP, gb18030's four-byte ranges), errors, and
// the ASCII bytes that an error gives back to be read again.
TEST(DecodeBytes, MultiByteDecodersOfTheStandard) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string text;
    };
    // The gb18030 rows sit at the edges of its four-byte ranges. The position is (b1 - 0x81) *
    // 12600 + (b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30). E3 32 9A 35 gives 1237575; less
    // 189000, the position of U+10000, that is 0x10FFFF, and one step further is an error. In
    // Big5, 88 62 shows that one byte pair may give two code points.
    const Case cases[] = {
        {"EUC-KR", "\x61\x8F\x7E\x7A", "a\uFFFD~z"},  // the ~ is read again
        {"EUC-KR", "\x81\x41\xC8", "갂\uFFFD"},
        {"EUC-KR", "\x80\xFF", "\uFFFD\uFFFD"},

        {"EUC-JP", "\x86", "\uFFFD"},
        {"EUC-JP", "\x8E\xB1\xA1\xA1", "ｱ\u3000"},
        {"EUC-JP", "\x8F\xB0\xA1", "丂"},                    // JIS X 0212
        {"EUC-JP", "\x8F\xB0\x1D\xC1\xCB", "\uFFFD\x1D阻"},  // back to JIS X 0208 after the error
        {"EUC-JP", "\x8F\xA1\x41",
         "\uFFFD"
         "A"},
        {"EUC-JP", "\xA4\xA2\xA4", "あ\uFFFD"},

        {"GBK", "\xA3\xA0", "\u3000"},
        {"GBK", "\x80\x81\x41", "€丄"},
        {"gb18030", "\x81\x35\xF4\x37", "\uE7C7"},
        {"gb18030", "\x84\x31\xA4\x39", "\uFFFF"},
        {"gb18030", "\x84\x31\xA5\x30", "\uFFFD"},  // between the BMP and plane 1
        {"gb18030", "\x90\x30\x81\x30", "\U00010000"},
        {"gb18030", "\xE3\x32\x9A\x35", "\U0010FFFF"},
        {"gb18030", "\xE3\x32\x9A\x36", "\uFFFD"},
        {"gb18030", "\x81\x30\x81\x41",
         "\uFFFD"
         "0丄"},  // three bytes given back
        {"gb18030", "\x81\x30\x41",
         "\uFFFD"
         "0A"},
        {"gb18030", "\x81\x30", "\uFFFD"},
        {"gb18030", "\xFF", "\uFFFD"},

        {"Big5", "\x87\x40\x87\x45", "䏰𧉧"},  // Hong Kong, plane 2
        {"Big5", "\x88\x62\x88\xA5", "\u00CA\u0304\u00EA\u030C"},
        {"Big5", "\x81\x41",
         "\uFFFD"
         "A"},
        {"Big5", "\xA4\x40\x80", "一\uFFFD"},

        {"Shift_JIS", "\xF0\x40", "\uE000"},  // user-defined area
        {"Shift_JIS", "\x81\x20\xFD", "\uFFFD \uFFFD"},

        {"ISO-2022-JP", "\x1B$B0!\x1B(BA", "亜A"},
        {"ISO-2022-JP", "\x1B(J\x5C\x7E\x1B(B\x5C", "¥‾\\"},
        {"ISO-2022-JP", "\x1B(I!_", "\uFF61\uFF9F"},
        {"ISO-2022-JP", "\x1B(B\x1B(JA",
         "\uFFFD"
         "A"},  // two escape sequences in a row
        {"ISO-2022-JP", "\x1B$B0\x1B(BA",
         "\uFFFD"
         "A"},  // a lead byte cut short
        {"ISO-2022-JP", "\x1B$B\x0A", "\uFFFD"},
        {"ISO-2022-JP", "\x1B(\x8C", "\uFFFD(\uFFFD"},        // no final byte: both read again
        {"ISO-2022-JP", "\x1B$B\x1B$Z!!", "\uFFFDぺ\u3000"},  // ... in the state before
        {"ISO-2022-JP", "\x1B$", "\uFFFD$"},
        {"ISO-2022-JP",
         "\x1B"
         "A\x0E\x80",
         "\uFFFD"
         "A\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        const auto encoding = encoding_for_label(c.label);
        ASSERT_TRUE(encoding) << c.label;
        // PrintToString escapes the bytes, which here are often control characters that would
        // garble the failure message.
        EXPECT_EQ(decode_bytes(c.bytes, *encoding), c.text) << c.label << " " << ::testing::PrintToString(c.bytes);
    }
}
