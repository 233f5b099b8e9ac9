// What the renderer is asked to draw: the camera's view and handedness, which mesh parts are
// drawn, and how particle bursts age.
#include "platform/render/scene_view.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Tests load a scene built from json, then either project points through viewFor or let
// gatherScene fill draw and look at its lists. One draw serves a whole test, so a second gather
// must replace what the first left.
class SceneViewTest : public ::testing::Test {
protected:
    Engine engine{testRegistry(), quietDesc()};
    SceneDraw draw;
    void load(json objects) { engine.loadSceneJson({{"objects", objects}}, "view.scene.json"); }
    // Where a world point lands on a 1280 × 720 screen, in pixels from the top-left.
    glm::vec2 screenOf(Vec3 p) {
        // The view is worked out anew on every call, so a camera moved since the last one counts
        // without a frame being run.
        const ViewSetup v = viewFor(engine.scene(), 1280.0f / 720.0f);
        const glm::vec4 c = v.viewProj * glm::vec4(p, 1.0f);
        // Dividing by w gives -1 to 1 on both axes; y is flipped because pixels count downwards. A
        // y of 0.5 lands at (0.5 - 0.25) × 720 = 180. The point must be in front of the camera:
        // behind it w is negative and the result is mirrored.
        return {(c.x / c.w * 0.5f + 0.5f) * 1280.0f, (0.5f - c.y / c.w * 0.5f) * 720.0f};
    }
    // Adds up the lists of every shape, solid and see-through; particles and culled parts are not
    // in the sum.
    size_t meshCount() {
        size_t n = 0;
        for (auto& l : draw.opaque) n += l.size();
        for (auto& l : draw.blended) n += l.size();
        return n;
    }
};

// A camera at the origin, turned to look along -x. Keys in extra replace whole top-level entries,
// so giving components would drop the Camera itself.
json camera(json extra = json::object()) {
    json c = {{"name", "Camera"},
              {"position", {0, 0, 0}},
              {"rotation", {0, -90, 0}},
              {"components", json::array({{{"type", "Camera"}}})}};
    // update throws on a null json, hence the empty object as the default.
    c.update(extra);
    return c;
}

json box(const std::string& name, json position, json extra = json::object()) {
    json o = {{"name", name},
              {"position", position},
              {"components", json::array({{{"type", "MeshRenderer"}, {"shape", "box"}}})}};
    o.update(extra);
    return o;
}

TEST_F(SceneViewTest, looking_along_minus_x_shows_plus_z_on_the_right_and_plus_y_up) {
    load(json::array({camera()}));
    const glm::vec2 ahead = screenOf({-100, 0, 0}), right = screenOf({-100, 0, 20}), up = screenOf({-100, 20, 0});
    EXPECT_NEAR(ahead.x, 640, 0.5);
    EXPECT_NEAR(ahead.y, 360, 0.5);
    // The point ahead would be centred in a mirrored view too; this one tells them apart. In a
    // right-handed world forward × up, (-1,0,0) × (0,1,0), is -z, so +z on the right means a
    // left-handed view.
    EXPECT_GT(right.x, 700) << "+z must be to the right";
    EXPECT_LT(up.y, 300) << "+y must be up";
}

TEST_F(SceneViewTest, a_narrow_screen_keeps_the_width_of_the_view_and_a_wide_one_its_height) {
    load(json::array({camera()}));
    auto ndc = [&](Vec3 p, float aspect) {
        const glm::vec4 c = viewFor(engine.scene(), aspect).viewProj * glm::vec4(p, 1.0f);
        return glm::vec2(c.x / c.w, c.y / c.w);
    };
    const Vec3 side(-100, 0, 60), top(-100, 50, 0);
    // Were the height held in portrait as well, x would grow by (16/9) / (9/16), about 3.16 times.
    EXPECT_NEAR(ndc(side, 9.0f / 16.0f).x, ndc(side, 16.0f / 9.0f).x, 0.3f) << "portrait: nearly as wide as 16:9";
    EXPECT_LT(ndc(side, 9.0f / 16.0f).x, 1.0f) << "a point beside the road stays in sight in portrait";
    EXPECT_NEAR(ndc(top, 21.0f / 9.0f).y, ndc(top, 16.0f / 9.0f).y, 1e-5f) << "wider than 16:9: the same height";
}

TEST_F(SceneViewTest, the_view_follows_the_first_live_camera_and_its_shaken_transform) {
    // The inactive camera comes first, so picking by order alone would choose it, and its height
    // of 500 would throw the point far off the middle row.
    load(json::array({camera({{"name", "Off"}, {"active", false}, {"position", {0, 500, 0}}}), camera()}));
    EXPECT_NEAR(screenOf({-100, 0, 0}).y, 360, 0.5) << "the inactive camera is not used";
    engine.scene().find("Camera")->setLocalPosition({0, 0, -5});  // as a shake would move it
    EXPECT_GT(screenOf({-100, 0, 0}).x, 650) << "moving the camera left moves the world right";
}

TEST_F(SceneViewTest, only_live_mesh_renderers_are_drawn_and_parts_behind_the_camera_are_culled) {
    json disabled = box("disabled", {-50, 0, 0});
    disabled["components"][0]["enabled"] = false;
    // The child is active itself; only its parent keeps it from being drawn.
    json parent = {{"name", "parent"}, {"active", false}, {"children", json::array({box("child", {-50, 0, 0})})}};
    load(json::array({camera(), box("shown", {-50, 0, 0}), disabled, parent, box("behind", {50, 0, 0})}));
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    EXPECT_EQ(meshCount(), 1u);
    // Only the box behind the camera counts as culled; the disabled and inactive ones are passed
    // over before that.
    EXPECT_EQ(draw.culled, 1u);
    engine.scene().find("disabled")->get<MeshRenderer>()->setEnabled(true);
    engine.scene().find("parent")->setActive(true);
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    // Shown, disabled and child. Had the second gather added to the first, this would be 4.
    EXPECT_EQ(meshCount(), 3u);
}

TEST_F(SceneViewTest, parts_take_their_object_chain_and_own_transform_and_sort_by_translucency) {
    json parts = {
        {"type", "MeshRenderer"},
        {"parts",
         json::array({{{"shape", "sphere"}, {"position", {0, 2, 0}}, {"scale", {2, 2, 2}}, {"color", "#ff0000"}},
                      {{"shape", "box"}, {"scale", {-1, 1, 1}}, {"color", "#00ff0080"}}})}};
    json parent = {
        {"name", "parent"},
        {"position", {-100, 0, 0}},
        {"scale", {3, 3, 3}},
        {"children", json::array({{{"name", "m"}, {"position", {0, 1, 0}}, {"components", json::array({parts})}}})}};
    load(json::array({camera(), parent}));
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    // Each shape has two lists: the even index for ordinary parts, the odd one for mirrored parts,
    // whose negative scale reverses the winding of their triangles.
    const auto& spheres = draw.opaque[shapeIndex(Shape::Sphere) * 2];
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_NEAR(spheres[0].model[3].y, 9.0f, 1e-4f) << "parent scale 3 × (1 + 2)";
    // The length of the first column is the scale along x: 3 from the parent × 2 from the part.
    EXPECT_NEAR(glm::length(glm::vec3(spheres[0].model[0])), 6.0f, 1e-4f);
    const auto& mirrored = draw.blended[shapeIndex(Shape::Box) * 2 + 1];
    ASSERT_EQ(mirrored.size(), 1u) << "a see-through part with a negative scale";
    // The last two hex digits are the alpha: 80 is 128 of 255, below full, which puts the part
    // among the blended ones.
    EXPECT_NEAR(mirrored[0].color.a, 128 / 255.0f, 1e-3f);
}

TEST_F(SceneViewTest, opaque_parts_go_large_first_then_small_each_front_to_back) {
    // Looking along -x: spheres of radius 0.5 × scale at a distance; large on screen when the
    // radius over the distance is above kFineSize × tan(30°).
    auto sphere = [](const std::string& name, float x, float scale) {
        return json{{"name", name},
                    {"position", {x, 0, 0}},
                    {"scale", {scale, scale, scale}},
                    {"components", json::array({{{"type", "MeshRenderer"}, {"shape", "sphere"}}})}};
    };
    // Radius over distance is 1/400 = 0.0025, 10/50 = 0.2, 30/300 = 0.1 and 0.5/40 = 0.0125, in
    // this order. Sorting by distance alone would put "near small" first.
    load(json::array({camera(), sphere("far small", -400, 2), sphere("near big", -50, 20), sphere("far big", -300, 60),
                      sphere("near small", -40, 1)}));
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    const size_t k = static_cast<size_t>(shapeIndex(Shape::Sphere)) * 2;
    const auto& v = draw.opaque[k];
    ASSERT_EQ(v.size(), 4u);
    // Splits the list between large and small parts, two on each side here.
    EXPECT_EQ(draw.opaqueFine[k], 2u);
    const float xs[] = {-50, -300, -40, -400};  // large front to back, then small front to back
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(v[i].model[3].x, xs[i], 1e-3f) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(v[i].size >= kFineSize, i < 2) << i;
}

TEST_F(SceneViewTest, a_particle_burst_shows_for_its_duration_from_its_play) {
    json burst = {
        {"name", "burst"},
        {"position", {-100, 0, 0}},
        {"components", json::array({{{"type", "ParticleSystem"}, {"count", 16}, {"duration", 1.0}, {"speed", 10}}})}};
    load(json::array({camera(), burst}));
    // At scale 1 the seconds given to frame are the seconds the burst ages.
    engine.services().time.setTimeScale(1.0f);
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    EXPECT_TRUE(draw.particles.empty()) << "not played yet";
    ParticleSystem& p = *engine.scene().find("burst")->get<ParticleSystem>();
    p.play();
    engine.frame(0.5f);
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    ASSERT_EQ(draw.particles.size(), 16u);
    for (const auto& b : draw.particles) {
        // Speed 10 for 0.5 s is 5 units; the spread allows 2.125 to 5.125 from the burst's origin.
        EXPECT_NEAR(glm::length(b.centre - Vec3(-100, 0, 0)), 5.0f * 0.725f, 5.0f * 0.3f)
            << "speed × age, give or take its spread";
        EXPECT_GE(b.centre.y, -1e-3f) << "bursts spray upwards";
    }
    // 0.5 + 0.6 = 1.1 s since the play, past the duration of 1.
    engine.frame(0.6f);
    gatherScene(engine.scene(), engine.services().time.time(), 16.0f / 9.0f, draw);
    EXPECT_TRUE(draw.particles.empty()) << "over after its duration";
}

}  // namespace
}  // namespace zy::test
