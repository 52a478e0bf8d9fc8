// A hash set of item numbers whose items live elsewhere (table rows, key
// texts in one buffer, row lists): finding the earlier equal item builds no
// key and allocates nothing per item. Open addressing with linear probing.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vcf_core {

// A quick hash of a text, eight bytes a step, carried on from `h`: the texts
// here are short, and std::hash costs a call and more steps for each.
inline std::uint64_t text_hash(std::string_view text, std::uint64_t h = 0) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (std::rotl(h, 5) ^ word) * k;
    }
    std::uint64_t tail = text.size();  // the length parts "a" from "a\0"
    if (i < text.size() && text.size() >= 8) {
        // The last eight bytes, some of them hashed already: one load, not a byte a step.
        std::uint64_t word;
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        tail ^= word;
    } else {
        for (; i < text.size(); ++i) tail = (tail << 8) | static_cast<unsigned char>(text[i]);
    }
    return (std::rotl(h, 5) ^ tail) * k;
}

class FirstSeen {
public:
    // At most three quarters full: eight slots share a cache line, so the
    // longer probes cost less than the misses of a table twice the size.
    explicit FirstSeen(std::size_t expected_items) {
        std::size_t size = 16;
        while (3 * size < 4 * expected_items) size *= 2;
        slots_.resize(size);
    }

    // The number of the earliest filed item equal to `item`, or `item`
    // itself, now filed. `same(earlier)` tells whether the filed item
    // `earlier` equals `item`; it is asked only when the hashes agree.
    template <typename Same>
    std::uint32_t find_or_add(std::uint64_t full_hash, std::uint32_t item, Same same) {
        if (4 * (filed_ + 1) > 3 * slots_.size()) grow();
        const std::uint32_t hash = short_hash(full_hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.item == empty) {
                slot = Slot{hash, item};
                ++filed_;
                return item;
            }
            if (slot.hash == hash && same(slot.item)) return slot.item;
        }
    }

    // The part of a hash that the slots keep.
    static std::uint32_t short_hash(std::uint64_t full_hash) {
        return static_cast<std::uint32_t>(full_hash ^ (full_hash >> 32));
    }
    // Asks for the slot where the search for an item of this short hash
    // starts, so that it is at hand when the search is made.
    void prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

private:
    static constexpr std::uint32_t empty = UINT32_MAX;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t item = empty;
    };

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.item == empty) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].item != empty) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t filed_ = 0;
};

}  // namespace vcf_core
