// A compact JSON writer for the answer records: no white space, strings
// escaped minimally, numbers as unsigned decimals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vcf_core/records.hpp"

namespace zelvo::ipc::json_out {

// A JSON string: quotation mark and reverse solidus escaped, control
// characters as \b \t \n \f \r or \u00xx; everything else as its bytes.
void string(std::string& out, std::string_view text);

void number(std::string& out, std::uint64_t value);

void boolean(std::string& out, bool value);

// "name": ready for the value; a comma first unless it is the first field.
void field(std::string& out, std::string_view name, bool first = false);

// {"0":"first_name",…} in ascending column order.
void mapping(std::string& out, const vcf_core::ColumnMapping& mapping);

// [a,b,…], each element written by write(out, element).
template <class List, class Write>
void array(std::string& out, const List& list, Write write) {
    out.push_back('[');
    bool first = true;
    for (const auto& element : list) {
        if (!first) out.push_back(',');
        first = false;
        write(out, element);
    }
    out.push_back(']');
}

}  // namespace zelvo::ipc::json_out
