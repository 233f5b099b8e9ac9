// PairMap: an open-addressing map from a pair key (two collider serials) to a pair's index.
// Lookups only: nothing iterates it, so its layout never decides an order.
#pragma once

#include <cstdint>
#include <vector>

namespace zy::phys {

// Hashes a 64-bit key to a home slot and probes linearly from there, wrapping at the end, until it
// meets the key or an empty slot. Key 0 marks a slot as empty. Growth keeps the table at most half
// full, so every probe loop ends.
class PairMap {
public:
    static constexpr int32_t kNone = -1;

    int32_t find(uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.key == key) return s.value;
            if (s.key == 0) return kNone;
        }
    }
    // Inserts or overwrites. Keys are never 0.
    void set(uint64_t key, int32_t value) {
        // With 64 slots the 33rd entry triggers growth (33 * 2 > 64); an overwrite at 32 entries
        // does too, since the check precedes the search.
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) {
                s.value = value;
                return;
            }
            if (s.key == 0) {
                s = {key, value};
                ++count_;
                return;
            }
        }
    }
    void erase(uint64_t key) {
        if (slots_.empty()) return;
        size_t i = home(key);
        for (;; i = (i + 1) & mask_) {
            if (slots_[i].key == key) break;
            if (slots_[i].key == 0) return;
        }
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask_;
            if (slots_[j].key == 0) break;
            const size_t h = home(slots_[j].key);
            // The entry at j may fill the hole at i only if its home h is not cyclically within
            // (i, j]. With i = 5, j = 7, home 6 stays but home 4 moves; the second form covers j
            // having wrapped past the end.
            const bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (movable) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {0, kNone};
        --count_;
    }
    size_t size() const { return count_; }
    void clear() {
        slots_.clear();
        count_ = 0;
        mask_ = 0;
    }

private:
    struct Slot {
        uint64_t key = 0;
        int32_t value = kNone;
    };
    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;

    size_t home(uint64_t key) const {
        // Masking works as a modulo because sizes are 64 doubled, always powers of two.
        uint64_t x = key * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(x >> 32) & mask_;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t n = old.empty() ? 64 : old.size() * 2;
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        // Reset because set() counts each reinserted entry again.
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) set(s.key, s.value);
    }
};

}  // namespace zy::phys
