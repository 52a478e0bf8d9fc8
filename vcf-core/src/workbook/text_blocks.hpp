// Texts kept one after another in blocks that never move: a view of a kept text stays valid,
// and memory grows by what is kept, without a doubling buffer's copies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vcf_core {

class TextBlocks {
public:
    std::string_view keep(std::string_view text) {
        if (text.empty()) return {};
        if (text.size() > size_ - used_) {
            size_ = std::max(block_size, text.size());
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
            used_ = 0;
        }
        char* at = blocks_.back().get() + used_;
        std::copy(text.begin(), text.end(), at);
        used_ += text.size();
        return {at, text.size()};
    }

private:
    static constexpr std::size_t block_size = std::size_t{64} << 10;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0, size_ = 0;
};

}  // namespace vcf_core
