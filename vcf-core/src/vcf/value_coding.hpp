// What a property's parameters say about decoding its value: all that
// decode_property_value takes from them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/vcf.hpp"

namespace vcf_core {

struct ValueCoding {
    bool quoted_printable = false;       // some ENCODING=QUOTED-PRINTABLE, in any letter case
    std::string_view charset = "UTF-8";  // the first CHARSET
};

ValueCoding value_coding(const std::vector<VcfParam>& params);
// The same from the header pieces after the name, no parameter built: the
// reader meets a header on nearly every line.
ValueCoding value_coding(std::span<const std::string_view> pieces);

// decode_property_value with the coding read already.
void decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& out);
// The same with `decoded` holding the decoded octets on the way, not `out`:
// a reader decoding value after value reuses its room.
void decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& out,
                  std::string& decoded);

// The decoded value as a view: into `raw` or `decoded` when cleaning changes
// nothing, as nearly always, else into `room`, which holds the cleaned text.
std::string_view decoded_view(std::string_view raw, const ValueCoding& coding, std::size_t limit, std::string& room,
                              std::string& decoded);

// quoted_printable_decode into `out`, whose room is reused.
void quoted_printable_decode(std::string_view octets, std::string& out);
std::string decode_value(std::string_view raw, const ValueCoding& coding, std::size_t limit);

}  // namespace vcf_core
