// One table row: its cells' texts one after another in a single buffer, so a
// row costs two allocations however many cells it has.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vcf_core {

class Row {
public:
    // Gives each cell as a view into the row; valid while the row is unchanged.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const Row* row, std::size_t index) : row_(row), index_(index) {}
        std::string_view operator*() const { return (*row_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const Row* row_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    Row() = default;
    Row(std::initializer_list<std::string_view> cells) { append_all(cells); }
    // From any list of texts, such as a std::vector<std::string>.
    template <std::ranges::input_range Cells>
        requires(!std::is_same_v<std::remove_cvref_t<Cells>, Row> &&
                 std::is_convertible_v<std::ranges::range_reference_t<Cells>, std::string_view>)
    explicit Row(const Cells& cells) {
        append_all(cells);
    }

    std::size_t size() const noexcept { return ends_.size(); }
    bool empty() const noexcept { return ends_.empty(); }
    // Const, so that `row[i] = text` does not compile: a row's cells are set
    // only by appending.
    const std::string_view operator[](std::size_t i) const noexcept {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    const std::string_view back() const noexcept { return (*this)[size() - 1]; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size()}; }

    // Room for `cells` more cells holding `bytes` more bytes of text.
    void reserve(std::size_t cells, std::size_t bytes = 0) {
        ends_.reserve(ends_.size() + cells);
        text_.reserve(text_.size() + bytes);
    }
    void push_back(std::string_view cell) {
        text_.append(cell);
        ends_.push_back(text_.size());
    }

    // Same cells, in the same order: the same text cut at the same places.
    bool operator==(const Row&) const = default;

private:
    template <class Cells>
    void append_all(const Cells& cells) {
        if constexpr (std::ranges::sized_range<const Cells>) ends_.reserve(std::ranges::size(cells));
        for (const std::string_view cell : cells) push_back(cell);
    }

    std::string text_;               // every cell's text, in column order
    std::vector<std::size_t> ends_;  // where each cell ends in `text_`
};

}  // namespace vcf_core
