#include "model/patterns.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

#include "byte_search.hpp"
#include "vcf_core/phone_email.hpp"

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
    std::optional<Span> search(std::string_view text, std::size_t from = 0) const {
        if (!code_) return std::nullopt;
        const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        if (!data) return std::nullopt;
        // Invalid UTF-8 or an exhausted match limit counts as no match.
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, data.get(),
                                   nullptr);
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

}  // namespace

std::optional<ExtensionMatch> search_extension_pattern(std::string_view text, std::size_t from) {
    const auto span = extension_regex().search(text, from);
    if (!span) return std::nullopt;
    return ExtensionMatch{span->start, text.substr(span->capture_start, span->capture_end - span->capture_start)};
}

bool has_sci_notation(std::string_view text) {
    // Only 'e' and 'E' fold to 'e', so a text without them cannot match.
    if (find_either(text, 0, 'e', 'E') == text.size()) return false;
    return sci_notation_regex().search(text).has_value();
}

}  // namespace vcf_core
