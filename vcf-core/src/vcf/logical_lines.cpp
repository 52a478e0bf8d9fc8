#include "vcf/logical_lines.hpp"

#include "ascii.hpp"
#include "byte_search.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

bool continues(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

// Folded continuations join their line with all leading white space gone.
// The logical lines take the place of the physical ones, in the same vector.
void unfold(std::vector<std::string_view> physical, LogicalLines& out) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < physical.size();) {
        const std::string_view head = physical[i++];
        if (i == physical.size() || !continues(physical[i])) {
            physical[w++] = head;
            continue;
        }
        std::string& line = out.joined.emplace_back(head);
        while (i < physical.size() && continues(physical[i])) line.append(trim_start(physical[i++]));
        physical[w++] = line;
    }
    physical.resize(w);
    out.lines = std::move(physical);
}

bool header_says_quoted_printable(std::string_view line) {
    constexpr std::string_view marker = "ENCODING=QUOTED-PRINTABLE";
    const std::string_view header = line.substr(0, line.find(':'));
    if (header.size() < marker.size()) return false;
    for (std::size_t at = 0; at + marker.size() <= header.size(); ++at)
        if (ascii_upper(header[at]) == 'E' && ascii_iequals(header.substr(at, marker.size()), marker)) return true;
    return false;
}

// A quoted-printable line ending in '=' swallows the next line whole, even
// one that reads END:VCARD.
void join_soft_breaks(LogicalLines& in_out) {
    // Most texts have none: no line ends in '=' before another line.
    bool any = false;
    for (std::size_t i = 0; i + 1 < in_out.lines.size() && !any; ++i)
        any = in_out.lines[i].ends_with('=') && header_says_quoted_printable(in_out.lines[i]);
    if (!any) return;
    std::vector<std::string_view> joined_lines;
    joined_lines.reserve(in_out.lines.size());
    const auto& lines = in_out.lines;
    for (std::size_t i = 0; i < lines.size();) {
        const std::string_view head = lines[i++];
        auto soft_break = [&](std::string_view s) { return !s.empty() && s.back() == '=' && i < lines.size(); };
        if (!soft_break(head) || !header_says_quoted_printable(head)) {
            joined_lines.push_back(head);
            continue;
        }
        std::string& line = in_out.joined.emplace_back(head);
        while (soft_break(line)) {
            line.pop_back();
            line.append(lines[i++]);
        }
        joined_lines.push_back(line);
    }
    in_out.lines = std::move(joined_lines);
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

Result<LogicalLines> logical_lines(std::string_view text) {
    auto physical = physical_lines(text, limits::max_vcf_line_chars);
    if (!physical) return std::unexpected(physical.error());
    LogicalLines out;
    unfold(std::move(*physical), out);
    join_soft_breaks(out);
    return out;
}

}  // namespace vcf_core
