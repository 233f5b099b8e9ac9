// Input: the keys and the gamepad the game reads, held and pressed-this-frame. Front ends set the
// raw state; the engine turns it into edges at the start of each frame.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zy {

enum class Key { Left, Right, Space, S, K, L, G, P, Escape, Enter, A, D, W, Count };

std::optional<Key> keyFromName(std::string_view name);  // "Left", "Space", "G", "Escape", ...
const char* keyName(Key k);                             // the name keyFromName reads

// A standard gamepad's buttons and axes that a game may read, by the standard layout's names
// ("a", "start", "dpadleft", "dpadright", "righttrigger"; the axis "leftx", -1 left to 1 right).
// An analog trigger counts as a button: the front end says when it is pulled.
enum class PadButton { A, Start, DpadLeft, DpadRight, RightTrigger, Count };
enum class PadAxis { LeftX, Count };

std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);
const char* padButtonName(PadButton b);
const char* padAxisName(PadAxis a);
// A stick's raw reading as the game is given it: within [-1, 1], 0 inside the dead zone (a stick
// at rest never reads exactly 0), and in steps of 0.05 so that a stick's jitter is not a stream
// of changes. Taking it twice changes nothing.
float padAxisValue(float raw);
// What a front end polling a stick hands on, given what it handed on last (`was`): padAxisValue,
// except that a stick held on the edge of a step (or of the dead zone) keeps its value until it
// has moved clearly past the edge, so that a trembling hand does not make a change every frame.
float padAxisFollow(float raw, float was);

class Input {
public:
    bool held(Key k) const { return held_[idx(k)]; }
    bool pressed(Key k) const { return pressed_[idx(k)]; }  // went down in this frame
    bool padHeld(PadButton b) const { return padHeld_[pidx(b)]; }
    bool padPressed(PadButton b) const { return padPressed_[pidx(b)]; }  // went down in this frame
    float padAxis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    bool padConnected() const { return connected_; }
    bool padLost() const { return lost_; }  // the gamepad went away in this frame

    // Front ends: the raw state as of now.
    void setKey(Key k, bool down) { raw_[idx(k)] = down; }
    bool raw(Key k) const { return raw_[idx(k)]; }
    void setPadButton(PadButton b, bool down) { padRaw_[pidx(b)] = down; }
    bool rawPad(PadButton b) const { return padRaw_[pidx(b)]; }
    void setPadAxis(PadAxis a, float v) { rawAxes_[static_cast<size_t>(a)] = v; }
    float rawPadAxis(PadAxis a) const { return rawAxes_[static_cast<size_t>(a)]; }
    void setPadConnected(bool c) { rawConnected_ = c; }
    bool rawPadConnected() const { return rawConnected_; }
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
        for (size_t i = 0; i < padRaw_.size(); ++i) {
            padPressed_[i] = padRaw_[i] && !padHeld_[i];
            padHeld_[i] = padRaw_[i];
        }
        axes_ = rawAxes_;
        lost_ = connected_ && !rawConnected_;
        connected_ = rawConnected_;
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
        padRaw_ = {};
        padHeld_ = {};
        padPressed_ = {};
        rawAxes_ = {};
        axes_ = {};
        lost_ = false;
        connected_ = rawConnected_;  // a gamepad plugged in stays so; only its buttons are let go
    }

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static size_t pidx(PadButton b) { return static_cast<size_t>(b); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    static constexpr size_t NB = static_cast<size_t>(PadButton::Count);
    static constexpr size_t NA = static_cast<size_t>(PadAxis::Count);
    std::array<bool, N> raw_{}, held_{}, pressed_{};
    static unsigned bits(const std::array<bool, N>& a) {
        unsigned b = 0;
        for (size_t i = 0; i < N; ++i) b |= static_cast<unsigned>(a[i]) << i;
        return b;
    }
    std::array<bool, NB> padRaw_{}, padHeld_{}, padPressed_{};
    std::array<float, NA> rawAxes_{}, axes_{};
    bool rawConnected_ = false, connected_ = false, lost_ = false;
    bool keyboard_ = false;
    std::string typing_, typed_;
};

}  // namespace zy
