// The vCard reader's line steps: line breaks, the length limit, unfolding
// and quoted-printable soft line breaks.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/error.hpp"

namespace vcf_core {

// The logical lines of a text, one at a time as they are read: physical lines
// are split at CR LF, LF and lone CR on the way, with no list of them, and
// folded and soft-broken lines are joined in reused texts, not each in its own.
class LineReader {
public:
    // A physical line of more than `max_chars` characters ends the reading.
    LineReader(std::string_view text, std::size_t max_chars) : text_(text), max_chars_(max_chars) {}

    // The next logical line, valid until the next call; nothing at the end
    // or once a line too long is met.
    std::optional<std::string_view> next();
    // Whether any physical line of the text, read yet or not, is too long:
    // such a line fails the whole text, however far the reading got.
    bool any_too_long() const;
    // How many physical lines the logical ones so far took.
    std::size_t physical_read() const { return physical_read_; }

private:
    static constexpr std::size_t done = std::string_view::npos;

    std::string_view next_physical();
    std::string_view next_unfolded();

    std::string_view text_;
    std::size_t max_chars_;
    std::size_t next_ = 0;  // where the physical line read next starts; `done` past the last
    std::size_t physical_read_ = 0;
    bool too_long_ = false;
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
