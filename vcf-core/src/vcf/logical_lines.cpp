#include "vcf/logical_lines.hpp"

#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool continues(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

bool header_says_quoted_printable(std::string_view line) {
    constexpr std::string_view marker = "ENCODING=QUOTED-PRINTABLE";
    const std::string_view header = line.substr(0, line.find(':'));
    if (header.size() < marker.size()) return false;
    for (std::size_t at = 0; at + marker.size() <= header.size(); ++at)
        if (ascii_upper(header[at]) == 'E' && ascii_iequals(header.substr(at, marker.size()), marker)) return true;
    return false;
}

}  // namespace

Result<std::vector<std::string_view>> physical_lines(std::string_view text, std::size_t max_chars) {
    std::vector<std::string_view> lines;
    // Contact lines run some thirty bytes: room for most texts up front, not regrown a dozen times.
    lines.reserve(text.size() / 24 + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = find_either(text, start, '\r', '\n');
        const std::size_t end = found == text.size() ? std::string_view::npos : found;
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.size() > max_chars && utf8::length(line) > max_chars)
            return std::unexpected(CoreError::vcf_line_too_long(max_chars));
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// Folded continuations join their line with all leading white space gone.
std::string_view LineReader::next_unfolded() {
    const std::string_view head = physical_[next_++];
    if (next_ == physical_.size() || !continues(physical_[next_])) return head;
    unfolded_.assign(head);
    while (next_ < physical_.size() && continues(physical_[next_])) unfolded_.append(trim_start(physical_[next_++]));
    return unfolded_;
}

// A quoted-printable line ending in '=' swallows the next line whole, even
// one that reads END:VCARD.
std::optional<std::string_view> LineReader::next() {
    if (next_ == physical_.size()) return std::nullopt;
    const std::string_view head = next_unfolded();
    const auto soft_break = [&](std::string_view s) { return s.ends_with('=') && next_ < physical_.size(); };
    if (!soft_break(head) || !header_says_quoted_printable(head)) return head;
    joined_.assign(head);
    while (soft_break(joined_)) {
        joined_.pop_back();
        joined_.append(next_unfolded());
    }
    return joined_;
}

Result<LogicalLines> logical_lines(std::string_view text) {
    auto physical = physical_lines(text, limits::max_vcf_line_chars);
    if (!physical) return std::unexpected(physical.error());
    LogicalLines out;
    LineReader reader(*physical);
    std::size_t read = 0;  // physical lines read so far
    while (const auto line = reader.next()) {
        // A line of one physical line is viewed in the text; a joined one is kept.
        const bool joined = reader.physical_read() - read > 1;
        read = reader.physical_read();
        out.lines.push_back(joined ? std::string_view(out.joined.emplace_back(*line)) : *line);
    }
    return out;
}

}  // namespace vcf_core
