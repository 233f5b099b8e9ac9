// UI model: canvases, rectangles, text labels, images and on-screen controls. The engine keeps
// the state, ScreenControls (controls.h) does the hit-testing; the renderer only draws it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace zy {

class Script;

using Color = glm::vec4;

// Placement of a UI element inside its canvas, in reference pixels of the canvas.
struct UiRect {
    glm::vec2 anchor{0.5f, 0.5f};  // point of the canvas (0..1, y up) the element hangs from
    glm::vec2 pivot{0.5f, 0.5f};   // point of the element (0..1) placed at anchor + offset
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 40.0f};
};

// A screen rectangle in pixels, y down from the top-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // Whether r lies wholly inside, allowing `slack` pixels of rounding.
    bool encloses(const ScreenRect& r, float slack = 0.01f) const {
        return r.x >= x - slack && r.y >= y - slack && r.x + r.w <= x + w + slack && r.y + r.h <= y + h + slack;
    }
};

// The insets of a screen's edges that a device keeps for itself (a notch, rounded corners, a
// home indicator), in screen pixels. Canvases lay their elements out inside what is left.
struct SafeArea {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// The screen the canvases lay out in: its size in pixels and its safe area.
struct UiScreen {
    float w = 1280.0f, h = 720.0f;
    SafeArea safe;
    ScreenRect safeRect() const;  // what the insets leave (never less than a pixel across)
};

// The UI font's capital-letter height per pixel of text size (ascender to descender): what a
// text's capitals measure on screen without the font at hand (the simulator). FontAtlas::capHeight
// gives the same from the font itself.
constexpr float kUiCapHeight = 0.6263f;

// How a canvas turns reference pixels into screen pixels.
enum class CanvasScale {
    Fit,        // the smaller of the two axis ratios: the whole reference rectangle stays in view
    ShortSide,  // the screen's short side over the reference's short side: the same physical size
                // for controls and texts whether the screen is held upright or on its side; the
                // layout must then fit a square of the reference's short side around its anchors
};

class Canvas : public Component {
public:
    static constexpr const char* kType = "Canvas";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override { return std::make_unique<Canvas>(*this); }
    glm::vec2 referenceSize{1280.0f, 720.0f};
    int order = 0;  // higher draws on top
    CanvasScale scaleMode = CanvasScale::Fit;
    // Scale from reference pixels to screen pixels (see CanvasScale), over the safe area.
    float scaleFor(const UiScreen& screen) const;
    float scaleFor(float screenW, float screenH) const { return scaleFor(UiScreen{screenW, screenH, {}}); }
};

// Base of elements with a rectangle: they belong to the nearest Canvas above them.
class UiElement : public Component {
public:
    UiRect rect;
    std::optional<UiRect> tallRect;  // the place on a screen (safe area) taller than wide, if other
    const UiRect& rectFor(const UiScreen& screen) const;
    Canvas* canvas() const;  // nearest canvas on this object or an ancestor
    // Visible: live, and the canvas is live (enabled, its object active).
    bool shown() const;
    // Anchors are fractions of the screen's safe area; offsets and sizes reference pixels.
    ScreenRect screenRect(const UiScreen& screen) const;
    ScreenRect screenRect(float screenW, float screenH) const { return screenRect(UiScreen{screenW, screenH, {}}); }
};

enum class TextAlign { Left, Center, Right };

class Text : public UiElement {
public:
    static constexpr const char* kType = "Text";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override { return std::make_unique<Text>(*this); }
    std::string text;
    float fontSize = 32.0f;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    // A rounded-off plate drawn behind the letters (alpha 0: none), so the text reads over
    // whatever the 3D view shows behind it.
    Color backing{0.0f};
    // The text's entry in the scene's TextTable ("": a text of its own, a number, a score): the
    // game writes that entry's text in the player's language into `text`.
    std::string key;
};

enum class FillMethod { Horizontal, Vertical };

class Image : public UiElement {
public:
    static constexpr const char* kType = "Image";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override { return std::make_unique<Image>(*this); }
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool filled = false;  // drawn cut to fill() along fillMethod
    FillMethod fillMethod = FillMethod::Horizontal;
    float fill() const { return fill_; }
    void setFill(float f);  // clamped to [0, 1]

private:
    float fill_ = 1.0f;
};

// An on-screen control: presses and releases reach the scripts of its object; a click (press and
// release on the control) calls the bound method of the bound script.
class Button : public UiElement {
public:
    static constexpr const char* kType = "Button";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap& map) const override;
    Ref<SceneObject> target;  // object carrying the script; its own object when unset
    std::string targetClass;  // script class on target
    std::string method;       // method registered on that class; empty: no click action
    bool interactable = true;
};

// Every text a player reads, by language: one list of (key, text) per language, the first
// language the game's own. The loader checks that each language has the same keys, once each.
class TextTable : public Component {
public:
    static constexpr const char* kType = "TextTable";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override { return std::make_unique<TextTable>(*this); }
    std::vector<std::string> languages;                               // in the file's order
    std::map<std::string, std::map<std::string, std::string>> texts;  // language -> key -> text
    bool has(const std::string& language) const { return texts.count(language) > 0; }
    // The text of `key` in `language` (nullptr: no such language or key).
    const std::string* find(const std::string& language, const std::string& key) const;
};

}  // namespace zy
