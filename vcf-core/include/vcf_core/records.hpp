// The records every part of the core passes around. Plain values: each
// operation owns what it builds and hands it on.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/row.hpp"

namespace vcf_core {

// Bytes travel as std::string / std::string_view: one char is one byte.

struct Phone {
    std::string number;
    std::string extension;  // decimal digits, may be empty

    bool operator==(const Phone&) const = default;
};

struct Contact {
    std::string first_name;
    std::string last_name;
    std::string full_name;
    std::string phone;
    std::string extension;
    std::vector<Phone> phones;        // further phones, after `phone`
    std::vector<std::string> emails;  // further e-mails, after `email`
    std::string email;
    std::string organization;
    std::string note;

    bool operator==(const Contact&) const = default;
};

enum class ColumnKind : std::uint8_t {
    first_name,
    last_name,
    full_name,
    phone,
    extension,
    email,
    organization,
    note,
};

inline constexpr std::array<std::string_view, 8> column_kind_names = {
    "first_name", "last_name", "full_name", "phone", "extension", "email", "organization", "note",
};

constexpr std::string_view column_kind_name(ColumnKind kind) {
    return column_kind_names[static_cast<std::size_t>(kind)];
}

// Zero-based column index to kind, ascending by column.
using ColumnMapping = std::map<std::uint64_t, ColumnKind>;

struct Table {
    std::vector<Row> rows;  // row 0 is the header row (the file's or letters)
    std::vector<std::string> sheets;
    ColumnMapping guessed_mapping;
    bool has_header = false;

    bool operator==(const Table&) const = default;
};

struct TableOptions {
    std::optional<bool> has_header;  // absent: detect
    std::uint64_t sheet = 0;

    bool operator==(const TableOptions&) const = default;
};

enum class InputKind : std::uint8_t { vcard, spreadsheet };

struct ConvertOptions {
    std::optional<ColumnMapping> mapping;  // absent: the guessed mapping
    bool exclude_duplicates = false;
};

struct ConvertOutput {
    std::string bytes;
    std::uint64_t contact_count = 0;
};

// The core's limits in one place.
namespace limits {
inline constexpr std::size_t max_columns = 256;
inline constexpr std::size_t max_csv_rows = 10000;
inline constexpr std::size_t max_sheet_rows = 5000;
inline constexpr std::size_t max_cell_chars = 5000;
inline constexpr std::size_t max_vcf_line_chars = 10000;
inline constexpr std::size_t max_contacts = 10000;
inline constexpr std::size_t max_name_chars = 255;
inline constexpr std::size_t max_note_chars = 5000;
inline constexpr std::size_t max_source_chars = 5000;
inline constexpr std::size_t min_phone_digits = 6;
inline constexpr std::size_t max_previews = 8;
inline constexpr std::size_t max_example_rows = 6;
inline constexpr std::size_t max_duplicate_groups = 20;
}  // namespace limits

}  // namespace vcf_core
