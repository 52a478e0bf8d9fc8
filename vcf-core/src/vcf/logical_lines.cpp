#include "vcf/logical_lines.hpp"

#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool header_says_quoted_printable(std::string_view line) {
    constexpr std::string_view marker = "ENCODING=QUOTED-PRINTABLE";
    const std::string_view header = line.substr(0, line.find(':'));
    if (header.size() < marker.size()) return false;
    for (std::size_t at = 0; at + marker.size() <= header.size(); ++at)
        if (ascii_upper(header[at]) == 'E' && ascii_iequals(header.substr(at, marker.size()), marker)) return true;
    return false;
}

bool too_long(std::string_view line, std::size_t max_chars) {
    return line.size() > max_chars && utf8::length(line) > max_chars;
}

}  // namespace

// Split at CR LF, LF and lone CR; after a final line break comes one more,
// empty line. It runs for every line: inlined where it is called.
[[gnu::always_inline]] inline std::string_view LineReader::next_physical() {
    const std::size_t start = next_;
    const std::size_t end = find_either(text_, start, '\r', '\n');
    const std::string_view line = text_.substr(start, end - start);
    ++physical_read_;
    if (end == text_.size()) next_ = done;
    else next_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
    if (too_long(line, max_chars_)) {
        too_long_ = true;
        next_ = done;
    }
    return line;
}

// Folded continuations join their line with all leading white space gone.
// It too runs for every line: inlined.
[[gnu::always_inline]] inline std::string_view LineReader::next_unfolded() {
    const auto continues = [&] { return next_ < text_.size() && (text_[next_] == ' ' || text_[next_] == '\t'); };
    const std::string_view head = next_physical();
    if (!continues()) return head;
    unfolded_.assign(head);
    while (continues()) unfolded_.append(trim_start(next_physical()));
    return unfolded_;
}

// A quoted-printable line ending in '=' swallows the next line whole, even
// one that reads END:VCARD.
std::optional<std::string_view> LineReader::next() {
    if (next_ == done) return std::nullopt;
    std::string_view line = next_unfolded();
    const auto soft_break = [&](std::string_view s) { return s.ends_with('=') && next_ != done; };
    if (soft_break(line) && header_says_quoted_printable(line)) {
        joined_.assign(line);
        while (soft_break(joined_)) {
            joined_.pop_back();
            joined_.append(next_unfolded());
        }
        line = joined_;
    }
    if (too_long_) return std::nullopt;
    return line;
}

bool LineReader::any_too_long() const {
    if (too_long_ || next_ == done) return too_long_;
    // The lines not read yet, split as the reading splits them.
    LineReader rest(text_.substr(next_), max_chars_);
    while (rest.next_ != done) rest.next_physical();
    return rest.too_long_;
}

Result<LogicalLines> logical_lines(std::string_view text) {
    LogicalLines out;
    LineReader reader(text, limits::max_vcf_line_chars);
    std::size_t read = 0;  // physical lines read so far
    while (const auto line = reader.next()) {
        // A line of one physical line is viewed in the text; a joined one is kept.
        const bool joined = reader.physical_read() - read > 1;
        read = reader.physical_read();
        out.lines.push_back(joined ? std::string_view(out.joined.emplace_back(*line)) : *line);
    }
    if (reader.any_too_long()) return std::unexpected(CoreError::vcf_line_too_long(limits::max_vcf_line_chars));
    return out;
}

}  // namespace vcf_core
