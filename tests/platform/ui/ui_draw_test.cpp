// UI drawing against the UI model: controls are drawn exactly where ScreenControls::controlAt finds
// them at any window size, images fill as their fill amount says, canvases stack by order, and
// texts sit inside their rectangles with every Turkish letter.
#include "platform/ui/ui_draw.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Draws scenes into a list of quads and checks them against the rectangles and hits the UI model
// reports for the same window size. Scenes go through drawCanvases, while single texts and the
// advertisement card are drawn by their own functions. Quads are kept in painting order, so a
// later one lies over an earlier one, and a test that draws again clears the list first. Anchors
// and offsets measure upwards from the bottom-left, but screen rectangles, quads and hit points
// measure downwards from the top.
json control(const std::string& name, json anchor, json pivot, json offset, json size, json extra = json::object()) {
    json rect = {{"anchor", anchor}, {"pivot", pivot}, {"offset", offset}, {"size", size}};
    // Image and button share one rectangle, which lets a test compare the quad drawn for the image
    // with the screen rectangle of the button.
    json image = rect, button = rect;
    image["type"] = "Image";
    button["type"] = "Button";
    button["class"] = "Recorder";
    button["method"] = "Ping";
    json o = {{"name", name},
              {"components", json::array({image, button})},
              {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", name}}}}})}};
    o.update(extra);
    return o;
}

class UiDrawTest : public ::testing::Test {
protected:
    Engine engine{testRegistry(), quietDesc()};
    UiDrawList list;
    void load(json objects) { engine.loadSceneJson({{"objects", objects}}, "ui.scene.json"); }
    // Gives the first quad drawn for the named object, or nullptr when nothing was drawn for it.
    // The pointer leads into the list, so it is no longer valid once the list is cleared or drawn
    // into again.
    const UiQuad* quadOf(const std::string& name) {
        for (const UiQuad& q : list.quads)
            if (q.element && q.element->object().name() == name) return &q;
        return nullptr;
    }
};

TEST_F(UiDrawTest, controls_are_hit_where_they_are_drawn_at_two_window_sizes) {
    json canvas = {{"name", "HUD"},
                   {"components", json::array({{{"type", "Canvas"}, {"referenceSize", {1280, 720}}}})},
                   {"children", json::array({control("Sol", {0, 0}, {0, 0}, {24, 24}, {160, 160}),
                                             control("Sag", {1, 0}, {1, 0}, {-24, 24}, {160, 160}),
                                             control("Start", {0.5, 0.5}, {0.5, 0.5}, {0, -40}, {320, 96})})}};
    load(json::array({canvas}));
    struct Size {
        float w, h;
    };
    // The first size equals the reference size, the second turns the screen upright, and the third
    // has slightly different ratios across and down (1917 / 1280 is about 1.498, 1080 / 720 is
    // 1.5), so edges need not fall on whole pixels.
    for (Size s : {Size{1280, 720}, Size{720, 1280}, Size{1917, 1080}}) {
        list.clear();
        drawCanvases(engine.scene(), s.w, s.h, nullptr, {}, list);
        for (const char* name : {"Sol", "Sag", "Start"}) {
            const UiQuad* q = quadOf(name);
            ASSERT_NE(q, nullptr) << name;
            SceneObject* o = engine.scene().find(name);
            // At 1280 x 720 Sol spans x 24 to 184 and y 536 to 696: its offset of 24 is measured
            // up from the bottom edge, and 720 - 24 - 160 gives the top.
            const ScreenRect r = o->get<Button>()->screenRect(s.w, s.h);
            EXPECT_FLOAT_EQ(q->x0, r.x);
            EXPECT_FLOAT_EQ(q->y0, r.y);
            EXPECT_FLOAT_EQ(q->x1, r.x + r.w);
            EXPECT_FLOAT_EQ(q->y1, r.y + r.h);
            EXPECT_GE(q->x0, 0.0f) << name << " on screen at " << s.w << "x" << s.h;
            EXPECT_LE(q->x1, s.w) << name << " on screen at " << s.w << "x" << s.h;
            EXPECT_EQ(engine.services().ui.controls().controlAt(s.w, s.h, (q->x0 + q->x1) / 2, (q->y0 + q->y1) / 2), o)
                << name;
            EXPECT_EQ(engine.services().ui.controls().controlAt(s.w, s.h, q->x0 + 0.5f, q->y0 + 0.5f), o)
                << name << " inner corner";
            // Compared with this control and not with nullptr, because the question is only
            // whether the hit ends at the drawn edge, whatever lies beyond it.
            EXPECT_NE(engine.services().ui.controls().controlAt(s.w, s.h, q->x0 - 1.0f, q->y0 + 1.0f), o)
                << name << " just outside";
            EXPECT_NE(engine.services().ui.controls().controlAt(s.w, s.h, q->x0 + 1.0f, q->y1 + 0.5f), o)
                << name << " just below";
        }
    }
}

TEST_F(UiDrawTest, the_canvas_drawn_on_top_takes_the_hit_and_hidden_ones_are_neither_drawn_nor_hit) {
    json under = {{"name", "Under"},
                  {"components", json::array({{{"type", "Canvas"}, {"order", 0}}})},
                  {"children", json::array({control("Low", {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {200, 200})})}};
    json over = {{"name", "Over"},
                 {"components", json::array({{{"type", "Canvas"}, {"order", 2}}})},
                 {"children", json::array({control("High", {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 100})})}};
    load(json::array({over, under}));  // scene order is the other way round
    drawCanvases(engine.scene(), 1280, 720, nullptr, {}, list);
    // One quad for each control: its Image is drawn, and the Button beside it adds none.
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].element->object().name(), "Low");
    EXPECT_EQ(list.quads[1].element->object().name(), "High");
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640, 360)->name(), "High");
    // High is 100 wide and spans x 590 to 690, Low is 200 wide and spans 540 to 740, so x 720 lies
    // on Low alone.
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640 + 80, 360)->name(), "Low");

    // Taking the upper canvas away must change drawing and hits together: the point that gave High
    // above now gives Low.
    engine.scene().find("Over")->get<Canvas>()->setEnabled(false);
    list.clear();
    drawCanvases(engine.scene(), 1280, 720, nullptr, {}, list);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640, 360)->name(), "Low");
}

TEST_F(UiDrawTest, a_blocking_picture_drawn_over_a_control_covers_it_but_other_pictures_and_its_own_labels_do_not) {
    json label = {{"name", "label"},
                  {"components", json::array({{{"type", "Text"}, {"size", {300, 300}}, {"text", "BAŞLA"}}})}};
    json icon = {{"name", "icon"}, {"components", json::array({{{"type", "Image"}, {"size", {50, 50}}}})}};
    json start = control("Start", {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {200, 100});
    // The label is deliberately larger than its control. Start spans y 310 to 410 and the label y
    // 210 to 510, so a point can lie on the label and yet outside the control.
    start["children"] = json::array({label, icon});
    json hud = {{"name", "HUD"},
                {"components", json::array({{{"type", "Canvas"}}})},
                {"children", json::array({start, control("Sag", {1, 0}, {1, 0}, {0, 0}, {100, 100})})}};
    // A canvas above the controls with three pictures, of which the panel alone blocks the
    // pointer. Anchored bottom-right, it spans x 980 to 1280 and y 420 to 720 and so covers all of
    // Sag, which spans x 1180 to 1280 and y 620 to 720.
    json cover = {
        {"name", "Cover"},
        {"components", json::array({{{"type", "Canvas"}, {"order", 1}}})},
        {"children",
         json::array(
             {{{"name", "panel"},
               {"components", json::array({{{"type", "Image"},
                                            {"anchor", {1, 0}},
                                            {"pivot", {1, 0}},
                                            {"size", {300, 300}},
                                            {"color", "#000000cc"},
                                            {"blocksPointer", true}}})}},
              {{"name", "flash"},
               {"components", json::array({{{"type", "Image"}, {"size", {400, 400}}, {"color", "#e01e1ecc"}}})}},
              {{"name", "ghost"},
               {"components", json::array({{{"type", "Image"}, {"size", {400, 400}}, {"color", "#00000000"}}})}}})}};
    load(json::array({hud, cover}));
    // The centre of the screen lies on Start, with its own icon and label over it and the flash
    // and ghost above those. A child of a control does not take the hit from it.
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640, 360)->name(), "Start")
        << "its child's icon and label, an invisible image and a flash that does not block, do not cover it";
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640, 250), nullptr)
        << "the label reaches past the control: no control there";
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 1230, 670), nullptr)
        << "the blocking panel of a canvas drawn on top covers the control";
    // With the canvas off, the same point finds Sag again, which shows that the panel was what hid
    // it.
    engine.scene().find("Cover")->get<Canvas>()->setEnabled(false);
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 1230, 670)->name(), "Sag");
    engine.scene().find("Start")->get<Button>()->interactable = false;
    EXPECT_EQ(engine.services().ui.controls().controlAt(1280, 720, 640, 360), nullptr)
        << "a control that takes no presses still covers what is under it";
}

TEST_F(UiDrawTest, filled_images_are_cut_along_their_fill_method) {
    auto gauge = [](const std::string& name, const char* method, double fill) {
        return json{{"name", name},
                    {"components", json::array({{{"type", "Image"},
                                                 {"anchor", {0, 0}},
                                                 {"pivot", {0, 0}},
                                                 {"offset", {0, 0}},
                                                 {"size", {200, 50}},
                                                 {"filled", true},
                                                 {"fillMethod", method},
                                                 {"fill", fill}}})}};
    };
    json canvas = {{"name", "HUD"},
                   {"components", json::array({{{"type", "Canvas"}}})},
                   {"children", json::array({gauge("h", "horizontal", 0.25), gauge("v", "vertical", 0.4),
                                             gauge("none", "horizontal", 0.0)})}};
    load(json::array({canvas}));
    drawCanvases(engine.scene(), 1280, 720, nullptr, {}, list);
    const UiQuad* h = quadOf("h");
    const UiQuad* v = quadOf("v");
    // Stops the test here if either quad is missing, since both pointers are read below.
    ASSERT_TRUE(h && v);
    EXPECT_EQ(quadOf("none"), nullptr) << "an empty gauge draws nothing";
    EXPECT_FLOAT_EQ(h->x0, 0.0f);
    EXPECT_FLOAT_EQ(h->x1, 50.0f) << "a quarter of 200 from the left";
    // The picture is cut and not squeezed: a quarter of the width shows a quarter of the texture.
    EXPECT_FLOAT_EQ(h->u1, 0.25f);
    EXPECT_FLOAT_EQ(v->y1, 720.0f) << "vertical fills grow from the bottom";
    EXPECT_FLOAT_EQ(v->y0, 720.0f - 20.0f);
    // A fill of 0.4 leaves 20 of the 50 pixels, y 700 to 720. As v runs downwards, the lower 40 %
    // of the texture starts at v 0.6.
    EXPECT_FLOAT_EQ(v->v0, 0.6f);
    // A fill of 1.5 counts as 1, so the bar is 200 wide and not 300. The quad has to be looked up
    // again after redrawing, as h pointed into the cleared list.
    engine.scene().find("h")->get<Image>()->setFill(1.5f);
    list.clear();
    drawCanvases(engine.scene(), 1280, 720, nullptr, {}, list);
    EXPECT_FLOAT_EQ(quadOf("h")->x1, 200.0f) << "fill is clamped by the image";
}

TEST_F(UiDrawTest, texts_sit_inside_their_rectangle_by_alignment_and_cover_turkish_letters) {
    const std::string path = FontAtlas::defaultFontPath();
    if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto font = FontAtlas::fromFile(path);
    for (char32_t c : std::u32string(U"ĞÜŞİÖÇğüşıöç0123456789,.:←→★—“”−"))
        EXPECT_TRUE(font->covers(c)) << static_cast<uint32_t>(c);
    EXPECT_FALSE(font->covers(U'漢'));
    UiDrawList unknown;
    // A letter the font lacks still takes one quad, so it shows up in the text instead of
    // vanishing. The colour is dark, which keeps a shadow from adding a second quad.
    drawText("漢", ScreenRect{0, 0, 100, 50}, 20, Color(0, 0, 0, 1), TextAlign::Left, *font, unknown);
    EXPECT_EQ(unknown.quads.size(), 1u) << "drawn as '?'";

    const ScreenRect r{100, 50, 400, 80};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        UiDrawList l;
        drawText("Zırhlı Yol", r, 40, Color(0.1f, 0.1f, 0.1f, 1), align, *font, l);  // dark: no outline
        // The text has ten characters, and the space gives no quad.
        ASSERT_EQ(l.quads.size(), 9u) << "one quad per visible glyph";
        // The bounds start inside out, so the first glyph sets all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const UiQuad& q : l.quads) {
            EXPECT_EQ(q.texture, UiTexture::Font);
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1), y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        EXPECT_GE(x0, r.x - 2);
        EXPECT_LE(x1, r.x + r.w + 2);
        EXPECT_GE(y0, r.y);
        EXPECT_LE(y1, r.y + r.h);
        const float mid = (x0 + x1) / 2;
        // How far the text lies from where its alignment puts it, ideally 0: from the left edge at
        // x 100, from the right edge at x 500, or from the middle at x 300.
        const float expected = align == TextAlign::Left    ? x0 - r.x
                               : align == TextAlign::Right ? r.x + r.w - x1
                                                           : mid - (r.x + r.w / 2);
        EXPECT_NEAR(expected, 0.0f, 6.0f) << "alignment " << static_cast<int>(align);
    }
    UiDrawList light;
    drawText("A", r, 40, Color(1, 1, 1, 1), TextAlign::Center, *font, light);
    ASSERT_EQ(light.quads.size(), 2u) << "light text: a shadow, then the glyph with its outline";
    // The shadow's fill is fully transparent and only its outline colour has any alpha, so the
    // outline alone makes it visible.
    EXPECT_EQ(light.quads[0].color.a, 0.0f);
    EXPECT_GT(light.quads[0].outline.a, 0.0f);
    EXPECT_GT(light.quads[0].x0, light.quads[1].x0) << "the shadow falls down and to the right";
    EXPECT_EQ(light.quads[1].color, Color(1, 1, 1, 1)) << "the glyph itself comes last, on top";
    EXPECT_GT(light.quads[1].outline.a, 0.5f);
}

TEST_F(UiDrawTest, an_advertisement_card_covers_the_whole_screen) {
    drawAdCard(800, 600, 0.5f, AdCardText{"Ad", "soon"}, nullptr, list);
    ASSERT_FALSE(list.quads.empty());
    // The background has to be the first quad, or it would hide the parts of the card painted
    // before it. Its alpha of 1 keeps the scene from showing through.
    const UiQuad& bg = list.quads.front();
    EXPECT_EQ(bg.x0, 0.0f);
    EXPECT_EQ(bg.y0, 0.0f);
    EXPECT_EQ(bg.x1, 800.0f);
    EXPECT_EQ(bg.y1, 600.0f);
    EXPECT_EQ(bg.color.a, 1.0f);
}

}  // namespace
}  // namespace zy::test
