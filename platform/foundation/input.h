// Input: the keys the game reads, held and pressed-this-frame. Front ends set the raw state;
// the engine turns it into edges at the start of each frame.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zy {

enum class Key { Left, Right, Space, S, K, L, G, P, Escape, Enter, Count };

std::optional<Key> keyFromName(std::string_view name);  // "Left", "Space", "G", "Escape", ...
const char* keyName(Key k);                             // the name keyFromName reads

class Input {
public:
    bool held(Key k) const { return held_[idx(k)]; }
    bool pressed(Key k) const { return pressed_[idx(k)]; }  // went down in this frame

    // Front ends: the raw state as of now.
    void setKey(Key k, bool down) { raw_[idx(k)] = down; }
    bool raw(Key k) const { return raw_[idx(k)]; }
    // Text typed on a keyboard (UTF-8), for an entry on the screen: front ends add what was
    // typed; the frame sees what came before it.
    void type(const std::string& text) { typing_ += text; }
    const std::string& typed() const { return typed_; }  // typed before this frame
    // Engine: at the start of a frame.
    void beginFrame() {
        for (size_t i = 0; i < raw_.size(); ++i) {
            pressed_[i] = raw_[i] && !held_[i];
            held_[i] = raw_[i];
        }
        typed_ = std::move(typing_);
        typing_.clear();
    }
    // Whether the device has a keyboard (front ends say so; key hints show only then).
    bool hasKeyboard() const { return keyboard_; }
    void setHasKeyboard(bool k) { keyboard_ = k; }
    // The raw and held states as bits by key (bit k: Key k), to go on from them elsewhere.
    unsigned rawBits() const { return bits(raw_); }
    unsigned heldBits() const { return bits(held_); }
    void restoreBits(unsigned raw, unsigned held) {
        for (size_t i = 0; i < N; ++i) {
            raw_[i] = (raw >> i) & 1u;
            held_[i] = (held >> i) & 1u;
            pressed_[i] = false;
        }
    }
    void reset() {
        raw_ = {};
        held_ = {};
        pressed_ = {};
    }

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    std::array<bool, N> raw_{}, held_{}, pressed_{};
    static unsigned bits(const std::array<bool, N>& a) {
        unsigned b = 0;
        for (size_t i = 0; i < N; ++i) b |= static_cast<unsigned>(a[i]) << i;
        return b;
    }
    bool keyboard_ = false;
    std::string typing_, typed_;
};

}  // namespace zy
