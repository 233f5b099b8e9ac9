// UI model: canvases, rectangles, text labels, images and on-screen controls. The engine keeps
// the state, ScreenControls (controls.h) does the hit-testing; the renderer only draws it.
#pragma once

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
};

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
    // Scale from reference pixels to screen pixels (see CanvasScale).
    float scaleFor(float screenW, float screenH) const;
};

// Base of elements with a rectangle: they belong to the nearest Canvas above them.
class UiElement : public Component {
public:
    UiRect rect;
    Canvas* canvas() const;  // nearest canvas on this object or an ancestor
    // Visible: live, and the canvas is live (enabled, its object active).
    bool shown() const;
    ScreenRect screenRect(float screenW, float screenH) const;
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

}  // namespace zy
