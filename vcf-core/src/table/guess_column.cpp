/*
 * Guesses what a column holds from its header, lowercased and trimmed, by testing it against a
 * table of keyword rules.
 */
#include "vcf_core/guess_column.hpp"

#include <string>

#include "table/header_keywords.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

namespace {

using header_keywords::Rule;
using header_keywords::Test;

bool holds(Test test, std::string_view text, std::string_view keyword) {
    switch (test) {
    case Test::ends_with: return text.ends_with(keyword);
    case Test::contains: return text.find(keyword) != std::string_view::npos;
    case Test::equals: return text == keyword;
    case Test::begins_with: return text.starts_with(keyword);
    }
    return false;
}

bool holds(const Rule& rule, std::string_view text) {
    // The exclusion outranks the keywords: a header containing it fails the rule whatever else
    // matches.
    if (!rule.unless.empty() && text.find(rule.unless) != std::string_view::npos) return false;
    // Empty keywords are skipped, since every text contains, begins and ends with an empty one.
    for (const std::string_view keyword : rule.keywords)
        if (!keyword.empty() && holds(rule.test, text, keyword)) return true;
    return false;
}

}  // namespace

std::optional<ColumnKind> guess_column(std::string_view header) {
    const std::string lowered = to_lower(header);
    const std::string_view text = trim(lowered);
    if (text.empty()) return std::nullopt;
    // The first rule that holds wins, so the order of the rules decides between overlapping
    // keywords.
    for (const Rule& rule : header_keywords::rules)
        if (holds(rule, text)) return rule.kind;
    return std::nullopt;
}

}  // namespace vcf_core
