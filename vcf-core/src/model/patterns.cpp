#include "model/patterns.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>
#include <vector>


#include "vcf_core/phone_email.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

namespace vcf_core {

namespace {

// "(?i)" folds Unicode case, "\d" and "\s" are Unicode classes, "$" is the
// very end of the text and "." stops only at a line feed.
constexpr std::string_view extension_pattern =
    R"((?i)(?:;ext=|(?:доб(?:авочный)?|ext(?:ension)?|durchwahl|anexo|x)\.?\s*[:=]?\s*|#\s*)([0-9]+)\s*(?:;.*)?$)";
constexpr std::string_view sci_notation_pattern = R"((?i)\d[.,]?\d*e[+-]?\d+)";
static_assert(extension_pattern.size() == 115 && sci_notation_pattern.size() == 23);

class Pattern {
public:
    explicit Pattern(std::string_view source) {
        pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
        if (context) pcre2_set_newline(context, PCRE2_NEWLINE_LF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, context);
        pcre2_compile_context_free(context);
        // Without JIT support the interpreter runs the same pattern.
        if (code_) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    }
    ~Pattern() { pcre2_code_free(code_); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The earliest match's byte offsets: whole match and first capture.
    struct Span {
        std::size_t start, capture_start, capture_end;
    };
    std::optional<Span> search(std::string_view text) const {
        if (!code_) return std::nullopt;
        const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        if (!data) return std::nullopt;
        // Invalid UTF-8 or an exhausted match limit counts as no match.
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                   data.get(), nullptr);
        if (rc <= 0) return std::nullopt;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
        Span span{ov[0], ov[0], ov[0]};
        if (rc >= 2 && ov[2] != PCRE2_UNSET) {
            span.capture_start = ov[2];
            span.capture_end = ov[3];
        }
        return span;
    }

private:
    pcre2_code* code_ = nullptr;
};

// Built on first use; C++ makes the one-time construction thread-safe and
// PCRE2 lets many threads match one compiled pattern.
const Pattern& extension_regex() {
    static const Pattern pattern(extension_pattern);
    return pattern;
}

const Pattern& sci_notation_regex() {
    static const Pattern pattern(sci_notation_pattern);
    return pattern;
}


// Two mends before the extension search, neither changing whether or where
// the pattern matches. PCRE2's \s also takes U+180E, which White_Space does
// not: it becomes U+180F, of the same length and no white space. And a long
// white-space run before a failing character makes the pattern backtrack
// over the run quadratically: each run becomes one character, a line feed
// when the run holds one (for ".") and a blank otherwise, since "\s*" only
// ever succeeds by taking a run whole.
constexpr std::size_t long_run = 8;

struct Prepared {
    std::string text;
    std::vector<std::size_t> origin;  // per byte of `text`, and its end: the offset in the original
};

bool needs_preparing(std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::next(text, i);
        if (cp == 0x180E) return true;
        run = is_white_space(cp) ? run + 1 : 0;
        if (run >= long_run) return true;
    }
    return false;
}

Prepared prepare(std::string_view text) {
    Prepared out;
    out.text.reserve(text.size());
    out.origin.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8::next(text, i);
        if (is_white_space(cp)) {
            bool line_feed = cp == '\n';
            std::size_t end = i;
            while (end < text.size()) {
                std::size_t next = end;
                const char32_t more = utf8::next(text, next);
                if (!is_white_space(more)) break;
                line_feed = line_feed || more == '\n';
                end = next;
            }
            out.text.push_back(line_feed ? '\n' : ' ');
            out.origin.push_back(start);
            i = end;
            continue;
        }
        for (std::size_t b = start; b < i; ++b) out.origin.push_back(b);
        if (cp == 0x180E)
            out.text.append("\xE1\xA0\x8F");
        else
            out.text.append(text.substr(start, i - start));
    }
    out.origin.push_back(text.size());
    return out;
}

}  // namespace

std::optional<ExtensionMatch> find_phone_extension(std::string_view text) {
    std::optional<Pattern::Span> span;
    if (!needs_preparing(text)) {
        span = extension_regex().search(text);
    } else {
        const Prepared prepared = prepare(text);
        span = extension_regex().search(prepared.text);
        if (span)
            *span = {prepared.origin[span->start], prepared.origin[span->capture_start],
                     prepared.origin[span->capture_end]};
    }
    if (!span) return std::nullopt;
    return ExtensionMatch{span->start, text.substr(span->capture_start, span->capture_end - span->capture_start)};
}

bool has_sci_notation(std::string_view text) { return sci_notation_regex().search(text).has_value(); }

}  // namespace vcf_core
