// SlotList: a short list of slots, inline while short (internal to platform/physics).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zy::phys {

// A short list of slots kept inline (a body has one or two colliders as a rule, a cell of the
// broad phase a few proxies), so that walking it needs no trip to another part of memory; a
// longer one moves to the heap.
template <uint32_t kInline>
class SlotList {
public:
    const int32_t* begin() const { return heap_.empty() ? inline_ : heap_.data(); }
    const int32_t* end() const { return begin() + size_; }
    size_t size() const { return size_; }
    void push_back(int32_t s) {
        if (heap_.empty() && size_ < kInline) {
            inline_[size_++] = s;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_, inline_ + size_);
        heap_.push_back(s);
        ++size_;
    }
    // Removes s, keeping the order of the others.
    void erase(int32_t s) {
        int32_t* b = heap_.empty() ? inline_ : heap_.data();
        int32_t* e = b + size_;
        int32_t* it = std::find(b, e, s);
        if (it == e) return;
        std::copy(it + 1, e, it);
        --size_;
        if (!heap_.empty()) heap_.pop_back();
    }

private:
    int32_t inline_[kInline] = {};
    uint32_t size_ = 0;
    std::vector<int32_t> heap_;  // all of them, once there were more than kInline
};

}  // namespace zy::phys
