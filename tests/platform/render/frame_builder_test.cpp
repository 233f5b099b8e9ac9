// A frame's draw data as a backend is handed it: the fixture scene's shapes, sprites and UI quads
// by picture, the advertisement card in place of the world, and the pictures' numbers across
// scene loads. A recording backend stands in for the GPU.
#include "platform/render/frame_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/render/shadow_key.h"
#include "platform/scene/scene.h"
#include "tests/support/recorder.h"
#include "tests/support/recording_backend.h"

namespace zy::test {
namespace {

using nlohmann::json;

const std::string kScene = std::string(ZY_TEST_DATA) + "/render_scene.json";

class FrameBuilderTest : public ::testing::Test {
protected:
    Engine engine{testRegistry(), quietDesc()};
    FrameBuilder builder;
    RecordingBackend backend;
    const RecordingBackend::Frame& draw(const FrameOverlay& overlay = {}, const Scene* scene = nullptr) {
        if (!scene && engine.hasScene()) scene = &engine.scene();
        backend.render(
            builder.build(scene, engine.services().time.time(), engine.sceneLoads(), overlay, 1280, 720, nullptr));
        return backend.frames.back();
    }
    static json fixture() {
        std::ifstream in(kScene);
        return json::parse(in);
    }
};

TEST_F(FrameBuilderTest, the_fixture_scene_submits_its_shapes_sprites_and_ui_quads_by_picture) {
    engine.loadSceneFile(kScene);
    const auto& f = draw();
    EXPECT_TRUE(f.world);
    EXPECT_EQ(f.width, 1280);
    EXPECT_EQ(f.height, 720);
    // Box, cylinder, cone, sphere, capsule, plane: the strip's four boxes and the crate, the barrel's
    // two cylinders, the rocket, the ball and the ground; the disabled box is not there.
    const std::array<size_t, kShapeCount> shapes{5, 2, 1, 1, 1, 1};
    EXPECT_EQ(f.instances, shapes);
    EXPECT_EQ(f.spritePictures, std::vector<std::string>{"sign"});
    EXPECT_EQ(f.particles, 0u) << "the burst has not been played";
    // Without a font the texts are left out: the two button backs and the gauge's sprite.
    EXPECT_EQ(f.whiteQuads, 2u);
    EXPECT_EQ(f.uiPictures, std::vector<std::string>{"gauge"});
    EXPECT_EQ(f.fontQuads, 0u);
    for (const UiQuad& q : f.ui) {
        EXPECT_EQ(q.sprite, nullptr) << "the data names pictures, not the scene's sprites";
        EXPECT_EQ(q.element, nullptr);
    }
    engine.scene().find("Boom")->get<ParticleSystem>()->play();
    EXPECT_EQ(draw().particles, 40u) << "a burst just played: every particle";
}

TEST_F(FrameBuilderTest, the_advertisement_card_covers_the_world_and_before_a_scene_nothing_is_drawn) {
    const auto& none = draw();
    EXPECT_FALSE(none.world);
    EXPECT_TRUE(none.ui.empty());
    engine.loadSceneFile(kScene);
    FrameOverlay card;
    card.adShowing = true;
    card.adProgress = 0.5f;
    const auto& f = draw(card);
    EXPECT_FALSE(f.world);
    EXPECT_TRUE(f.adCard);
    EXPECT_EQ(f.instances, (std::array<size_t, kShapeCount>{}));
    EXPECT_TRUE(f.uiPictures.empty()) << "none of the scene's canvases";
    EXPECT_GE(f.whiteQuads, 3u) << "the screen, the card, the bar";
}

TEST_F(FrameBuilderTest, a_reloaded_scene_keeps_its_pictures_numbers_and_a_changed_recipe_gets_a_new_one) {
    engine.loadSceneFile(kScene);
    draw();
    const FrameData& first = builder.data();
    const PictureId sign = first.world.sprites.at(0).picture;
    ASSERT_NE(sign, 0u);
    engine.loadSceneFile(kScene);  // a restart: new sprites, the same recipes
    const auto& again = draw();
    EXPECT_EQ(again.sceneLoads, engine.sceneLoads());
    EXPECT_EQ(builder.data().world.sprites.at(0).picture, sign);
    EXPECT_EQ(builder.pictures().size(), 2u) << "made once each: sign and gauge";

    json changed = fixture();
    changed["assets"]["sprites"]["sign"]["size"] = {32, 48};
    engine.loadSceneJson(changed, "changed.scene.json");
    draw();
    const PictureId now = builder.data().world.sprites.at(0).picture;
    EXPECT_NE(now, sign) << "the new scene's sign is another picture, wherever its sprite lives";
    EXPECT_EQ(builder.pictures().at(now).recipe, changed["assets"]["sprites"]["sign"]);
    EXPECT_EQ(builder.pictures().at(now).name, "sign");
}

// The shadow map's casters are the frame's solid parts, not its flat ones (the road's slabs, the
// ground); its key follows a caster moved by a texel.
TEST_F(FrameBuilderTest, the_shadow_plan_casts_from_solid_parts_and_its_key_follows_them) {
    engine.loadSceneFile(kScene);
    draw();
    ShadowPlan plan;
    planShadows(builder.data().world, 512, 420.0f, plan);
    std::array<size_t, kShapeCount> byShape{};
    for (const auto& [shape, at] : plan.casters) ++byShape[static_cast<size_t>(shape)];
    // Box, cylinder, cone, sphere, capsule, plane: the crate, the barrel, the rocket, the ball.
    EXPECT_EQ(byShape, (std::array<size_t, kShapeCount>{1, 2, 1, 1, 1, 0}));
    const uint64_t before = plan.key;
    planShadows(builder.data().world, 512, 420.0f, plan);
    EXPECT_EQ(plan.key, before) << "the same frame, the same map";
    SceneObject& crate = *engine.scene().find("Crate");
    crate.setLocalPosition(crate.localPosition() + Vec3(0.01f, 0, 0));
    draw();
    planShadows(builder.data().world, 512, 420.0f, plan);
    EXPECT_EQ(plan.key, before) << "moved by far less than a texel";
    crate.setLocalPosition(crate.localPosition() + Vec3(5.0f, 0, 0));
    draw();
    planShadows(builder.data().world, 512, 420.0f, plan);
    EXPECT_NE(plan.key, before);
}

// A new scene's sprite may live where an old one did: its picture is its recipe's once the scene
// has changed.
TEST(ScenePictures, a_sprite_at_an_old_sprites_address_is_its_own_picture_after_a_scene_change) {
    PictureBook book;
    ScenePictures pictures(book);
    std::optional<Sprite> slot;
    slot.emplace("sign", json{{"size", {8, 8}}});
    const PictureId first = pictures.of(&*slot);
    EXPECT_EQ(pictures.of(&*slot), first);
    slot.reset();
    slot.emplace("sign", json{{"size", {16, 16}}});  // the same address, another recipe
    pictures.sceneChanged();
    const PictureId second = pictures.of(&*slot);
    EXPECT_NE(second, first);
    EXPECT_EQ(book.at(second).recipe, (json{{"size", {16, 16}}}));
    EXPECT_EQ(pictures.of(nullptr), 0u);
    EXPECT_THROW(book.at(7), std::out_of_range);
}

}  // namespace
}  // namespace zy::test
