// A workbook's shared strings in one buffer: a table of many short strings costs little more
// than their text, and cells refer to an entry instead of copying it. Entries are kept
// cleaned, so a long text that many cells share is cleaned once.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/records.hpp"
#include "vcf_core/text.hpp"

namespace vcf_core {

class StringTable {
public:
    // False once the table would pass 4 GiB of text.
    bool push(std::string_view raw) {
        std::string scratch;
        const std::string_view text = clean_text_view(raw, limits::max_cell_chars, scratch);
        if (text.size() > std::numeric_limits<std::uint32_t>::max() - text_.size()) return false;
        text_ += text;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        return true;
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(start, ends_[index] - start);
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace vcf_core
