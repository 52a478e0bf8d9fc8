/*
 * Checks the reading of vCard text from raw bytes down to single property values. The ParseVcf
 * tests feed whole texts through parse_vcf and compare complete contacts or the exact error, while
 * later tests take the stages one by one: joining physical lines into logical ones, splitting
 * header parameters, and decoding a value. Where a stage has a second form, such as one writing
 * into reused texts, one fed header pieces directly or one fed raw bytes, the test runs both and
 * requires equal results. The tests share no state beyond two small text builders and the parse
 * helper, so they can run alone and in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "vcf/logical_lines.hpp"
#include "vcf/value_coding.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

// Contacts are spelled with designated initializers; unnamed fields stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace vcf_core;
using namespace std::string_literals;

namespace {

// Joins n copies of unit. Reserving the full size first means the loop never reallocates, which
// matters for the texts of 10,000 cards built below.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    out.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) out.append(unit);
    return out;
}

// Parses text that must be readable. A failure is recorded with the text itself and an empty list
// is returned, so the calling test goes on to its own comparison instead of touching a missing
// value.
std::vector<Contact> parsed(std::string_view text) {
    auto result = parse_vcf(text);
    EXPECT_TRUE(result.has_value()) << text;
    return result.value_or(std::vector<Contact>{});
}

// A card around the given lines, with a name so that it has content.
std::string named(std::string_view lines) { return "BEGIN:VCARD\r\nFN:X\r\n" + std::string(lines) + "END:VCARD\r\n"; }

}  // namespace

// Shows which lines open, close or discard a card, and when a closed card yields a contact.
// Contacts are compared whole, so a field filled by mistake fails a case just as a missing one
// does.
TEST(ParseVcf, CardsAndLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Contact> contacts;
    };
    // A one-word FN fills first_name as well as full_name, which is why the expected contacts name
    // both although the cards have no N line.
    const Contact a{.first_name = "A", .full_name = "A"};
    const Contact b{.first_name = "B", .full_name = "B"};
    const Contact tel{.phone = "+1 555 0100"};
    // An empty list means the text was read without error but gave no contact. In the soft break
    // case the value "x=" pulls the next line into the note, so END:VCARD becomes note text and
    // the card never closes. In the nested case the second BEGIN drops A, and only B reaches an
    // END. The dotless i, whose Unicode upper case is a plain I, is accepted in BEGIN.
    const Case cases[] = {
        {"no card", "FN:A\r\nTEL:+1 555 0100\r\n", {}},
        {"letter case and trailing blanks", "begin:vcard\nFN:A\nEnd:VCard  \n", {a}},
        {"blank inside BEGIN", "BEGIN: VCARD\nFN:A\nEND:VCARD\n", {}},
        {"dotless i", "beg\xC4\xB1n:vcard\nFN:A\nEND:VCARD\n", {a}},
        {"TEL lines", "BEGIN:VCARD\ntel;type=cell:+1 555 0100\nEND:VCARD\n", {tel}},
        {"Tel", "BEGIN:VCARD\nTel:+1 555 0100\nEND:VCARD\n", {tel}},
        {"blank before the colon", "BEGIN:VCARD\nTEL :+1 555 0100\nEND:VCARD\n", {}},
        {"group prefix", "BEGIN:VCARD\nitem1.TEL;TYPE=CELL:+1 555 0100\nitem1.X-ABLABEL:mobile\nEND:VCARD\n", {tel}},
        {"no END:VCARD", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\n", {}},
        {"nested BEGIN replaces", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\n", {b}},
        {"END outside a card", "END:VCARD\nBEGIN:VCARD\nFN:A\nEND:VCARD\nEND:VCARD\n", {a}},
        {"lone CR and CR CR LF", "BEGIN:VCARD\rFN:A\r\r\nEND:VCARD", {a}},
        {"folded END:VCARD", "BEGIN:VCARD\r\nFN:A\r\nEND:VC\r\n ARD\r\n", {a}},
        {"soft break swallows END:VCARD", "BEGIN:VCARD\nFN:A\nNOTE;ENCODING=QUOTED-PRINTABLE:x=\nEND:VCARD\n", {}},
        {"organization and note alone", "BEGIN:VCARD\nORG:Acme\nNOTE:n\nEND:VCARD\n", {}},
        {"invalid UTF-8 is repaired",
         "BEGIN:VCARD\nFN:A\xFF\nEND:VCARD\n",
         {Contact{.first_name = "A\xEF\xBF\xBD", .full_name = "A\xEF\xBF\xBD"}}},
    };
    // The case name is printed on a mismatch, and EXPECT lets the remaining cases run.
    for (const Case& c : cases) EXPECT_EQ(parsed(c.text), c.contacts) << c.what;
}

// Covers how property lines turn into contact fields: which of several equal properties wins, in
// what order splitting, decoding and cleaning happen, and where values are cut. Each text holds
// one card that yields one contact.
TEST(ParseVcf, Properties) {
    struct Case {
        const char* what;
        std::string text;
        Contact contact;
    };
    // N is split at every ';' before escapes are resolved: "O\;Brien;Ivan" gives the parts "O\",
    // "Brien" and "Ivan", so the last name is "O\", the first name "Brien", and "Ivan" is dropped
    // as a third part. ORG, by contrast, shows an escaped ';' as a space. The cut at 255 counts
    // characters: 300 two-byte letters shrink to 255 letters, 510 bytes. Some literals are written
    // in two pieces because a hex escape takes in every hex digit after it, so "\x01b" would be
    // one character instead of two.
    const Case cases[] = {
        {"N with five parts",
         "BEGIN:VCARD\nN:Orlov;Ivan;;;\nEND:VCARD\n",
         {.first_name = "Ivan", .last_name = "Orlov", .full_name = "Ivan Orlov"}},
        {"N without ';'", "BEGIN:VCARD\nN:Orlov\nEND:VCARD\n", {.last_name = "Orlov", .full_name = "Orlov"}},
        {"second N sets both",
         "BEGIN:VCARD\nN:Orlov;Ivan\nN:Petrov\nEND:VCARD\n",
         {.last_name = "Petrov", .full_name = "Petrov"}},
        {"N split before unescaping",
         "BEGIN:VCARD\nN:O\\;Brien;Ivan;;;\nEND:VCARD\n",
         {.first_name = "Brien", .last_name = "O\\", .full_name = "Brien O\\"}},
        {"FN alone splits",
         "BEGIN:VCARD\nFN:Ivan Orlov\nEND:VCARD\n",
         {.first_name = "Ivan", .last_name = "Orlov", .full_name = "Ivan Orlov"}},
        {"first non-empty FN",
         "BEGIN:VCARD\nFN:\nFN:  \nFN:Ivan\nFN:Other\nEND:VCARD\n",
         {.first_name = "Ivan", .full_name = "Ivan"}},
        {"ORG parts",
         named("ORG:Acme;Sales\nORG:Other\n"),
         {.first_name = "X", .full_name = "X", .organization = "Acme Sales"}},
        {"escaped ORG part",
         named("ORG:Acme\\;Sales\n"),
         {.first_name = "X", .full_name = "X", .organization = "Acme Sales"}},
        {"escapes",
         named("NOTE:a\\,b\\nc\\Nd\\\\e\\;\n"),
         {.first_name = "X", .full_name = "X", .note = "a,b\nc\nd\\e;"}},
        {"unknown escape and final backslash",
         named("NOTE:50\\% \\\n"),
         {.first_name = "X", .full_name = "X", .note = "50\\% \\"}},
        {"control characters",
         named("NOTE:a\x01"
               "b\tc\x7F\x1B"
               "d\n"),
         {.first_name = "X", .full_name = "X", .note = "ab\tcd"}},
        {"escaped control characters and tab",
         named("NOTE:a\\\x01"
               "b\\\x7F"
               "c\\\td\n"),
         {.first_name = "X", .full_name = "X", .note = "a\\b\\c\\\td"}},
        {"first non-empty NOTE",
         named("NOTE:\\n\nNOTE:n\nNOTE:m\n"),
         {.first_name = "X", .full_name = "X", .note = "n"}},
        {"unfolding drops all leading white space",
         named("NOTE:Hel\n   lo\n\t \xC2\xA0 world\n"),
         {.first_name = "X", .full_name = "X", .note = "Helloworld"}},
        {"continuation of an empty line", named("NOTE:a\n\n b\n"), {.first_name = "X", .full_name = "X", .note = "a"}},
        {"quoted-printable UTF-8 with soft break",
         named("NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=D0=9F=D1=80=D0=B8=\n=D0=B2=D0=B5=D1=82\n"),
         {.first_name = "X", .full_name = "X", .note = "Привет"}},
        {"quoted-printable windows-1251",
         named("NOTE;CHARSET=windows-1251;ENCODING=quoted-printable:=CF=F0=E8=E2=E5=F2\n"),
         {.first_name = "X", .full_name = "X", .note = "Привет"}},
        {"unknown charset is UTF-8",
         named("NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=x-none:=D0=9F\n"),
         {.first_name = "X", .full_name = "X", .note = "П"}},
        {"quoted parameter joins and decodes nothing",
         named("NOTE;ENCODING=\"QUOTED-PRINTABLE\":a=3D=\nb\n"),
         {.first_name = "X", .full_name = "X", .note = "a=3D="}},
        {"base64 stays",
         named("NOTE;ENCODING=BASE64:SGVsbG8=\n"),
         {.first_name = "X", .full_name = "X", .note = "SGVsbG8="}},
        {"encoded word",
         "BEGIN:VCARD\nFN:=?UTF-8?Q?Ivan_Orlov?=\nEND:VCARD\n",
         {.first_name = "Ivan", .last_name = "Orlov", .full_name = "Ivan Orlov"}},
        {"other encoded words stay",
         "BEGIN:VCARD\nFN:=?ISO-8859-1?Q?Ivan?=\nEND:VCARD\n",
         {.first_name = "=?ISO-8859-1?Q?Ivan?=", .full_name = "=?ISO-8859-1?Q?Ivan?="}},
        {"phone with extension",
         "BEGIN:VCARD\nTEL;VALUE=uri;TYPE=voice:tel:+7(999)123-45-67;ext=123\nEND:VCARD\n",
         {.phone = "+7(999)123-45-67", .extension = "123"}},
        {"phones and e-mails in order",
         "BEGIN:VCARD\nTEL:+1 555 0100\nTEL:bad\nTEL:+1 555 0101\nEMAIL:no\nEMAIL;TYPE=INTERNET:MailTo:a@x.example\n"
         "EMAIL:b@x.example\nEND:VCARD\n",
         {.phone = "+1 555 0100", .phones = {{"+1 555 0101", ""}}, .emails = {"b@x.example"}, .email = "a@x.example"}},
        {"TEL cut to 5000",
         "BEGIN:VCARD\nTEL:" + std::string(6000, '7') + "\nEND:VCARD\n",
         {.phone = std::string(5000, '7')}},
        {"names cut to 255",
         "BEGIN:VCARD\nFN:" + repeat("Ж", 300) + "\nEND:VCARD\n",
         {.first_name = repeat("Ж", 255), .full_name = repeat("Ж", 255)}},
    };
    for (const Case& c : cases) {
        const auto contacts = parsed(c.text);
        // Must be an ASSERT: contacts[0] below would read outside the vector if the card gave no
        // contact.
        ASSERT_EQ(contacts.size(), 1u) << c.what;
        EXPECT_EQ(contacts[0], c.contact) << c.what;
    }
}

// The limit of 10,000 applies to each physical line, is counted in characters rather than bytes,
// and holds for text outside cards and for properties that are otherwise ignored.
TEST(ParseVcf, LineLengthCountsCharacters) {
    struct Case {
        const char* what;
        std::string text;
        bool fails;
    };
    // The sums include the property name: "NOTE:" is 5 characters, so 9,995 letters make exactly
    // 10,000 and pass, though they take 19,995 bytes. "PHOTO:" is 6, so the same count makes
    // 10,001 and fails. The folded note has physical lines of 9,005 and 9,001 characters; joined
    // they exceed 10,000, yet the text is accepted because the lines are measured before joining.
    const Case cases[] = {
        {"10,000 Cyrillic letters", named("NOTE:" + repeat("Ж", 9995) + "\n"), false},
        {"10,000 characters", std::string(10000, 'x'), false},
        {"a line of exactly 10,000 Cyrillic letters", named("") + repeat("Ж", 10000) + "\r\n", false},
        {"10,001 characters before the first card", std::string(10001, 'x') + "\n" + named(""), true},
        {"10,001 in an ignored property", named("PHOTO:" + std::string(9995, 'A') + "\n"), true},
        {"10,001 after the last card", named("") + repeat("Ж", 10001), true},
        {"long only once folded", named("NOTE:" + std::string(9000, 'a') + "\n " + std::string(9000, 'b') + "\n"),
         false},
    };
    for (const Case& c : cases) {
        const auto result = parse_vcf(c.text);
        EXPECT_EQ(!result.has_value(), c.fails) << c.what;
        if (!result) {
            // The error carries the limit, not the length that was found.
            EXPECT_EQ(result.error(), CoreError::vcf_line_too_long(10000)) << c.what;
        }
    }
}

// Exactly 10,000 contacts are accepted and one more fails the whole text. What counts is finished
// cards that yield a contact, not BEGIN lines.
TEST(ParseVcf, ContactLimit) {
    const std::string ten_thousand = repeat("BEGIN:VCARD\r\nFN:Ivan Orlov\r\nTEL:+7 999 123-45-67\r\nEND:VCARD\r\n",
                                            10000);
    // A steady clock cannot be set back during the run. The bound further down is on elapsed time,
    // so a heavily loaded machine can miss it even though the result is right.
    const auto start = std::chrono::steady_clock::now();
    const auto result = parse_vcf(ten_thousand);
    const auto took = std::chrono::steady_clock::now() - start;
    // Stops here on failure, since the next check dereferences the result.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 10000u);
    EXPECT_LT(took, std::chrono::seconds(1));
    std::cout << "10,000 cards: " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";

    // Neither addition makes a contact: a card with only ORG has too little content, and a card
    // without END is never finished. The total therefore stays at 10,000.
    EXPECT_TRUE(parse_vcf(ten_thousand + "BEGIN:VCARD\nORG:Acme\nEND:VCARD\n").has_value());
    EXPECT_TRUE(parse_vcf(ten_thousand + "BEGIN:VCARD\nFN:Open card\n").has_value());
    // The 100 further BEGIN lines show that text following the surplus card does not change the
    // error.
    const auto over = parse_vcf(ten_thousand + "BEGIN:VCARD\nFN:One more\nEND:VCARD\n" + repeat("BEGIN:VCARD\n", 100));
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), CoreError::too_many_contacts(10000));

    // A line too long anywhere fails the text as that, even after the card over the limit.
    const std::string one_more = "BEGIN:VCARD\nFN:One more\nEND:VCARD\n";
    const std::string long_line = std::string(10001, 'x') + "\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Every text here breaks both limits, having 10,001 named cards and a line of 10,001
    // characters. The line error has to win wherever the long line stands, so the reader cannot
    // simply stop at the surplus card; it still has to measure the rest, including a last line
    // that no break ends.
    const Case cases[] = {
        {"long line before", long_line + ten_thousand + one_more},
        {"long line after the card over the limit", ten_thousand + one_more + long_line},
        {"long line last, no break after it", ten_thousand + one_more + "BEGIN:VCARD\n" + std::string(10001, 'x')},
        {"long line folded on after the card over the limit",
         ten_thousand + one_more + "NOTE:" + std::string(5000, 'a') + "\n" + std::string(10001, 'b')},
    };
    for (const Case& c : cases) {
        const auto result = parse_vcf(c.text);
        ASSERT_FALSE(result.has_value()) << c.what;
        EXPECT_EQ(result.error(), CoreError::vcf_line_too_long(10000)) << c.what;
    }
}

// Feeds 300 random mixtures of vCard fragments and broken byte sequences to the parser. Each must
// be read without an error and leave valid UTF-8 in the contacts.
TEST(ParseVcf, AnyTextReadsWithoutHarm) {
    // The longest piece has 39 bytes, so 200 pieces make at most 7,800, and no line can reach the
    // limit of 10,000 even if no break is drawn. A longer piece or more pieces per text could make
    // the check for success fail for that reason alone. The NUL piece needs the s suffix, because
    // a plain literal would end at the NUL and give an empty string.
    const std::string pieces[] = {"BEGIN:VCARD",
                                  "END:VCARD",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  " ",
                                  "\t",
                                  ":",
                                  ";",
                                  "=",
                                  "\\",
                                  "N:",
                                  "FN:",
                                  "TEL:",
                                  "EMAIL:",
                                  "ORG:",
                                  "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=",
                                  "=?utf-8?q?",
                                  "?=",
                                  "=C3",
                                  "\xC3",
                                  "\xFF",
                                  "\xE2\x82",
                                  "Ж",
                                  "a@b.c",
                                  "+7 999",
                                  "item.",
                                  "shift_jis:",
                                  "utf-16:",
                                  "\x82",
                                  "\0"s};
    // A fixed seed makes every run build the same texts, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            // The product wraps modulo 2^32, which is well defined for an unsigned type. The index
            // is taken from the upper 16 bits because the low bits of such a generator repeat
            // after short periods.
            state = state * 1103515245 + 12345;
            text += pieces[(state >> 16) % std::size(pieces)];
        }
        const auto result = parse_vcf(text);
        ASSERT_TRUE(result.has_value());
        for (const Contact& c : *result) EXPECT_TRUE(utf8::is_valid(c.full_name + c.note + c.organization));
    }
}

// Folds are undone before soft line breaks are looked for. That order matters for the "=" on the
// continuation line: it first joins the note and only then counts as the mark of a soft break.
TEST(LogicalLines, UnfoldingThenSoftBreaks) {
    const auto lines = logical_lines("A\r\n B\r\nNOTE;encoding=quoted-printable:1=\r\n =\r\n2=\r\n\r\nC=\r\nD");
    ASSERT_TRUE(lines.has_value());
    // The fold gives "1==", the first soft break takes "2=", the second the
    // empty line; "C=" has no quoted-printable header.
    const std::vector<std::string_view> expected = {"AB", "NOTE;encoding=quoted-printable:1=2", "C=", "D"};
    EXPECT_EQ(lines->lines, expected);
}

// Checks that next() stops at a line over the limit, and that any_too_long() gives the same
// verdict whether or not the offending line was reached by reading.
TEST(LineReader, LineTooLongEndsTheReadingReadOrNot) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t max_chars;
        std::size_t read_first;  // lines read before asking
        std::vector<std::string_view> lines;
        bool too_long;
    };
    // Line breaks do not count: "AB\r\n" fits a limit of 2. The leading blank of a continuation
    // does, so " CD" is 3, and since "AB" cannot be handed out before its continuation is known,
    // no line is returned at all. The quoted-printable header with its "=" is exactly 29
    // characters, so only the 30 x's break that limit. Text ending in a break yields a last empty
    // line.
    const Case cases[] = {
        {"all short", "AB\r\nC\rD\n", 2, 5, {"AB", "C", "D", ""}, false},
        {"long line in the middle", "AB\nCDE\nF", 2, 5, {"AB"}, true},
        {"long continuation", "AB\n CD\nE", 2, 5, {}, true},
        {"long line after a soft break", "N;ENCODING=QUOTED-PRINTABLE:=\n" + std::string(30, 'x'), 29, 5, {}, true},
        {"long line not read yet", "AB\nC\nDEF", 2, 1, {"AB"}, true},
        {"short lines not read yet", "AB\nC\nDE", 2, 1, {"AB"}, false},
    };
    for (const Case& c : cases) {
        LineReader reader(c.text, c.max_chars);
        std::vector<std::string_view> lines;
        // Asking for 5 lines reads the short texts to their end; asking for 1 leaves lines unread
        // for the check after the loop.
        for (std::size_t i = 0; i < c.read_first; ++i) {
            const auto line = reader.next();
            if (!line) break;
            lines.push_back(*line);
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(reader.any_too_long(), c.too_long) << c.what;
    }
}

// An "=" followed by two hex digits in either case becomes one byte, a single "=" at the very end
// is dropped, and other uses of "=" stay as written.
TEST(QuotedPrintableDecode, MalformedStaysLiteral) {
    struct Case {
        std::string in;
        std::string out;
    };
    // In "==41" the first "=" is followed by "=4", which is not a hex pair, so it is kept and the
    // decoding resumes at the second one, giving "=A". "=00" gives a real NUL byte, hence the s
    // suffix on the expected text.
    const Case cases[] = {
        {"=41=62c", "Abc"}, {"=d0=9f", "\xD0\x9F"}, {"a=", "a"},      {"=", ""},      {"=4", "=4"},
        {"=4G", "=4G"},     {"==41", "=A"},         {"a=\r", "a=\r"}, {"=00", "\0"s}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_printable_decode(c.in), c.out) << c.in;
    // Into one reused text, longer and shorter in turn: nothing of the last one stays.
    std::string reused = "left over from before";
    for (const Case& c : cases) {
        quoted_printable_decode(c.in, reused);
        EXPECT_EQ(reused, c.out) << c.in;
    }
}

// The overload that writes into the caller's texts must give the same value as the one that
// returns a new string, whatever the previous call left behind.
TEST(DecodeValue, ReusedDecodedTextGivesWhatAFreshOneGives) {
    ValueCoding qp;
    qp.quoted_printable = true;
    ValueCoding koi8 = qp;
    koi8.charset = "KOI8-R";
    struct Case {
        std::string_view raw;
        // Held by reference, so the codings have to be declared before the table and outlive it.
        const ValueCoding& coding;
        std::size_t limit;
    };
    const ValueCoding plain;
    const Case cases[] = {
        {"=D0=9C=D0=B0=D1=80=D0=B8=D1=8F=20=D0=9E=D0=B8", qp, 255},
        {"=41", qp, 255},
        {"  =41=62  ", qp, 1},
        {"=F0=D2=C9=D7=C5=D4", koi8, 255},
        {"=?utf-8?q?A_b?=", plain, 255},
        {"a\\;b\\nc", qp, 255},
        {"plain text", plain, 255},
        {"=FF=FE", qp, 255},
        {"", qp, 255},
        // Cleaned, then trimmed or cut: a part of the cleaned text is kept.
        {"\\n a\\;b ", plain, 255},
        {"a\\;bcdef", plain, 3},
        {"\\,", plain, 255},
    };
    // Both texts start filled and are never cleared between cases, so a path that appends instead
    // of replacing shows up as a difference.
    std::string decoded = "left over from before";
    std::string out = "left over too";
    for (const Case& c : cases) {
        decode_value(c.raw, c.coding, c.limit, out, decoded);
        EXPECT_EQ(out, decode_value(c.raw, c.coding, c.limit)) << c.raw;
    }
    // The view, in reused texts, reads the same as the decoded copy.
    std::string room = "left over as well";
    // Each view is compared before the next call, which is handed the same texts to write into.
    for (const Case& c : cases)
        EXPECT_EQ(decoded_view(c.raw, c.coding, c.limit, room, decoded), decode_value(c.raw, c.coding, c.limit))
            << c.raw;
}

// A parameter is split at its first "=", so "x=y" survives as a value, and blanks stay on both
// sides. The Cyrillic key comes back in lower case, so only the Latin keys here change. Pieces
// without "=" give no parameter, and property_params leaves them out.
TEST(SplitParam, KeyUpperValueAsWritten) {
    EXPECT_EQ(split_param("type=Cell"), (VcfParam{"TYPE", "Cell"}));
    EXPECT_EQ(split_param(" charset = x=y"), (VcfParam{" CHARSET ", " x=y"}));
    EXPECT_EQ(split_param("ключ="), (VcfParam{"ключ", ""}));
    EXPECT_EQ(split_param("CELL"), std::nullopt);
    const std::vector<std::string_view> pieces = {"CELL", "TYPE=HOME", "QUOTED-PRINTABLE", "x=1", ""};
    EXPECT_EQ(property_params(pieces), (std::vector<VcfParam>{{"TYPE", "HOME"}, {"X", "1"}}));
}

// Escapes are resolved first, then the ends are trimmed, then the text is cut. "  abc def " with
// limit 4 becomes "abc def" and then "abc ", whose final blank stays because nothing is trimmed
// after the cut.
TEST(DecodePropertyValue, TrimThenCut) {
    const std::vector<VcfParam> none;
    EXPECT_EQ(decode_property_value("  abc def ", none, 4), "abc ");
    EXPECT_EQ(decode_property_value("\\n\\nab", none, 255), "ab");
    EXPECT_EQ(decode_property_value("=?utf-8?q?"
                                    "?=",
                                    none, 255),
              "");  // 12 octets: an empty word
    // Only 11 octets: the opening and closing marks would have to share a "?", so this is not an
    // encoded word and stays literal.
    EXPECT_EQ(decode_property_value("=?utf-8?q?=", none, 255), "=?utf-8?q?=");
    EXPECT_EQ(decode_property_value("=?utf-8?q?=FF?=", none, 255), "\xEF\xBF\xBD");
    // The encoding name matches in any letter case and blanks around the charset are ignored.
    // "=5C=6E" decodes to a backslash and an n, and the escape is resolved only after that.
    const std::vector<VcfParam> qp = {{"ENCODING", "Quoted-Printable"}, {"CHARSET", " KOI8-R "}};
    EXPECT_EQ(decode_property_value("=F0=D2=C9=D7=C5=D4=5C=6E", qp, 255), "Привет");  // "\n" then trimmed
}

// Reading bytes directly must match decoding them first and then parsing, both when read_vcf works
// out the encoding itself and when the caller passes a detected one.
TEST(ReadVcf, SameContactsAsParsingTheDecodedText) {
    const std::string text = named("N:Орлов;Иван;;;\r\nTEL:+7 999 123-45-67\r\n") + named("EMAIL:a@b.c\r\n");
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes a UTF-16LE unit by adding a zero byte. The s suffix keeps the
    // literal's own terminating NUL out of the loop.
    for (const char c : "BEGIN:VCARD\nFN:Anna\nEND:VCARD\n"s) utf16 += {c, '\0'};
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", text},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text},
        {"UTF-16LE", utf16},
        {"windows-1251", "BEGIN:VCARD\nFN:\xCF\xF0\xE8\xE2\xE5\xF2\nEND:VCARD\n"},
        {"too long a line", std::string(10001, 'x')},
    };
    for (const Case& c : cases) {
        // May hold an error, as for the line that is too long; the comparisons then require the
        // same error from read_vcf.
        const auto want = parse_vcf(decode_text(c.bytes));
        EXPECT_EQ(read_vcf(c.bytes), want) << c.what;
        EXPECT_EQ(read_vcf(c.bytes, detect_input("contacts.txt", c.bytes).value_or(DetectedInput{}).text), want)
            << c.what;
    }
}

// The coding can be read straight from the header pieces or from parameters split beforehand, and
// both ways must agree. The headers include repeated charsets, bare words, empty keys and names
// that merely contain CHARSET.
TEST(ValueCoding, HeaderPiecesReadAsTheirParameters) {
    const std::vector<std::vector<std::string_view>> headers = {
        {},
        {"TYPE=CELL", "PREF"},
        {"CHARSET=windows-1251", "ENCODING=QUOTED-PRINTABLE"},
        {"encoding=quoted-printable", "charset=koi8-r", "CHARSET=UTF-8"},
        {"ENCODING=BASE64", "Charset="},
        {"ENCODING", "QUOTED-PRINTABLE", "E=", "C", "=x", ""},
        {"ENCODING=\"QUOTED-PRINTABLE\"", "CHARSETX=a", "ECHARSET=b"},
    };
    for (const auto& pieces : headers) {
        const ValueCoding fast = value_coding(pieces);
        const ValueCoding slow = value_coding(property_params(pieces));
        EXPECT_EQ(fast.quoted_printable, slow.quoted_printable) << pieces.size();
        EXPECT_EQ(fast.charset, slow.charset) << pieces.size();
    }
}
