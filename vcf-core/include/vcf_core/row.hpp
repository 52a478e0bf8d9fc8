// One table row: its cells are views into a text buffer that the rows read
// from one file share, so a table of 10,000 rows costs a few allocations,
// not one or more per row.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vcf_core {

class Row {
public:
    // Where a cell lies in the text of its buffer (trivial, so a growing
    // list of them moves as one block).
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    // Cells of one row or of many: a row is a run of `spans`.
    struct Cells {
        std::string text;
        std::vector<Span> spans;

        // A cell after the last, its text at the end of `text`.
        void push_back(std::string_view cell) {
            const std::size_t begin = text.size();
            text.append(cell);
            spans.push_back({begin, text.size()});
        }
    };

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
    template <std::ranges::input_range Texts>
        requires(!std::is_same_v<std::remove_cvref_t<Texts>, Row> &&
                 std::is_convertible_v<std::ranges::range_reference_t<Texts>, std::string_view>)
    explicit Row(const Texts& cells) {
        append_all(cells);
    }
    // The `count` cells of `cells` from span `first` on; rows so made share
    // the buffer, and one that is appended to copies its cells out first.
    Row(std::shared_ptr<Cells> cells, std::size_t first, std::size_t count)
        : cells_(std::move(cells)), first_(first), count_(count) {}

    Row(const Row&) = default;
    Row& operator=(const Row&) = default;
    Row(Row&& other) noexcept
        : cells_(std::move(other.cells_)),
          first_(std::exchange(other.first_, 0)),
          count_(std::exchange(other.count_, 0)) {}
    Row& operator=(Row&& other) noexcept {
        cells_ = std::move(other.cells_);
        first_ = std::exchange(other.first_, 0);
        count_ = std::exchange(other.count_, 0);
        return *this;
    }

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // Const, so that `row[i] = text` does not compile: a row's cells are set
    // only by appending.
    const std::string_view operator[](std::size_t i) const noexcept {
        const Span span = cells_->spans[first_ + i];
        return {cells_->text.data() + span.begin, span.end - span.begin};
    }
    const std::string_view back() const noexcept { return (*this)[count_ - 1]; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, count_}; }

    // Room for `cells` more cells holding `bytes` more bytes of text.
    void reserve(std::size_t cells, std::size_t bytes = 0) {
        make_own();
        cells_->spans.reserve(cells_->spans.size() + cells);
        cells_->text.reserve(cells_->text.size() + bytes);
    }
    void push_back(std::string_view cell) {
        // `cell` may be one of this row's own: the buffer left keeps it readable.
        const std::shared_ptr<Cells> left = make_own();
        cells_->push_back(cell);
        ++count_;
    }
    void clear() noexcept {
        cells_.reset();
        first_ = 0;
        count_ = 0;
    }

    // Cell for cell, wherever the texts lie.
    bool operator==(const Row& other) const {
        if (count_ != other.count_) return false;
        for (std::size_t i = 0; i < count_; ++i)
            if ((*this)[i] != other[i]) return false;
        return true;
    }

private:
    template <class Texts>
    void append_all(const Texts& cells) {
        if constexpr (std::ranges::sized_range<const Texts>) reserve(std::ranges::size(cells));
        for (const std::string_view cell : cells) push_back(cell);
    }

    // Makes the cells ones that only this row uses, its own at the end, so it
    // can append: from a shared buffer this row's cells are copied out, and
    // the buffer left behind is given back.
    std::shared_ptr<Cells> make_own() {
        if (cells_ && cells_.use_count() == 1 && first_ + count_ == cells_->spans.size()) return nullptr;
        auto own = std::make_shared<Cells>();
        own->spans.reserve(count_);
        for (const std::string_view cell : *this) own->push_back(cell);
        first_ = 0;
        return std::exchange(cells_, std::move(own));
    }

    std::shared_ptr<Cells> cells_;  // appended to only after make_own
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace vcf_core
