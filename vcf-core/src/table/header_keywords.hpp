// The header keyword rules, tried in this order; the first whose test holds
// decides. Keywords are lower-case UTF-8, compared byte for byte against the
// lower-cased, trimmed header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "vcf_core/records.hpp"

namespace vcf_core::header_keywords {

enum class Test : std::uint8_t { ends_with, contains, equals, begins_with };

struct Rule {
    Test test;
    std::array<std::string_view, 8> keywords;  // unused slots stay empty
    std::optional<ColumnKind> kind;            // none: not a contact column
    std::string_view unless = {};              // a text that makes the rule fail
};

using K = ColumnKind;

inline constexpr std::array<Rule, 20> rules = {{
    // Type and label columns of exports are no columns of their own.
    {Test::ends_with, {" - метка", " - tipo", " - type", " - label", " - тип", " - ярлык"}, std::nullopt},
    {Test::contains, {"extension", "добавочн", "durchwahl", "anexo"}, K::extension},
    {Test::equals, {"ext", "ext.", "доб", "доб."}, K::extension},
    {Test::equals, {"nombre", "nombres"}, K::first_name},
    {Test::equals, {"apellido", "apellidos"}, K::last_name},
    {Test::equals, {"nombre completo", "полное имя", "имя и фамилия"}, K::full_name},
    {Test::begins_with, {"teléfono", "telefono"}, K::phone},
    {Test::begins_with, {"correo"}, K::email},
    {Test::equals,
     {"empresa", "company name", "organization name", "organisation name", "organization 1 - name"},
     K::organization},
    {Test::contains, {"e-mail 1 - value", "email 1 - value", "email", "e-mail", "почта", "mail"}, K::email},
    {Test::contains,
     {"phone 1 - value", "mobile 1 - value", "phone", "телефон", "номер", "mobile", "telefon", "handy"},
     K::phone},
    {Test::equals, {"given name"}, K::first_name},
    {Test::contains, {"first name", "имя", "vorname"}, K::first_name},
    {Test::equals, {"family name"}, K::last_name},
    {Test::contains, {"last name", "surname", "фамилия", "nachname"}, K::last_name},
    {Test::equals, {"name"}, K::full_name},
    {Test::contains, {"full name", "фио", "vollständiger name"}, K::full_name},
    {Test::contains, {"name"}, K::full_name, "file as"},
    {Test::contains, {"organization", "company", "организац", "компани", "organisation", "firma"}, K::organization},
    {Test::contains, {"note", "notes", "заметк", "комментар", "notiz", "kommentar"}, K::note},
}};

}  // namespace vcf_core::header_keywords
