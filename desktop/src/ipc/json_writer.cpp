/*
 * Appends pieces of JSON text to a string the caller owns. Nothing checks the overall structure:
 * the caller writes the enclosing braces around fields and keeps the order right. Names and text
 * values go through string, which does the escaping.
 */
#include "ipc/json_writer.hpp"

#include <charconv>

namespace zelvo::ipc::json_out {

namespace {

// The escape of a byte below 0x20, or of '"' and '\\'; empty for the rest.
std::string_view escape_of(unsigned char byte, char (&spare)[6]) {
    switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: break;
    }
    if (byte >= 0x20) return {};
    static constexpr char hex[] = "0123456789abcdef";
    spare[0] = '\\';
    spare[1] = 'u';
    spare[2] = '0';
    spare[3] = '0';
    spare[4] = hex[byte >> 4];
    spare[5] = hex[byte & 0xF];
    return {spare, 6};
}

}  // namespace

void string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    char spare[6];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 stays intact; the unsigned cast keeps them
        // from comparing as negative.
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text.substr(run, i - run));
        out.append(escape_of(byte, spare));
        run = i + 1;
    }
    out.append(text.substr(run));
    out.push_back('"');
}

void number(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room.
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void boolean(std::string& out, bool value) { out.append(value ? "true" : "false"); }

void field(std::string& out, std::string_view name, bool first) {
    if (!first) out.push_back(',');
    string(out, name);
    out.push_back(':');
}

void mapping(std::string& out, const vcf_core::ColumnMapping& mapping) {
    out.push_back('{');
    bool first = true;
    for (const auto& [column, kind] : mapping) {
        if (!first) out.push_back(',');
        first = false;
        // JSON keys must be strings, so column 2 is written as "2".
        out.push_back('"');
        number(out, column);
        out.append("\":");
        string(out, vcf_core::column_kind_name(kind));
    }
    out.push_back('}');
}

}  // namespace zelvo::ipc::json_out
