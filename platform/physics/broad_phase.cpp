// Broad phase: membership of the sweep and the incremental sort.
#include "platform/physics/broad_phase.h"

#include <algorithm>

namespace zy::phys {

void BroadPhase::add(int32_t slot) {
    Proxy& p = proxy(slot);
    p.listed = true;
    p.moved = true;
    if (!p.inItems) {
        p.inItems = true;
        added_.push_back(slot);
    }
}

void BroadPhase::remove(int32_t slot) {
    Proxy& p = proxy(slot);
    if (!p.listed) return;
    p.listed = false;
    ++removed_;
}

void BroadPhase::refresh() {
    if (removed_ > 0) {
        size_t keep = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            Proxy& p = proxies_[static_cast<size_t>(items_[i].slot)];
            if (!p.listed) {
                p.inItems = false;
                continue;
            }
            items_[keep++] = items_[i];
        }
        items_.resize(keep);
        removed_ = 0;
    }
    for (int32_t slot : added_) {
        Proxy& p = proxies_[static_cast<size_t>(slot)];
        if (!p.listed) {
            p.inItems = false;
            continue;
        }
        items_.push_back(Item{});
        items_.back().slot = slot;
    }
    added_.clear();

    for (Item& it : items_) {
        const Proxy& p = proxies_[static_cast<size_t>(it.slot)];
        it.lox = p.box.lo.x;
        it.hix = p.box.hi.x;
        it.loy = p.box.lo.y;
        it.hiy = p.box.hi.y;
        it.loz = p.box.lo.z;
        it.hiz = p.box.hi.z;
        it.serial = p.serial;
        it.body = p.body;
        it.motion = p.motion;
        it.trigger = p.trigger;
        it.moved = p.moved;
    }
    // Insertion sort: nearly sorted input (coherent motion) costs one pass. Heavy disorder (a
    // first pass, a mass teleport) falls back to a full sort; the key (lox, serial) is unique, so
    // both give the same order.
    auto less = [](const Item& a, const Item& b) { return a.lox < b.lox || (a.lox == b.lox && a.serial < b.serial); };
    size_t budget = items_.size() * 4 + 256;
    for (size_t i = 1; i < items_.size(); ++i) {
        const Item x = items_[i];
        size_t j = i;
        while (j > 0 && less(x, items_[j - 1])) {
            items_[j] = items_[j - 1];
            --j;
            if (--budget == 0) break;
        }
        items_[j] = x;
        if (budget == 0) {
            std::sort(items_.begin(), items_.end(), less);
            break;
        }
    }
}

}  // namespace zy::phys
