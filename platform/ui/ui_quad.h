// UI quads: the screen quads the UI is drawn as, in draw order. The UI model makes them from the
// canvases; a backend draws them. This header names nothing of the scene beyond the two
// pointers' types, so a backend can take the list without seeing the scene.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace zy {

using Color = glm::vec4;  // straight alpha, as the UI model has it
class Sprite;
class UiElement;

enum class UiTexture : uint8_t { White, Font, Sprite };

struct UiQuad {
    float x0, y0, x1, y1;  // screen pixels, y down from the top-left corner
    float u0, v0, u1, v1;  // texture coordinates, v down
    Color color;           // multiplies the texture (straight alpha)
    Color outline{0.0f};   // font quads: the colour of the glyphs' outline channel
    UiTexture texture = UiTexture::White;
    const Sprite* sprite = nullptr;      // for UiTexture::Sprite, as the UI model draws it
    const UiElement* element = nullptr;  // the element drawn (nullptr for overlays)
    // For UiTexture::Sprite in a frame's draw data: the render model's number for the sprite's
    // picture (0: none). The draw data carries this instead of the two pointers above.
    uint32_t picture = 0;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace zy
