// vCard reading (any version, lenient) and vCard 3.0 writing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

// One parameter of a property line: KEY upper-cased in ASCII, VALUE as written.
struct VcfParam {
    std::string key;
    std::string_view value;

    bool operator==(const VcfParam&) const = default;
};

// Fails only with VcfLineTooLong or TooManyContacts.
Result<std::vector<Contact>> parse_vcf(std::string_view text);
// parse_vcf of decode_text(bytes), the text checked once. `decoded` is the
// text detect_input gave for these bytes, when it gave one.
Result<std::vector<Contact>> read_vcf(std::string_view bytes, std::optional<std::string> decoded = std::nullopt);

// Quoted-printable (with CHARSET) or one UTF-8 Q word, unescaping, control
// characters out, trimmed, cut to `limit` characters.
std::string decode_property_value(std::string_view raw, const std::vector<VcfParam>& params, std::size_t limit);
// The same into `out`, whose room is kept: a reader reuses one text for many values.
void decode_property_value(std::string_view raw, const std::vector<VcfParam>& params, std::size_t limit,
                           std::string& out);
std::string quoted_printable_decode(std::string_view octets);
std::optional<VcfParam> split_param(std::string_view piece);
// The header pieces after the name, as parameters in order. The step gives
// the next pair from `pos` on, skipping pieces without '='; `pos` moves past it.
std::optional<VcfParam> next_property_param(std::span<const std::string_view> pieces, std::size_t& pos);
std::vector<VcfParam> property_params(std::span<const std::string_view> pieces);

// Never fails; the empty text when no contact has content.
std::string write_vcf(const std::vector<Contact>& contacts);
std::string vcard_escape(std::string_view text);
// Pieces of one logical line as views into it; every piece after the first
// is written after one space.
std::vector<std::string_view> fold_line(std::string_view line);
// The pieces of `line` appended to `out` as written: CR LF after each, a
// space before each but the first.
void append_folded(std::string& out, std::string_view line);

// The text of write_vcf built one card at a time, for contacts that are made
// one after another and never held all at once.
class VcardWriter {
public:
    // The whole text kept, for take_text.
    VcardWriter() = default;
    // The text handed to `write` in pieces of about `piece_bytes`, whole
    // cards each, as they fill, and the room of one piece reused.
    VcardWriter(std::function<void(std::string_view)> write, std::size_t piece_bytes);

    // Room for `cards` cards whose values hold `value_bytes` together.
    void reserve_for(std::size_t cards, std::size_t value_bytes);
    // Writes nothing for a contact without content.
    void add(const Contact& contact);
    std::string take_text() { return std::move(out_); }
    // False when the text goes out in pieces.
    bool keeps_text() const { return !write_; }
    // Hands the text not handed on yet to `write`.
    void flush();

private:
    std::string out_;
    std::string long_line_;  // a line being folded, its room kept
    std::function<void(std::string_view)> write_;
    std::size_t piece_bytes_ = 0;
};

}  // namespace vcf_core
