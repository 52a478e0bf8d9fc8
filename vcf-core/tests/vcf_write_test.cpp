/*
 * Pins down, byte for byte, the vCard text that a list of contacts turns into. The tables go from
 * the whole to the parts: write_vcf for complete cards, vcard_escape for single values, fold_line
 * for cutting a long line into pieces, and append_folded for writing those pieces out. VcardWriter
 * is then held to the output of write_vcf, whether its text is taken at once or handed to a
 * callback in pieces. Because write_vcf is the yardstick in those last tests, its own failures are
 * best looked at first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcf_core/vcf.hpp"

// Contacts are spelled with designated initializers; unnamed fields stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace vcf_core;

namespace {

// The body has to bring its own line ends. The empty line after END:VCARD is part of the expected
// card, so two cards in a row are compared with the gap between them.
std::string card(const std::string& body) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n\r\n"; }

// Repeats whole strings, which the fill constructor of std::string cannot do for a letter of
// several octets. A count of 0 gives an empty string, and the writer test below relies on that for
// its first contact.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.append(unit);
    return out;
}

}  // namespace

TEST(WriteVcf, CardLinesInOrder) {
    struct Case {
        const char* what;
        Contact contact;
        std::string body;
    };
    // Mixes entries that give a line with ones that must not: the phone with an extension but no
    // number and the empty address both vanish from the expected text. The single phone and email
    // come before those of the lists.
    Contact all{.first_name = "Ivan",
                .last_name = "Orlov",
                .full_name = "Ivan Orlov",
                .phone = "+7 999 1",
                .extension = "12",
                .phones = {{"+7 999 2", ""}, {"", "5"}, {"8 800", "9"}},
                .emails = {"", "b@x.example"},
                .email = "a@x.example",
                .organization = "Acme",
                .note = "hi"};
    // An extension changes the whole form of a phone line. With one, the number becomes a tel: URI
    // and loses its blanks, so "+7 (999) 123-45-67" turns into "+7(999)123-45-67"; without one, it
    // is written as TYPE=CELL just as it was typed.
    const Case cases[] = {
        {"phone only", {.phone = "+7 999 123-45-67"}, "TEL;TYPE=CELL:+7 999 123-45-67\r\n"},
        {"names",
         {.first_name = "Ivan", .last_name = "Orlov", .full_name = "Ivan Orlov"},
         "N:Orlov;Ivan;;;\r\nFN:Ivan Orlov\r\n"},
        {"full name wins in FN",
         {.first_name = "Ivan", .last_name = "Orlov", .full_name = "Dr Ivan Orlov"},
         "N:Orlov;Ivan;;;\r\nFN:Dr Ivan Orlov\r\n"},
        {"first name alone", {.first_name = "Ivan"}, "N:;Ivan;;;\r\nFN:Ivan\r\n"},
        {"semicolon in a component",
         {.first_name = "Ivan", .last_name = "O;Brien"},
         "N:O\\;Brien;Ivan;;;\r\nFN:Ivan O\\;Brien\r\n"},
        {"full name only", {.full_name = "ACME"}, "N:;ACME;;;\r\nFN:ACME\r\n"},
        {"extension written raw",
         {.phone = "+7 (999) 123-45-67", .extension = "123"},
         "TEL;VALUE=uri;TYPE=voice:tel:+7(999)123-45-67;ext=123\r\n"},
        {"spaces kept without extension", {.phone = "+7 (999) 123-45-67"}, "TEL;TYPE=CELL:+7 (999) 123-45-67\r\n"},
        {"everything", all,
         "N:Orlov;Ivan;;;\r\nFN:Ivan Orlov\r\nTEL;VALUE=uri;TYPE=voice:tel:+79991;ext=12\r\n"
         "TEL;TYPE=CELL:+7 999 2\r\nTEL;VALUE=uri;TYPE=voice:tel:8800;ext=9\r\n"
         "EMAIL;TYPE=INTERNET:a@x.example\r\nEMAIL;TYPE=INTERNET:b@x.example\r\nORG:Acme\r\nNOTE:hi\r\n"},
        {"escaped organization and note",
         {.email = "a,b@x.example", .organization = "Orlov, Petrov; Partners", .note = "a\nb\\c\r\td:e"},
         "EMAIL;TYPE=INTERNET:a\\,b@x.example\r\nORG:Orlov\\, Petrov\\; Partners\r\nNOTE:a\\nb\\\\c\r\td:e\r\n"},
    };
    // Comparing the complete card also catches surplus lines and a changed order, which a search
    // for single lines would miss.
    for (const Case& c : cases) EXPECT_EQ(write_vcf({c.contact}), card(c.body)) << c.what;
}

// An organization or a note alone does not make a card. The skipped contact in the middle must
// leave no trace, not even an empty line, between its neighbours.
TEST(WriteVcf, OnlyContactsWithContent) {
    EXPECT_EQ(write_vcf({}), "");
    EXPECT_EQ(write_vcf({Contact{.organization = "Acme", .note = "n"}}), "");
    const std::string two = write_vcf(
        {Contact{.email = "a@x.example"}, Contact{.note = "skip"}, Contact{.full_name = "B"}});
    EXPECT_EQ(two, card("EMAIL;TYPE=INTERNET:a@x.example\r\n") + card("N:;B;;;\r\nFN:B\r\n"));
}

// Carriage return, tab, colon and the octets of Cyrillic letters pass through untouched. The line
// feed is the one character that is replaced, by a backslash and an n; the other three only get a
// backslash in front.
TEST(VcardEscape, ExactlyFourCharacters) {
    EXPECT_EQ(vcard_escape("a\\b;c,d\ne\rf\tg:Привет"), "a\\\\b\\;c\\,d\\ne\rf\tg:Привет");
    EXPECT_EQ(vcard_escape(""), "");
}

TEST(FoldLine, PiecesByOctets) {
    // Sizes are counted in octets without the blank that marks a continuation line. That blank
    // takes one of the 75 octets, which is why later pieces hold 74.
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::size_t> piece_sizes;
    };
    const std::string cyr = "\xD0\x96";  // two octets
    // Where only blanks stand before the limit there is no earlier place to cut, so the search
    // goes forward: 80 blanks and an x give 80 and 1. An empty line still gives one piece, of size
    // 0, so that it is written as a line.
    const Case cases[] = {
        {"75 octets whole", "NOTE:" + std::string(70, 'a'), {75}},
        {"76 octets", "NOTE:" + std::string(71, 'a'), {75, 1}},
        {"35 Cyrillic letters fill 75", "NOTE:" + repeat(cyr, 35), {75}},
        // Position 75 is the second octet of the 35th letter: cut at 74.
        {"cut moves off a continuation octet", "NOTE:a" + repeat(cyr, 40), {74, 12}},
        // Letter at 75: the first piece ends with the space at 74.
        {"69 letters and a space", "NOTE:" + std::string(69, 'a') + " " + std::string(20, 'b'), {75, 20}},
        // Space at 75: the 70th letter moves on with it.
        {"70 letters and a space", "NOTE:" + std::string(70, 'a') + " " + std::string(20, 'b'), {74, 22}},
        // The reader drops every kind of leading white space, so a no-break
        // space is kept off the start of a piece like a blank.
        {"no-break space at the cut", "NOTE:" + std::string(70, 'a') + "\xC2\xA0" + std::string(20, 'b'), {74, 23}},
        {"later pieces hold 74", std::string(75 + 74 + 74 + 3, 'x'), {75, 74, 74, 3}},
        {"only blanks before the limit", std::string(80, ' ') + "x", {80, 1}},
        {"blanks to the end", std::string(90, ' '), {90}},
        {"empty line", "", {0}},
    };
    for (const Case& c : cases) {
        const auto pieces = fold_line(c.line);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const auto p : pieces) {
            sizes.push_back(p.size());
            joined.append(p);
        }
        EXPECT_EQ(sizes, c.piece_sizes) << c.what;
        // The sizes alone would not notice a lost or doubled octet; joining the pieces must give
        // the line back unchanged.
        EXPECT_EQ(joined, c.line) << c.what;
    }
}

// The text has 75 octets before the blank. Cutting there would start the next piece with a blank,
// so the last letter moves over and stands in front of it.
TEST(FoldLine, SeventyLettersCarryTheLastOneOver) {
    const std::string line = "NOTE:" + std::string(70, 'a') + " bbb";
    const auto pieces = fold_line(line);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1], "a bbb");
}

TEST(FoldLine, LongBlankRunInAContinuation) {
    // The backward walk leaves one letter before the run; the next piece has
    // nothing but its first letter in front of the run, so the forward search
    // makes one physical line longer than 75 octets.
    const std::string line = "NOTE:" + std::string(72, 'a') + std::string(100, ' ') + "end";
    const auto pieces = fold_line(line);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].size(), 75u);
    EXPECT_EQ(pieces[1], "a");
    EXPECT_EQ(pieces[2], "a" + std::string(100, ' '));
    EXPECT_EQ(pieces[3], "end");
}

TEST(WriteVcf, FoldedLinesStayShortAndBlankFree) {
    // The blanks in the middle are a run of 11 with the one that ends the repeated text. That is
    // short enough for the cut to move back, so the limit of 75 holds here without the exception
    // of the previous test.
    Contact c{.full_name = "N", .note = repeat("Привет, мир; ", 200) + std::string(10, ' ') + repeat("x", 300)};
    const std::string out = write_vcf({c});
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string_view line(out.data() + start, end - start);
        EXPECT_LE(line.size(), 75u);
        // A leading blank marks a continuation line. A second one after it would be text that a
        // reader dropping leading white space loses.
        if (!line.empty() && line[0] == ' ') {
            EXPECT_NE(line.substr(1, 1), " ");
        }
        start = end + 2;
    }
    EXPECT_TRUE(out.ends_with("END:VCARD\r\n\r\n"));
}

// Escaping looks at sixteen bytes at a time: a character to escape is found
// wherever it stands, in a block, across the last one or in a short tail.
TEST(VcardEscape, EveryPositionOfLongAndShortValues) {
    // A slow reference that looks at one byte at a time, so it cannot share a mistake about block
    // borders with the code under test.
    auto plain_escape = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            if (c == '\\' || c == ';' || c == ',') out.push_back('\\');
            if (c == '\n') out.append("\\n");
            else out.push_back(c);
        }
        return out;
    };
    // The sizes lie on and beside the multiples of 16, and 47 and 70 leave tails of 15 and 6
    // bytes.
    for (const std::size_t size : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 70u}) {
        for (const char special : {'\\', ';', ',', '\n'}) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = special;
                // The second character tests that the search goes on after a hit. With size 17 and
                // the first at 13, the second lands at 16, in the tail behind the block.
                if (at + 3 < size) text[at + 3] = special;
                ASSERT_EQ(vcard_escape(text), plain_escape(text)) << size << " " << at;
            }
        }
        EXPECT_EQ(vcard_escape(std::string(size, ':')), std::string(size, ':'));
    }
}

TEST(AppendFolded, WritesThePiecesOfFoldLine) {
    const std::string lines[] = {"",
                                 "NOTE:short",
                                 "NOTE:" + std::string(71, 'a'),
                                 "NOTE:a" + repeat("\xD0\x96", 40),
                                 "NOTE:" + std::string(72, 'a') + std::string(100, ' ') + "end",
                                 std::string(75 + 74 + 74 + 3, 'x')};
    for (const std::string& line : lines) {
        // Starting with text in the buffer shows that append_folded adds to it and does not
        // overwrite it.
        std::string want = "kept";
        bool first = true;
        for (const std::string_view piece : fold_line(line)) {
            // Only pieces after the first get the blank in front, and each one ends its physical
            // line. The empty line therefore gives "kept" and one line end.
            want.append(first ? "" : " ").append(piece).append("\r\n");
            first = false;
        }
        std::string out = "kept";
        append_folded(out, line);
        EXPECT_EQ(out, want) << line;
    }
}

TEST(VcardWriter, OneCardAtATimeGivesWriteVcfText) {
    const std::vector<Contact> contacts = {
        {.first_name = "Ivan", .last_name = "Orlov", .phone = "+7 999 1", .extension = "12"},
        {.organization = "no content"},
        {.full_name = "ACME", .note = repeat("Привет, мир; ", 20)},
        {.phones = {{"555 0100", ""}}, .email = "a@x.example"},
    };
    // Without a callback the writer gathers the text until take_text. The contact without content
    // must be skipped here exactly as write_vcf skips it.
    VcardWriter writer;
    for (const Contact& c : contacts) writer.add(c);
    EXPECT_EQ(writer.take_text(), write_vcf(contacts));

    VcardWriter reserved;
    // Reserving space may only affect memory, so the text has to stay the same.
    reserved.reserve_for(1, 0);
    reserved.add(contacts[0]);
    EXPECT_EQ(reserved.take_text(), write_vcf({contacts[0]}));
}

TEST(VcardWriter, InPiecesGivesWriteVcfTextInWholeCards) {
    std::vector<Contact> contacts;
    // The notes grow from empty to 429 octets before escaping, so cards of many lengths meet the
    // piece limits.
    for (int i = 0; i < 40; ++i)
        contacts.push_back({.first_name = "Name" + std::to_string(i), .note = repeat("long note; ", i)});
    contacts.push_back({.organization = "no content"});
    const std::string whole = write_vcf(contacts);
    // The limits run from less than one card to more than the whole text. The last one is never
    // reached, so everything waits for the flush.
    for (const std::size_t piece_bytes : {std::size_t{1}, std::size_t{100}, std::size_t{4096}, whole.size() + 1}) {
        std::vector<std::string> pieces;
        // The piece is a view, so the callback copies it into a string of its own to keep it for
        // the comparison.
        VcardWriter writer([&](std::string_view piece) { pieces.emplace_back(piece); }, piece_bytes);
        for (const Contact& c : contacts) writer.add(c);
        // Hands over what has gathered below the limit; without it the last cards could be missing
        // from the joined text.
        writer.flush();
        writer.flush();  // nothing left: no empty piece
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_TRUE(piece.starts_with("BEGIN:VCARD\r\n") && piece.ends_with("END:VCARD\r\n\r\n")) << piece_bytes;
            joined += piece;
        }
        EXPECT_EQ(joined, whole) << piece_bytes;
        if (piece_bytes == 1) {
            // There are 41 contacts, but the last one has no content and must not cause a piece.
            EXPECT_EQ(pieces.size(), 40u);  // each card as soon as it is written
        }
        if (piece_bytes > whole.size()) {
            EXPECT_EQ(pieces.size(), 1u);  // all of it at the flush
        }
    }
}
