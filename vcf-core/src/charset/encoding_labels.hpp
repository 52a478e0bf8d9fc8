// The label table of the Encoding Standard, sorted by label.
#pragma once

#include <span>
#include <string_view>

#include "vcf_core/charset.hpp"

namespace vcf_core {

struct EncodingLabel {
    std::string_view label;  // lower case
    Encoding encoding;
};

std::span<const EncodingLabel> encoding_labels();

}  // namespace vcf_core
