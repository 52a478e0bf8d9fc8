/*
 * Runs whole conversions through convert and compares them with the steps it is built on: reading
 * a table or vCards, the analysis, and the CSV, XLSX and vCard writers. Input that is a vCard
 * becomes a table file, and a table becomes vCards. Most tests share the two small inputs below,
 * whose contact counts, 2 for the vCards and 3 for the table, recur in the expectations. Later
 * tests cover errors, output in pieces, the contact limit and the round trip through an exported
 * file.
 */
#include "vcf_core/convert.hpp"

#include <gtest/gtest.h>

#include "vcf_core/analysis.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/excel.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/vcf.hpp"

using namespace vcf_core;

namespace {

// An empty tel or email leaves its whole line out instead of writing a property without a value.
std::string card(std::string_view fn, std::string_view tel, std::string_view email = {}) {
    std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:";
    out.append(fn).append("\r\n");
    if (!tel.empty()) out.append("TEL:").append(tel).append("\r\n");
    if (!email.empty()) out.append("EMAIL:").append(email).append("\r\n");
    out += "END:VCARD\r\n";
    return out;
}

// The third card has only an organisation, which does not make a contact, so parsing yields 2
// contacts from 3 cards.
const std::string vcard_input = card("Anna Schmidt", "+49 30 1234567", "anna@example.com") +
                                card("Boris", "+7 912 345-67-89") +
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:No one\r\nEND:VCARD\r\n";

// Column 3 is unmapped by the guess; rows 2 and 4 are equal cell for cell.
const std::string csv_input =
    "Name;Phone;Email;Comment\r\n"
    "Anna Schmidt;+49 30 1234567;anna@example.com;x\r\n"
    "Boris;+7 912 345-67-89;;\r\n"
    "Anna Schmidt;+49 30 1234567;anna@example.com;x\r\n"
    ";;;only a comment\r\n";

// Calls the overload that takes no detected format, with defaults for all that a test does not
// care about. The default to_csv = false asks for XLSX when the input is a vCard.
Result<ConvertOutput> convert_with(std::string_view name, std::string_view bytes, ConvertOptions options = {},
                                   TableOptions table_options = {}, bool to_csv = false) {
    return convert(name, bytes, options, table_options, to_csv);
}

std::vector<Row> table_rows(std::string_view name, std::string_view bytes, const TableOptions& options = {}) {
    auto table = read_table(name, bytes, options);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function must return
    // rows. A failed read is reported and gives no rows.
    EXPECT_TRUE(table) << (table ? "" : table.error().message());
    return table ? table->rows : std::vector<Row>{};
}

}  // namespace

TEST(Convert, VcardBecomesCsvOrXlsxWhateverTheTableSettings) {
    const auto contacts = parse_vcf(vcard_input);
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->size(), 2u);
    // The expected bytes come straight from the exporters, so convert must add nothing of its own
    // to them.
    const std::string csv = *contacts_to_csv(*contacts);
    const std::string xlsx = *contacts_to_xlsx(*contacts);

    struct Case {
        ConvertOptions options;
        TableOptions table_options;
    };
    // The mapping, the leaving out of repeats and the header settings concern tables only. Each
    // case must therefore give the same bytes as the defaults in the first one.
    const Case cases[] = {
        {{}, {}},
        {{ColumnMapping{}, true}, {false, 3}},
        {{ColumnMapping{{0, ColumnKind::note}}, false}, {true, 0}},
    };
    for (const Case& c : cases) {
        // The upper-case extension here, against the lower-case one below, checks that the case of
        // the name does not matter.
        auto as_csv = convert_with("people.VCF", vcard_input, c.options, c.table_options, true);
        ASSERT_TRUE(as_csv) << as_csv.error().message();
        EXPECT_EQ(as_csv->bytes, csv);
        EXPECT_EQ(as_csv->contact_count, 2u);
        auto as_xlsx = convert_with("people.vcf", vcard_input, c.options, c.table_options, false);
        ASSERT_TRUE(as_xlsx) << as_xlsx.error().message();
        EXPECT_EQ(as_xlsx->bytes, xlsx);
        EXPECT_EQ(as_xlsx->contact_count, 2u);
    }
}

TEST(Convert, DetectedInputConvertsAsTheNameAlone) {
    // "people.txt" and "people" do not name a vCard by their extension, yet must be accepted for
    // their content.
    for (const char* name : {"people.vcf", "people.txt", "people", "list.csv"}) {
        const std::string bytes = std::string_view(name) == "list.csv" ? csv_input : vcard_input;
        const auto detected = detect_input(name, bytes);
        ASSERT_TRUE(detected) << name;
        for (const bool to_csv : {false, true}) {
            const auto direct = convert_with(name, bytes, {}, {}, to_csv);
            // This overload takes the answer of detect_input, so a caller who has already detected
            // the format can hand it on. Both ways must agree in bytes and in count.
            const auto handed_on = convert(name, bytes, *detected, {}, {}, to_csv);
            ASSERT_TRUE(direct && handed_on) << name;
            EXPECT_EQ(handed_on->bytes, direct->bytes) << name;
            EXPECT_EQ(handed_on->contact_count, direct->contact_count) << name;
        }
    }
    EXPECT_EQ(convert_with("people.txt", vcard_input)->bytes, convert_with("people.vcf", vcard_input)->bytes);
}

TEST(Convert, TableBecomesVcardEvenWhenCsvIsAsked) {
    // to_csv chooses between the two table formats for vCard input. For a table it has no effect,
    // and both rounds expect vCards.
    for (const bool to_csv : {false, true}) {
        auto out = convert_with("people.csv", csv_input, {}, {}, to_csv);
        ASSERT_TRUE(out) << out.error().message();
        // Anna twice and Boris make 3, as repeats are kept by default. The last row has only a
        // comment in an unmapped column and gives no contact.
        EXPECT_EQ(out->contact_count, 3u);
        EXPECT_TRUE(out->bytes.starts_with("BEGIN:VCARD\r\n")) << out->bytes;
        auto back = parse_vcf(out->bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), 3u);
        // Parsing the output and writing it again must change nothing, so the written form is
        // stable.
        EXPECT_EQ(out->bytes, write_vcf(*back));
    }
}

TEST(Convert, LeavingOutRepeatsMatchesTheAnalysis) {
    const std::vector<Row> rows = table_rows("people.csv", csv_input);
    // table_rows hands back the rows alone, so the file is read once more for the guess, with the
    // same default options.
    const ColumnMapping guessed = read_table("people.csv", csv_input, {})->guessed_mapping;
    const auto report = analyze_mapping(rows, guessed);
    const auto duplicates = analyze_duplicates(rows, guessed);
    ASSERT_EQ(duplicates.exact_repeats, 1u);

    auto out = convert_with("people.csv", csv_input, {std::nullopt, true});
    ASSERT_TRUE(out) << out.error().message();
    // The count that the analysis announces must be the count that the conversion delivers. Here
    // one row repeats another, so the result is one contact fewer than were found.
    EXPECT_EQ(out->contact_count, report.contacts_found - duplicates.exact_repeats);

    // Without any repeat, leaving them out changes nothing, byte for byte.
    const std::string unique = "Name;Phone\r\nAnna;+49 30 1234567\r\nBoris;+7 912 345-67-89\r\n";
    EXPECT_EQ(convert_with("u.csv", unique, {std::nullopt, true})->bytes, convert_with("u.csv", unique)->bytes);
}

TEST(Convert, MappingSentOrGuessed) {
    // An absent mapping falls back to the guess; a sent one wins, even empty.
    EXPECT_EQ(convert_with("people.csv", csv_input)->contact_count, 3u);
    // ColumnMapping{} is a mapping that is present but empty, unlike std::nullopt. It maps no
    // column, so no contact comes out and the result is an error, not an empty file.
    EXPECT_EQ(convert_with("people.csv", csv_input, {ColumnMapping{}, false}).error(), CoreError::empty_result());
    // Only notes and organisations: no contact has content.
    const ColumnMapping notes{{3, ColumnKind::note}, {2, ColumnKind::organization}};
    EXPECT_EQ(convert_with("people.csv", csv_input, {notes, false}).error(), CoreError::empty_result());
    // Three rows have a phone, the two equal ones included, as repeats are not left out here. A
    // phone without a name is enough for a contact.
    const ColumnMapping phones_only{{1, ColumnKind::phone}};
    auto out = convert_with("people.csv", csv_input, {phones_only, false});
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(out->contact_count, 3u);
}

TEST(Convert, EmptyResults) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        TableOptions table_options;
    };
    // Each way of ending up without contacts must give the same error. The header-only file is
    // tried both with the default settings and with the header set explicitly. In the last case
    // the names are empty and only the comments are filled.
    const Case cases[] = {
        {"header row only", "h.csv", "Name;Phone\r\n", {}},
        {"header row only, taken as header", "h.csv", "Name;Phone\r\n", {true, 0}},
        {"vCard without a card", "none.vcf", "just text\r\n", {}},
        {"vCard of cards without content", "org.vcf", "BEGIN:VCARD\r\nORG:Acme\r\nNOTE:x\r\nEND:VCARD\r\n", {}},
        {"rows without content", "org.csv", "Name;Comment\r\n;a\r\n;b\r\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert_with(c.name, c.bytes, {}, c.table_options).error(), CoreError::empty_result()) << c.what;

    // Read without a header row, the one row of the file is a data row.
    auto out = convert_with("one.csv", "Anna Schmidt;+49 30 1234567\r\n",
                            {ColumnMapping{{0, ColumnKind::full_name}, {1, ColumnKind::phone}}, false}, {false, 0});
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(out->contact_count, 1u);
}

TEST(Convert, FailuresOfEveryStepComeBackUnchanged) {
    EXPECT_EQ(convert_with("notes.txt", "x").error(), CoreError::unsupported_format("txt"));
    // "NOTE:" and 10001 letters make a line of 10006 characters. The error carries the limit of
    // 10000, not the length found.
    EXPECT_EQ(convert_with("long.vcf", "BEGIN:VCARD\r\nNOTE:" + std::string(10001, 'x') + "\r\nEND:VCARD\r\n").error(),
              CoreError::vcf_line_too_long(10000));
    // A wider table than the export takes.
    std::string wide = "BEGIN:VCARD\r\nFN:W\r\n";
    // Each address has a short line of its own, so no line limit is met and the failure comes from
    // the export step.
    for (int i = 0; i < 260; ++i) wide += "EMAIL:w" + std::to_string(i) + "@example.com\r\n";
    wide += "END:VCARD\r\n";
    // Only the kind of error is compared, not its message.
    EXPECT_EQ(convert_with("wide.vcf", wide, {}, {}, true).error().kind(), ErrorKind::InvalidInput);
}

TEST(Convert, InPiecesAsWholeAndNothingHandedOnForAFailure) {
    std::string many = "Name;Phone;Note\r\n";
    // 3000 rows make the output long enough to be handed on in several pieces. The note holds a
    // comma, while the fields are separated by semicolons.
    for (int i = 0; i < 3000; ++i)
        many += "Person " + std::to_string(i) + ";+7 900 " + std::to_string(1000000 + i) + ";a note, with commas\r\n";
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        ConvertOptions options;
        bool to_csv;
    };
    // The first five cases succeed and the last three fail with an empty result, so both branches
    // of the loop below are taken.
    const Case cases[] = {
        {"table", "people.csv", csv_input, {}, false},
        {"table, repeats left out", "people.csv", csv_input, {std::nullopt, true}, false},
        {"table of many pieces", "many.csv", many, {}, false},
        {"vCard to CSV", "people.vcf", vcard_input, {}, true},
        {"vCard to XLSX", "people.vcf", vcard_input, {}, false},
        {"header row only", "h.csv", "Name;Phone\r\n", {}, false},
        {"mapping without content", "people.csv", csv_input, {ColumnMapping{}, false}, false},
        {"vCard without a card", "none.vcf", "just text\r\n", {}, true},
    };
    for (const Case& c : cases) {
        const auto detected = detect_input(c.name, c.bytes);
        ASSERT_TRUE(detected) << c.what;
        const auto whole = convert(c.name, c.bytes, *detected, c.options, {}, c.to_csv);
        std::vector<std::string> pieces;
        // The callback gets a view, which does not own its bytes, so each piece is copied before
        // the call returns.
        const auto count = convert(c.name, c.bytes, *detected, c.options, {}, c.to_csv,
                                   [&](std::string_view piece) { pieces.emplace_back(piece); });
        // Both overloads must succeed or fail together. The ASSERT also guards the lines below,
        // which read the value or the error of both.
        ASSERT_EQ(count.has_value(), whole.has_value()) << c.what;
        if (!whole) {
            EXPECT_EQ(count.error(), whole.error()) << c.what;
            // A failure must be known before the first piece is handed on, so a receiver never
            // holds the start of a file that cannot be finished.
            EXPECT_TRUE(pieces.empty()) << c.what;
            continue;
        }
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        EXPECT_EQ(joined, whole->bytes) << c.what;
        EXPECT_EQ(*count, whole->contact_count) << c.what;
        // Checks the test itself: if all the output came in one piece, joining the pieces would
        // say nothing about the places where they meet.
        if (std::string_view(c.what) == "table of many pieces") {
            EXPECT_GT(pieces.size(), 2u);
        }
    }
}

TEST(Convert, TenThousandCardsAndOneMore) {
    std::string cards;
    // Every card has its own name and number, from 1000000 to 1009999, so none of them repeats
    // another.
    for (int i = 0; i < 10000; ++i) cards += card("P" + std::to_string(i), "+1 555 " + std::to_string(1000000 + i));
    auto out = convert_with("many.vcf", cards, {}, {}, true);
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(out->contact_count, 10000u);
    cards += card("One more", "+1 555 0000000");
    // The limit is inclusive: 10000 contacts pass and the next one fails the whole conversion,
    // with no shortened result. The error names the limit, not the 10001 cards given.
    EXPECT_EQ(convert_with("many.vcf", cards, {}, {}, true).error(), CoreError::too_many_contacts(10000));
}

TEST(Convert, ExportedTablesReadBackToTheSameContacts) {
    // The cards hold what a table could easily lose: an extension inside a tel URI, several phones
    // and addresses for one contact, a semicolon in the organisation, a line break and quotes in
    // the note, a name outside ASCII, and contacts with most fields empty.
    const std::string cards =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Schmidt;Anna;;;\r\nFN:Anna Schmidt\r\n"
        "TEL;VALUE=uri;TYPE=voice:tel:+49301234567;ext=12\r\nTEL:+49 30 7654321\r\nTEL:+49 170 1112223\r\n"
        "EMAIL:anna@example.com\r\nEMAIL:a.schmidt@example.org\r\nORG:Acme\\; Sons\r\n"
        "NOTE:first line\\nsecond \"quoted\"\\; line\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李小龍\r\nTEL:+852 2123 4567\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Boris\r\nEMAIL:boris@example.com\r\nEND:VCARD\r\n";
    const auto contacts = parse_vcf(cards);
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->size(), 3u);
    // The layout gives the column titles that the export is expected to write, so the test need
    // not repeat them.
    const auto layout = contact_table_layout(*contacts);
    ASSERT_TRUE(layout);

    for (const bool to_csv : {true, false}) {
        const char* name = to_csv ? "back.csv" : "back.xlsx";
        auto exported = convert_with("cards.vcf", cards, {}, {}, to_csv);
        ASSERT_TRUE(exported) << exported.error().message();

        // Every column is guessed back to the field it was written from.
        auto table = read_table(name, exported->bytes, {});
        ASSERT_TRUE(table) << name << ": " << table.error().message();
        EXPECT_TRUE(table->has_header) << name;
        // The header row stays in rows as the first one even when it is recognised as a header.
        ASSERT_EQ(table->rows.front(), Row(layout->headers)) << name;
        ColumnMapping expected;
        for (std::size_t j = 0; j < layout->headers.size(); ++j) {
            const std::string_view title = layout->headers[j];
            // A numbered title is cut at its first space, so "Phone 2" would give "Phone". Without
            // a space, find gives npos and substr keeps the whole title. The name columns are
            // compared by full title, as their stems are only "First", "Last" and "Full".
            const std::string_view stem = title.substr(0, title.find(' '));
            // Any title not listed is expected to be a note, so a new kind of column in the export
            // needs a line of its own here.
            expected[j] = title == "First Name"     ? ColumnKind::first_name
                          : title == "Last Name"    ? ColumnKind::last_name
                          : title == "Full Name"    ? ColumnKind::full_name
                          : stem == "Phone"         ? ColumnKind::phone
                          : stem == "Extension"     ? ColumnKind::extension
                          : stem == "Email"         ? ColumnKind::email
                          : title == "Organization" ? ColumnKind::organization
                                                    : ColumnKind::note;
        }
        EXPECT_EQ(table->guessed_mapping, expected) << name;

        // No mapping is sent, so this conversion depends on the guess checked above.
        auto back = convert_with(name, exported->bytes);
        ASSERT_TRUE(back) << name << ": " << back.error().message();
        EXPECT_EQ(back->contact_count, 3u) << name;
        // The comparison is with the parsed contacts written out again, not with the text of
        // cards, which spells some values differently, such as the phone given as a URI.
        EXPECT_EQ(back->bytes, write_vcf(*contacts)) << name;
    }
}

TEST(Convert, TemplateReadsBackAsOneContact) {
    const auto bytes = template_xlsx();
    ASSERT_TRUE(bytes);
    auto table = read_table("template.xlsx", *bytes, {});
    ASSERT_TRUE(table) << table.error().message();
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(table->guessed_mapping, (ColumnMapping{{0, ColumnKind::full_name},
                                                     {1, ColumnKind::phone},
                                                     {2, ColumnKind::email},
                                                     {3, ColumnKind::organization},
                                                     {4, ColumnKind::note}}));
    auto out = convert_with("template.xlsx", *bytes);
    ASSERT_TRUE(out) << out.error().message();
    // The template carries one sample contact besides its header row, and a file returned
    // unchanged converts to just that contact.
    EXPECT_EQ(out->contact_count, 1u);
    EXPECT_NE(out->bytes.find("FN:John Smith\r\n"), std::string::npos) << out->bytes;
}
