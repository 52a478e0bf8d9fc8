// The vCard reader's line steps: line breaks, the length limit, unfolding
// and quoted-printable soft line breaks.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"

namespace vcf_core {

struct LogicalLines {
    std::deque<std::string> joined;       // lines built from several pieces; never moved
    std::vector<std::string_view> lines;  // views into the text or into `joined`
};

// Split at CR LF, LF and lone CR; a line of more than `max_chars` characters
// fails the whole text.
Result<std::vector<std::string_view>> physical_lines(std::string_view text, std::size_t max_chars);

// The views in the result point into `text`, which must outlive it.
Result<LogicalLines> logical_lines(std::string_view text);

}  // namespace vcf_core
