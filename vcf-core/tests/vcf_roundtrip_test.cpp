// What the writer writes, the reader and an independent reader read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vcf_core/text.hpp"
#include "vcf_core/vcf.hpp"

// Contacts are spelled with designated initializers; unnamed fields stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace vcf_core;

namespace {

std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.append(unit);
    return out;
}

// A long note from pieces that stress folding and escaping: Cyrillic,
// blanks, no-break and ideographic spaces, tabs, escapes, line feeds.
std::string stress_note(std::uint32_t seed, std::size_t pieces) {
    static constexpr std::string_view units[] = {"ж",  " ",  "\xC2\xA0", "\xE3\x80\x80", "\t", ",", ";",
                                                 "\\", "\n", "x",        "  ",           "😀", "ab"};
    // The note starts and ends with a letter because the reader trims white space at both ends; a
    // blank drawn first or last would otherwise be lost and the round trip would fail.
    std::string note = "n";
    for (std::size_t i = 0; i < pieces; ++i) {
        // The same seed and count always give the same note, so the writer's input and the
        // expected contact match from run to run.
        seed = seed * 1103515245 + 12345;
        note.append(units[(seed >> 16) % std::size(units)]);
    }
    return note + "e";
}

// Contacts as the conversion builds them: names finalized, numbers
// normalized, no ';' in names or organization (the reader splits N at
// every ';' and turns ';' in ORG into a space).
std::vector<Contact> sample_contacts() {
    // The long name is chosen to fit: "Long " and 250 letters make 255 characters, the most the
    // reader keeps of a name. One letter more would come back cut.
    std::vector<Contact> contacts = {
        {.first_name = "Ivan",
         .last_name = "Orlov",
         .full_name = "Ivan Orlov",
         .phone = "+7 999 123-45-67",
         .email = "ivan@orlov.example",
         .organization = "Orlov, Petrov & Co",
         .note = "line 1\nline 2, \\ done"},
        {.first_name = "Анна",
         .last_name = "Петрова-Водкина",
         .full_name = "Dr Анна Петрова-Водкина",
         .phone = "+7(912)345-67-89",
         .extension = "123",
         .phones = {{"8 800 555-35-35", ""}, {"+1-555-0100", "77"}},
         .emails = {"anna@work.example", "a,b@x.example"},
         .email = "anna@home.example"},
        {.first_name = "Li", .full_name = "Li", .email = "li@x.example"},
        {.phone = "+44 20 7946 0958"},
        {.first_name = "Long",
         .last_name = repeat("Ж", 250),
         .full_name = "Long " + repeat("Ж", 250),
         .note = stress_note(1, 2500)},
    };
    // Seeds 2 to 39 give 38 notes of 114 to 1,483 pieces, so folds fall at many different places
    // among blanks, escapes and multi-byte characters.
    for (std::uint32_t seed = 2; seed < 40; ++seed)
        contacts.push_back({.first_name = "N", .full_name = "N", .note = stress_note(seed, 40 + seed * 37)});
    return contacts;
}

// Returns what the command prints to its standard output. If the pipe cannot be opened the result
// is empty, which the caller sees as a mismatch.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Tabs and line feeds separate fields and contacts in the printed form, so those inside a value
// are spelled out. Doubling the backslash keeps a written "\n" distinct from a real line feed.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The line vobject_read.py prints for a contact.
std::string reader_line(const Contact& c) {
    std::string tels;
    // Adds one number to the "|" list. A number with an extension appears as a tel URI without
    // blanks: "+1-555-0100" with "77" gives "tel:+1-555-0100;ext=77". Without an extension it
    // keeps its blanks.
    auto add_tel = [&](const std::string& number, const std::string& extension) {
        if (number.empty()) return;
        if (!tels.empty()) tels += '|';
        if (extension.empty()) {
            tels += escaped(number);
            return;
        }
        std::string compact;
        for (const char ch : number)
            if (ch != ' ') compact += ch;
        tels += "tel:" + compact + ";ext=" + extension;
    };
    add_tel(c.phone, c.extension);
    for (const Phone& p : c.phones) add_tel(p.number, p.extension);
    std::string emails = escaped(c.email);
    for (const std::string& e : c.emails) emails += "|" + escaped(e);
    // A contact without either name part is expected with an empty third field, not with whatever
    // display_name would return.
    const bool named = !c.first_name.empty() || !c.last_name.empty();
    return escaped(c.last_name) + "\t" + escaped(c.first_name) + "\t" + (named ? escaped(display_name(c)) : "") + "\t" +
           tels + "\t" + emails;
}

}  // namespace

TEST(VcfRoundTrip, ReaderGetsBackWhatTheWriterWrote) {
    std::vector<Contact> contacts = sample_contacts();
    const auto back = parse_vcf(write_vcf(contacts));
    ASSERT_TRUE(back.has_value());
    // The form with an extension is written without blanks.
    contacts[1].phone = "+7(912)345-67-89";
    contacts[1].phones[1].number = "+1-555-0100";
    // Checked first because the loop indexes both lists by the same position.
    ASSERT_EQ(back->size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) EXPECT_EQ((*back)[i], contacts[i]) << "contact " << i;
}

TEST(VcfRoundTrip, VobjectReadsTheSameNamesPhonesAndEmails) {
    // A non-zero exit status means Python or the module is unavailable, and the test is then
    // skipped rather than failed.
    if (std::system("/usr/bin/python3 -c 'import vobject' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-vobject is not installed";
    std::vector<Contact> contacts = sample_contacts();
    const std::filesystem::path file = std::filesystem::path(ZELVO_BUILD_DIR) / "vcf_roundtrip_test.vcf";
    {
        // Binary mode leaves the line breaks as written. The enclosing block closes the stream, so
        // the whole file is on disk before the other program opens it.
        std::ofstream out(file, std::ios::binary);
        out << write_vcf(contacts);
    }
    // Error output is merged in, so a Python traceback appears in the failed comparison. The
    // quotes keep a path with blanks in one piece.
    const std::string lines = run("/usr/bin/python3 " + std::string(ZELVO_TEST_DIR) + "/vobject_read.py '" +
                                  file.string() + "' 2>&1");
    std::string expected;
    for (const Contact& c : contacts) expected += reader_line(c) + "\n";
    EXPECT_EQ(lines, expected);
    // Reached even when the comparison fails, because EXPECT does not end the test.
    std::filesystem::remove(file);
}
