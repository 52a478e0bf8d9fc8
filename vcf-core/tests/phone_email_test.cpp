/*
 * Pins down how raw phone and e-mail text is cleaned, refused and stored in a Contact. add_phone
 * and add_email fill the primary field first and append later accepted values to phones or emails,
 * so a case about the primary field starts from a fresh Contact. Most tests walk a table of
 * literal inputs and results. Others build their input: random texts compare find_phone_extension
 * with search_extension_pattern, long texts put a time limit on it, and characters inserted into
 * addresses probe the white-space check.
 */
#include "vcf_core/phone_email.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "model/patterns.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;

namespace {

// phone and extension are the arguments of one add_phone call; the rest is what the contact must
// hold afterwards. Where stored is false both expected texts are empty, since a refused phone must
// not leave its extension behind: "mobile" with "1" stores neither.
struct PhoneCase {
    std::string phone;
    std::string extension;
    bool stored;
    std::string number;
    std::string want_extension;
};

}  // namespace

TEST(AddPhone, CleansSplitsAndDrops) {
    // An extension in the phone text wins over the separate argument: "доб. 123" beats "999". The
    // argument counts only when the text has none, so "12345;67" with "8" loses its ';' tail and
    // takes 8. Exponent forms such as "7.9E+10" are refused whole, and "#12" or "x5" leave no
    // number once the extension is taken out.
    const PhoneCase cases[] = {
        {"+7 (912) 345-67-89 доб. 123", "999", true, "+7 (912) 345-67-89", "123"},
        {"+7 (912) 345-67-89 добавочный 4", "", true, "+7 (912) 345-67-89", "4"},
        {"+7 912 ДОБ 4", "", true, "+7 912", "4"},
        {"+1-555-0100;ext=77", "", true, "+1-555-0100", "77"},
        {"555-0100 EXT: 5", "", true, "555-0100", "5"},
        {"555-0100 Extension=5", "", true, "555-0100", "5"},
        {"555-0100 #5", "", true, "555-0100", "5"},
        {"555-0100 # 5  ", "", true, "555-0100", "5"},
        {"555-0100 Durchwahl 5", "", true, "555-0100", "5"},
        {"555-0100 DURCHWAHL 5", "", true, "555-0100", "5"},
        {"555-0100 X5", "", true, "555-0100", "5"},
        {"555-0100 anexo. 5", "", true, "555-0100", "5"},
        {"555-0100 X5", "", true, "555-0100", "5"},
        {"+7 912 345 67 89", "ext 12", true, "+7 912 345 67 89", "12"},
        {"+7 912 345 67 89", "none", true, "+7 912 345 67 89", ""},
        {"12345;67", "8", true, "12345", "8"},
        {"555-0100 ext 5; mobile", "", true, "555-0100", "5"},
        {"tel:+79123456789;ext=12", "", true, "+79123456789", "12"},
        {"7,91235E+10", "", false, "", ""},
        {"7.9E+10", "3", false, "", ""},
        {"7e5", "", false, "", ""},
        {"Fax 123", "", false, "", ""},
        {"Tel.: +7 912 345-67-89", "", true, "+7 912 345-67-89", ""},
        {"+7 912 345-67-89 (mobile)", "", true, "+7 912 345-67-89 ()", ""},
        {"8.912.345.67.89", "", true, "89123456789", ""},
        {"+7\xC2\xA0"
         "912\t345  67\xE3\x80\x80"
         "89",
         "", true, "+7 912 345 67 89", ""},
        {"доб. 123", "", false, "", ""},
        {"#12", "", false, "", ""},
        {"x5", "", false, "", ""},
        {"mobile", "1", false, "", ""},
        {"", "1", false, "", ""},
        {" \xC2\xA0\t", "", false, "", ""},
        // The digits of the extension are ASCII only; a trailing line feed
        // after ';' stops '.', so no extension is found there.
        {"555-0100 x\xD9\xA3", "", true, "555-0100", ""},
        {"555-0100 x5;a\nb", "", true, "555-0100 5", ""},
        // A line feed before the extension is ordinary white space.
        {"555-0100\nx5", "", true, "555-0100", "5"},
        {"555-0100 x 5 \n", "", true, "555-0100", "5"},
        {"555-0100 x\xC2\x85"
         "5",
         "", true, "555-0100", "5"},
        {"555-0100 x\xE1\xA0\x8E"
         "5",
         "", true, "555-0100 5", ""},  // U+180E is no white space
        // The introducer's first letter early, late or last in the text.
        {"5550100x5", "", true, "5550100", "5"},
        {"55501001#5", "", true, "55501001", "5"},
        {"+1 234 567 890 Durchwahl 12", "", true, "+1 234 567 890", "12"},
        {"+1 234 567 890 12 345 6789 x 12", "", true, "+1 234 567 890 12 345 6789", "12"},
        {"+1 234 567 890 12 345 6789 \xD0\x94\xD0\xBE\xD0\xB1 3", "", true, "+1 234 567 890 12 345 6789", "3"},
        {"+1 234 567 890 12 345 6789", "", true, "+1 234 567 890 12 345 6789", ""},
        // White space before a cut extension or ';' goes with it, ASCII or not.
        {"+1 234 567 8901 x5", "", true, "+1 234 567 8901", "5"},
        {"+7 912\xC2\xA0x5", "", true, "+7 912", "5"},
        {"555-0100 \xE3\x80\x80;x", "", true, "555-0100", ""},
        {"555-0100\t\t;ext=5 ", "", true, "555-0100", "5"},
    };
    for (const PhoneCase& c : cases) {
        Contact contact;
        add_phone(contact, c.phone, c.extension);
        EXPECT_EQ(!contact.phone.empty(), c.stored) << c.phone;
        EXPECT_EQ(contact.phone, c.number) << c.phone;
        EXPECT_EQ(contact.extension, c.want_extension) << c.phone;
        EXPECT_TRUE(contact.phones.empty()) << c.phone;

        // Filed as a further phone the same, or not at all.
        Contact further;
        // With the primary field taken, the next accepted number goes to phones. The placeholder
        // has no extension, so the last check below shows that the new one stayed with its own
        // number.
        further.phone = "1";
        add_phone(further, c.phone, c.extension);
        const std::vector<Phone> want = c.stored ? std::vector<Phone>{{c.number, c.want_extension}}
                                                 : std::vector<Phone>{};
        EXPECT_EQ(further.phones, want) << c.phone;
        EXPECT_EQ(further.extension, "") << c.phone;
    }
}

TEST(AddPhone, FirstIsPrimaryAndRepeatsAreKept) {
    Contact contact;
    // A text without a number must not use up the primary field; the next call gets it.
    add_phone(contact, "abc", "");
    add_phone(contact, "555 0100", "1");
    add_phone(contact, "555 0100", "1");
    add_phone(contact, "+7 912 345-67-89 x2", "9");
    EXPECT_EQ(contact.phone, "555 0100");
    EXPECT_EQ(contact.extension, "1");
    // The second "555 0100" equals the primary phone in number and extension and is listed all the
    // same.
    const std::vector<Phone> want = {{"555 0100", "1"}, {"+7 912 345-67-89", "2"}};
    EXPECT_EQ(contact.phones, want);
}

TEST(AddPhone, SafeUnderConcurrentFirstUse) {
    std::vector<std::thread> threads;
    // Sized before the first thread starts and never resized, so the references held by the
    // threads stay valid. Each thread writes only to its own element; whatever they share lies
    // inside add_phone.
    std::vector<Contact> contacts(8);
    for (Contact& c : contacts)
        threads.emplace_back([&c] {
            for (int i = 0; i < 200; ++i) add_phone(c, "+7 912 345-67-89 доб. 12", "");
        });
    // Reading the contacts before the threads are joined would be a data race.
    for (std::thread& t : threads) t.join();
    for (const Contact& c : contacts) {
        EXPECT_EQ(c.phone, "+7 912 345-67-89");
        EXPECT_EQ(c.extension, "12");
        // Of 200 equal calls the first fills the primary field and the other 199 are appended.
        EXPECT_EQ(c.phones.size(), 199u);
    }
}

TEST(PhoneExtension, MendedSearchFindsThePlainMatch) {
    // Random short texts, where the plain search is quick, must give the
    // same match with and without the mends against backtracking.
    const std::string_view pieces[] = {"x",          "1",       "23", ";",        ":",
                                       "=",          "a",       "#",  ".",        "ext",
                                       "доб",        "-",       "Э",  ";ext=",    "\xE1\xB2\x81",
                                       " ",          "\n",      "\t", "\xC2\xA0", "\xE3\x80\x80",
                                       "          ", " \n  \n "};
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    int matches = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int tokens = 1 + static_cast<int>(random() % 14);
        for (int t = 0; t < tokens; ++t) text.append(pieces[random() % std::size(pieces)]);
        const auto plain = search_extension_pattern(text);
        const auto mended = find_phone_extension(text);
        ASSERT_EQ(plain.has_value(), mended.has_value()) << text;
        if (!plain) continue;
        ++matches;
        EXPECT_EQ(plain->start, mended->start) << text;
        // Equal pointers mean that both searches picked the same place in text; the characters
        // alone would not tell the two digits of "x1x1" apart.
        EXPECT_EQ(plain->digits.data(), mended->digits.data()) << text;
        EXPECT_EQ(plain->digits, mended->digits) << text;
    }
    // Rounds without a match prove little, so more than 1,000 of the 20,000 must have one.
    EXPECT_GT(matches, 1000);
}

TEST(PhoneExtension, CraftedTextsStayFast) {
    auto repeat = [](std::string_view piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.append(piece);
        return out;
    };
    struct Case {
        std::string text;
        std::optional<std::string> digits;
    };
    // Each text is about 5,000 characters long and makes attempts fail late or over and over. In
    // the third, only the line feed follows the last "ext=1" and counts as trailing white space,
    // so that one matches; in the second, the ';' before the line feed prevents it.
    const Case cases[] = {
        {"x" + std::string(4990, ' ') + "a x12", "12"},  // blanks re-scanned before a failure
        {repeat("x1;", 1660) + "\n", std::nullopt},      // every ";" tail scans to the line feed
        {repeat(";ext=1", 830) + "\n", "1"},
        {repeat("x1 \n", 1250) + "a", std::nullopt},
    };
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 50; ++round)
        for (const Case& c : cases) {
            const auto found = find_phone_extension(c.text);
            ASSERT_EQ(found.has_value(), c.digits.has_value()) << round;
            if (found) {
                ASSERT_EQ(found->digits, *c.digits);
            }
        }
    // The limit covers 200 searches, 50 rounds over four texts, which leaves about 5 milliseconds
    // for each.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(SciNotation, FindsExponentsAnywhere) {
    struct Case {
        std::string text;
        bool found;
    };
    // An exponent needs a digit on both sides: "1e" and "1e+" lack the one after, "e5" the one
    // before. The sign and the decimal point are optional.
    const Case cases[] = {
        {"7,91235E+10", true},
        {"7.9e-3", true},
        {"12E3", true},
        {"tel 1.e5 x", true},
        {"\xD9\xA3"
         "e5",
         true},  // any Unicode decimal digit
        {"1e", false},
        {"1e+", false},
        {"e5", false},
        {"+7 912 345", false},
    };
    for (const Case& c : cases) EXPECT_EQ(has_sci_notation(c.text), c.found) << c.text;
}

TEST(NormalizePhoneText, KeepsPhoneCharactersTrimmed) {
    // The letters, dot and colon of "Tel.:" go, and the blank left in front is trimmed like the
    // one at the end.
    EXPECT_EQ(normalize_phone_text("Tel.: +7 (912) 345-67-89 "), "+7 (912) 345-67-89");
    EXPECT_EQ(normalize_phone_text("abc"), "");
}

TEST(ValidateEmail, AcceptsPlausibleAddressesOnly) {
    struct Case {
        std::string text;
        std::optional<std::string> want;
    };
    // This tests plausibility, not the full address grammar. The part before '@' may hold
    // brackets, commas and outer dots; the host needs a dot, and none may stand first, last or
    // next to another. White space is accepted only around the address, where it is trimmed.
    const Case cases[] = {
        {" Ann@Host.example\t", "Ann@Host.example"},
        {"<ann@host.example>", "<ann@host.example>"},
        {"an,n@host.example", "an,n@host.example"},
        {".a.@host.longtoplevel", ".a.@host.longtoplevel"},
        {"анна@почта.рф", "анна@почта.рф"},
        {"ann@hostexample", std::nullopt},
        {"ann@host.example.", std::nullopt},
        {"ann@.host.example", std::nullopt},
        {"ann@host..example", std::nullopt},
        {"ann@@host.example", std::nullopt},
        {"a@b@host.example", std::nullopt},
        {"an n@host.example", std::nullopt},
        {"ann@host\xC2\xA0.example", std::nullopt},
        {"@host.example", std::nullopt},
        {"ann@", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate_email(c.text), c.want) << c.text;
        EXPECT_EQ(valid_email_view(c.text), c.want) << c.text;
    }
}

// The white-space scan passes over bytes that start no White_Space
// character: every character, in either part, must still be told apart.
TEST(ValidateEmail, RefusesEveryWhiteSpaceCharacterInEitherPart) {
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string c;
        utf8::append(c, cp);
        // A second '@' is refused for a reason of its own, so it is the one exception beside white
        // space.
        const bool valid = !is_white_space(cp) && cp != '@';
        // The character sits between letters, so trimming cannot remove it and even '.' leaves no
        // empty host label: "ho.st.example" is valid.
        ASSERT_EQ(validate_email("a" + c + "b@host.example").has_value(), valid) << static_cast<std::uint32_t>(cp);
        ASSERT_EQ(validate_email("ab@ho" + c + "st.example").has_value(), valid) << static_cast<std::uint32_t>(cp);
    }
}

// Eight bytes are passed over at a time: white space is found at every
// position of a longer address, in a word, across two or in the tail; bytes
// that only look like its start are no white space.
TEST(ValidateEmail, FindsWhiteSpaceAtEveryPosition) {
    // 37 bytes: four words of eight and a tail of five, before a character is inserted.
    const std::string address = "first.last.name@mail.host.example.org";
    std::vector<char32_t> chars;
    // U+3000 is the highest White_Space character, so this range finds them all.
    for (char32_t cp = 1; cp <= 0x3000; ++cp)
        if (is_white_space(cp)) chars.push_back(cp);
    // Near misses: U+00A1 shares its first byte with U+00A0, and U+1681, U+200B and U+3001
    // directly follow a white-space character.
    for (const char32_t other : {0x21u, 0xA1u, 0x800u, 0x180Eu, 0x1681u, 0x200Bu, 0x3001u}) chars.push_back(other);
    for (const char32_t cp : chars) {
        std::string c;
        utf8::append(c, cp);
        // Both ends are left out, since white space there would be trimmed and the address
        // accepted.
        for (std::size_t at = 1; at < address.size(); ++at) {
            const std::string text = address.substr(0, at) + c + address.substr(at);
            ASSERT_EQ(valid_email_view(text).has_value(), !is_white_space(cp))
                << static_cast<std::uint32_t>(cp) << " at " << at;
        }
    }
}

TEST(AddEmail, StripsMailtoOnceAndFilesInOrder) {
    struct Case {
        std::string text;
        std::string stored;
    };
    // Outer white space, one "mailto:" in any letter case and the white space after it are
    // removed. In the fourth case the second prefix stays in the part before '@', where ':' is
    // accepted.
    const Case cases[] = {
        {"MailTo:Ann@Host.example", "Ann@Host.example"},
        {"mailto: ann@host.example", "ann@host.example"},
        {"  MAILTO:ann@host.example  ", "ann@host.example"},
        {"mailto:mailto:ann@host.example", "mailto:ann@host.example"},  // one prefix goes
        {"маilto:ann@host.example", "маilto:ann@host.example"},         // Cyrillic look-alikes stay
        {"mailto:", ""},
        {" \t ", ""},
        {"not an address", ""},
    };
    for (const Case& c : cases) {
        Contact contact;
        add_email(contact, c.text);
        EXPECT_EQ(contact.email, c.stored) << c.text;
    }

    Contact contact;
    add_email(contact, "bad");
    add_email(contact, "a@x.example");
    // Equal to the primary address, yet appended to emails.
    add_email(contact, "a@x.example");
    add_email(contact, "b@x.example");
    EXPECT_EQ(contact.email, "a@x.example");
    EXPECT_EQ(contact.emails, (std::vector<std::string>{"a@x.example", "b@x.example"}));
}

TEST(ChannelTests, PrimaryAndExtraEmails) {
    EXPECT_TRUE(has_valid_primary_email("a@x.example"));
    EXPECT_FALSE(has_valid_primary_email(""));
    EXPECT_FALSE(has_valid_primary_email("a@x"));
    EXPECT_FALSE(has_valid_extra_email({}));
    // Having entries is not enough: at least one must be valid, even if it comes last as in the
    // next list.
    EXPECT_FALSE(has_valid_extra_email({"", "bad"}));
    EXPECT_TRUE(has_valid_extra_email({"", "bad", "b@x.example"}));
}
