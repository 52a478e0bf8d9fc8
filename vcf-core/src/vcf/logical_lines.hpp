// The vCard reader's line steps: line breaks, the length limit, unfolding
// and quoted-printable soft line breaks.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"

namespace vcf_core {

// Split at CR LF, LF and lone CR; a line of more than `max_chars` characters
// fails the whole text.
Result<std::vector<std::string_view>> physical_lines(std::string_view text, std::size_t max_chars);

// The logical lines made of physical ones, one at a time as they are read:
// folded and soft-broken lines are joined in reused texts, not each in its own.
class LineReader {
public:
    explicit LineReader(std::span<const std::string_view> physical) : physical_(physical) {}

    // The next logical line, valid until the next call; nothing at the end.
    std::optional<std::string_view> next();
    // How many physical lines the logical ones so far took.
    std::size_t physical_read() const { return next_; }

private:
    std::string_view next_unfolded();

    std::span<const std::string_view> physical_;
    std::size_t next_ = 0;  // the physical line read next
    std::string unfolded_;  // a line joined from folded pieces
    std::string joined_;    // a line joined at soft line breaks
};

struct LogicalLines {
    std::deque<std::string> joined;       // lines built from several pieces; never moved
    std::vector<std::string_view> lines;  // views into the text or into `joined`
};

// Every logical line at once. The views in the result point into `text`,
// which must outlive it.
Result<LogicalLines> logical_lines(std::string_view text);

}  // namespace vcf_core
