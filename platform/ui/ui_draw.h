// UI drawing, the part a renderer needs no GL for: turns the shown canvases into a list of
// screen quads (images with sprite, colour and fill; texts with an outline) in draw order, each
// image exactly at its UiElement::screenRect so a control is hit where it is drawn. The list is
// what a backend uploads and draws; it also serves the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/font_atlas.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_quad.h"

namespace zy {

class Scene;

// Appends every shown Image and Text: canvases by order (higher on top), then scene order, then
// component order on an object. `held` controls draw their image a little darker.
// Without a font, texts are left out.
void drawCanvases(const Scene& scene, const UiScreen& screen, const FontAtlas* font,
                  const std::vector<const SceneObject*>& held, UiDrawList& out);
inline void drawCanvases(const Scene& scene, float screenW, float screenH, const FontAtlas* font,
                         const std::vector<const SceneObject*>& held, UiDrawList& out) {
    drawCanvases(scene, UiScreen{screenW, screenH, {}}, font, held, out);
}

// One text block centred vertically in `r`, aligned horizontally; lines split at '\n'. Light
// text gets a dark outline and a soft shadow so it reads over the scene: one quad a glyph for
// the shadow, one for the glyph with its outline. A backing (alpha above 0) is one quad behind
// the letters, a little larger than they are.
void drawText(const std::string& utf8, const ScreenRect& r, float sizePx, Color color, TextAlign align,
              const FontAtlas& font, UiDrawList& out, const UiElement* element = nullptr, Color backing = Color(0.0f));

// The words on the advertisement stand-in's card; the game provides them.
struct AdCardText {
    std::string title;  // large, in the middle
    std::string line;   // smaller, below it
};
// What a front end adds to the scene's UI for a frame (the app's session builds it for all of them).
struct FrameOverlay {
    std::vector<const SceneObject*> held;  // controls held down
    bool adShowing = false;                // the advertisement stand-in covers everything
    float adProgress = 0.0f;
    AdCardText adText;  // the words on the advertisement card
    SafeArea safe;      // the screen's insets the canvases keep clear of (in the target's pixels)
};

// Where the advertisement stand-in's card puts its parts: the card in the middle of the safe
// area, scaled by the safe area's short side (so its texts keep their size held either way).
struct AdCardLayout {
    ScreenRect card, bar, title, line;
    float titleSize = 0, lineSize = 0;  // text sizes in pixels
};
AdCardLayout adCardLayout(const UiScreen& screen);
// The advertisement stand-in: a full-screen card with its texts and a progress bar (0..1).
void drawAdCard(const UiScreen& screen, float progress, const AdCardText& text, const FontAtlas* font, UiDrawList& out);
inline void drawAdCard(float screenW, float screenH, float progress, const AdCardText& text, const FontAtlas* font,
                       UiDrawList& out) {
    drawAdCard(UiScreen{screenW, screenH, {}}, progress, text, font, out);
}

}  // namespace zy
