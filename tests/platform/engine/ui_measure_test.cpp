// The safe area and the UI measures: canvases lay out inside the insets, controls are hit where
// they then are, and the measures read capitals, controls and what pokes out of the safe area.
#include "platform/engine/ui_measure.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_draw.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// The pivot equals the anchor, so the offset runs from a corner of the parent to the same corner
// of the control. With anchor {1, 0} and offset {-20, 20} the lower right corner sits 20 units in
// from the right and 20 up.
json rectOf(json anchor, json offset, json size) {
    return {{"anchor", anchor}, {"pivot", anchor}, {"offset", offset}, {"size", size}};
}

class UiMeasureTest : public ::testing::Test {
protected:
    Engine engine{testRegistry(), quietDesc()};
    void SetUp() override {
        json button = rectOf({1, 0}, {-20, 20}, {120, 90});
        button["type"] = "Button";
        // The picture is a copy of the button's rectangle, which lets the test compare what is
        // drawn with what is hit.
        json picture = button;
        picture["type"] = "Image";
        json label = rectOf({0, 1}, {20, -20}, {300, 40});
        label.update({{"type", "Text"}, {"text", "SÜRE"}, {"fontSize", 30}});
        json canvas = {{"name", "HUD"},
                       {"components", json::array({{{"type", "Canvas"}, {"scale", "shortSide"}}})},
                       {"children", json::array({{{"name", "Ateş"}, {"components", json::array({picture, button})}},
                                                 {{"name", "Etiket"}, {"components", json::array({label})}}})}};
        engine.loadSceneJson({{"objects", json::array({canvas})}}, "ui.scene.json");
    }
};

TEST_F(UiMeasureTest, canvases_lay_out_inside_the_safe_area_and_controls_are_hit_there) {
    const SceneObject& fire = *engine.scene().find("Ateş");
    struct Case {
        // Insets run top, right, bottom, left. On the 390 by 844 screen 763 px of height remain,
        // so the width is the short side and the scale is 390 / 720 = 0.5417: the button becomes
        // 65 by 48.75 px with its corner at about (314.2, 750.4). Held sideways, 390 - 21 = 369 is
        // the short side.
        UiScreen screen;
        ScreenRect fireRect;  // the control hangs from the safe area's lower right corner
    } cases[] = {
        {{1280, 720, {}}, {1280 - 20 - 120, 720 - 20 - 90, 120, 90}},
        // Upright with a notch and a home bar: the short side of what is left sets the scale.
        {{390, 844, {47, 0, 34, 0}},
         {390 - (20 + 120) * 390.f / 720, 844 - 34 - (20 + 90) * 390.f / 720, 120 * 390.f / 720, 90 * 390.f / 720}},
        {{844, 390, {0, 47, 21, 47}},
         {844 - 47 - (20 + 120) * 369.f / 720, 390 - 21 - (20 + 90) * 369.f / 720, 120 * 369.f / 720,
          90 * 369.f / 720}},
    };
    for (const Case& c : cases) {
        engine.services().ui.setScreen(c.screen);
        const ScreenRect r = fire.get<Button>()->screenRect(c.screen);
        EXPECT_NEAR(r.x, c.fireRect.x, 0.01f) << c.screen.w;
        EXPECT_NEAR(r.y, c.fireRect.y, 0.01f) << c.screen.w;
        EXPECT_NEAR(r.w, c.fireRect.w, 0.01f) << c.screen.w;
        // A point one pixel inside the lower left corner must find the button, and one a pixel
        // past the right edge must find nothing. Together they catch a hit area that ignores the
        // insets.
        EXPECT_EQ(engine.services().ui.controls().controlAt(c.screen.w, c.screen.h, r.x + 1, r.y + r.h - 1), &fire)
            << c.screen.w;
        EXPECT_EQ(engine.services().ui.controls().controlAt(c.screen.w, c.screen.h, r.x + r.w + 1, r.y + 1), nullptr)
            << "beside it";

        UiDrawList list;
        drawCanvases(engine.scene(), c.screen, nullptr, {}, list);
        // The picture gives the single quad; the button and the label add none to this list.
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_NEAR(list.quads[0].x0, r.x, 0.01f) << "drawn where it is hit";
        EXPECT_NEAR(list.quads[0].y1, r.y + r.h, 0.01f);

        const UiMeasures m = measureUi(engine);
        EXPECT_EQ(m.outside, 0) << c.screen.w;
        // The button is 120 by 90 units, so its height is the smaller side and the one measured.
        EXPECT_NEAR(m.minControl, r.h, 0.01f);
        // Worked out here from the safe area's short side over 720 units, so the text check does
        // not lean on the layout code's own scale.
        const float k = std::min(c.screen.safeRect().w, c.screen.safeRect().h) / 720;
        EXPECT_NEAR(m.minTextCap, 30 * k * kUiCapHeight, 0.01f);
    }
}

TEST_F(UiMeasureTest, what_reaches_past_the_safe_area_is_counted_and_a_covered_or_hidden_control_is_not_measured) {
    engine.services().ui.setScreen(UiScreen{390, 844, {47, 0, 34, 0}});
    SceneObject& label = *engine.scene().find("Etiket");
    // The label hangs from the left edge, so at a scale of 0.5417 an offset of -40 puts its left
    // side about 21.7 px past the safe area. The left inset is 0 here, so that is off the screen
    // as well.
    label.get<Text>()->rect.offset = {-40, -20};  // its left edge past the safe area's
    EXPECT_EQ(measureUi(engine).outside, 1);
    label.get<Text>()->text.clear();
    EXPECT_EQ(measureUi(engine).outside, 0) << "an empty text shows nothing";
    EXPECT_EQ(measureUi(engine).texts, 0);

    engine.scene().find("Ateş")->get<Button>()->interactable = false;
    EXPECT_EQ(measureUi(engine).controls, 0) << "a control that takes no press is not reachable";
    // With no control to measure the smallest size is 0, so a reader has to look at the count
    // before taking it for a tiny control.
    EXPECT_EQ(measureUi(engine).minControl, 0.0f);
}

TEST(UiCapHeight, the_constant_is_the_ui_fonts_own_capital_height) {
    const std::string path = FontAtlas::defaultFontPath();
    if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto font = FontAtlas::fromFile(path);
    // Half a pixel at size 100 means the constant may be off by 0.005 of the font size at most.
    // The text measure multiplies by this constant, so a change of font has to change it too.
    EXPECT_NEAR(font->capHeight(100.0f), kUiCapHeight * 100.0f, 0.5f);
}

TEST(SafeArea, an_advertisement_card_keeps_its_words_readable_and_inside_on_a_phone_held_either_way) {
    for (UiScreen s :
         {UiScreen{390, 844, {47, 0, 34, 0}}, UiScreen{844, 390, {0, 47, 21, 47}}, UiScreen{1280, 720, {}}}) {
        const AdCardLayout l = adCardLayout(s);
        // The line's font size times the capital height gives the height of a capital in pixels,
        // and 9 is the least accepted on all three screens.
        EXPECT_GE(l.lineSize * kUiCapHeight, 9.0f) << s.w;
        EXPECT_TRUE(s.safeRect().encloses(l.card)) << s.w;
        EXPECT_TRUE(s.safeRect().encloses(l.line)) << s.w;
    }
}

}  // namespace
}  // namespace zy::test
