/*
 * Pins which ColumnKind guess_column gives for a header text, or that it gives none. Each test is
 * a table of headers with their expected kinds, passed to check, which compares every entry and
 * prints the header that differs. The tables cover several languages, address book exports and the
 * titles this library writes itself. Many entries hold two telling words and so fix which one
 * wins; a new keyword or a new order of matching has to keep them all.
 */
#include "vcf_core/guess_column.hpp"

#include <gtest/gtest.h>

#include <span>

using namespace vcf_core;

namespace {

struct Case {
    const char* header;
    std::optional<ColumnKind> kind;
};

using K = ColumnKind;
// Converts to an empty optional in Case, so it marks headers that must stay unmapped.
constexpr std::nullopt_t none = std::nullopt;

// Takes arrays of different lengths through span. EXPECT lets the loop go on, so one run shows
// every header that differs.
void check(std::span<const Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(guess_column(c.header), c.kind) << c.header;
}

}  // namespace

// Letter case does not matter. Longer titles need care: "Имя и фамилия" is a full name but
// "Фамилия Имя" a first name, and "Полное имя" loses its full-name meaning once "контакта"
// follows. "Тип" cancels the phone in "Телефон 1 - Тип".
TEST(GuessColumn, Russian) {
    const Case cases[] = {
        {"Имя", K::first_name},
        {"ФАМИЛИЯ", K::last_name},
        {"ФИО", K::full_name},
        {"Телефон", K::phone},
        {"Мобильный телефон", K::phone},
        {"Эл. почта", K::email},
        {"Организация", K::organization},
        {"Компания", K::organization},
        {"Комментарий", K::note},
        {"Заметки", K::note},
        {"Доб.", K::extension},
        {"Добавочный номер", K::extension},
        {"Полное имя", K::full_name},
        {"Имя и фамилия", K::full_name},
        {"Фамилия Имя", K::first_name},
        {"Полное имя контакта", K::first_name},
        {"Номер", K::phone},
        {"Тип", none},
        {"Телефон 1 - Тип", none},
        {"Адрес", none},
    };
    check(cases);
}

// "Ext" counts as a word of its own, so "Extra" and "Next of kin" give none, while "mail" is found
// inside "gmail" and "Mailbox". Where words compete, extension wins over phone, e-mail over phone,
// and company over name.
TEST(GuessColumn, EnglishGermanSpanish) {
    const Case cases[] = {
        {"Vorname", K::first_name},
        {"Nachname", K::last_name},
        {"Vollständiger Name", K::full_name},
        {"Handy", K::phone},
        {"Firma", K::organization},
        {"Notiz", K::note},
        {"Durchwahl", K::extension},
        {"Telefon Durchwahl", K::extension},
        {"Kommentar", K::note},
        {"Nombre", K::first_name},
        {"Nombre del contacto", none},
        {"Apellidos", K::last_name},
        {"Nombre completo", K::full_name},
        {"Empresa", K::organization},
        {"Anexo", K::extension},
        {"Teléfono móvil", K::phone},
        {"TELÉFONO", K::phone},
        {"Correo electrónico", K::email},
        {"Given Name", K::first_name},
        {"Family Name", K::last_name},
        {"Given Name Yomi", K::full_name},
        {"Surname", K::last_name},
        {"  NAME  ", K::full_name},
        {"Ext", K::extension},
        {"Extra", none},
        {"Next of kin", none},
        {"Phone Extension", K::extension},
        {"Phone or e-mail", K::email},
        {"Mailbox", K::email},
        {"gmail", K::email},
        {"Display Name", K::full_name},
        {"Nickname", K::full_name},
        {"Name Prefix", K::full_name},
        {"Mobile", K::phone},
        {"Company Name", K::organization},
        {"", none},
        {" \t\xC2\xA0", none},
        {"City", none},
    };
    check(cases);
}

// "Type" and "Label" turn a phone or e-mail header into none, but "Title" leaves an organization
// as it is. "File As Name" gives none although "Name" alone gives a full name.
TEST(GuessColumn, AddressBookExports) {
    const Case cases[] = {
        {"E-mail 1 - Value", K::email},
        {"E-mail 1 - Type", none},
        {"Phone 1 - Value", K::phone},
        {"Phone 1 - Type", none},
        {"Mobile 1 - Value", K::phone},
        {"Phone 1 - Label", none},
        {"Organization 1 - Name", K::organization},
        {"Organization 1 - Title", K::organization},
        {"Organization Name", K::organization},
        {"File As", none},
        {"File As Name", none},
        {"Notes", K::note},
    };
    check(cases);
}

// Every title the contact table export and the template write reads back
// as the field it was written from.
TEST(GuessColumn, ExportAndTemplateTitlesReadBack) {
    // The number after a title has no effect on the kind, whether it is 2, 17 or 249.
    const Case cases[] = {
        {"First Name", K::first_name},
        {"Last Name", K::last_name},
        {"Full Name", K::full_name},
        {"Phone", K::phone},
        {"Email", K::email},
        {"Organization", K::organization},
        {"Note", K::note},
        {"Extension", K::extension},
        {"Phone 2", K::phone},
        {"Extension 2", K::extension},
        {"Phone 17", K::phone},
        {"Extension 17", K::extension},
        {"Email 2", K::email},
        {"Email 249", K::email},
        {"Name", K::full_name},
    };
    check(cases);
}
