// The shipped scene's models: parts of one mesh that would flicker against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

class MeshesTest : public GameTest {
protected:
    MeshesTest() : GameTest(kScreenFrame) {}
    void SetUp() override { engine.loadSceneFile(kScene); }
};

// A cone part: base radius 0.5 at y -0.5 and tip at y 0.5, scaled; its radius along x (or z) at
// height h of the mesh.
float coneRadius(const MeshPart& c, float h, bool alongZ) {
    const float hi = c.position.y + c.scale.y / 2;
    return (alongZ ? c.scale.z : c.scale.x) / 2 * (hi - h) / c.scale.y;
}

// Two upright cones on one axis (a snow cap on a mountain, say) whose sides lie on one surface
// where both reach would be drawn at the same depth there and flicker: the sides must stay at
// least 1% of the larger base radius apart at every height they share.
TEST_F(MeshesTest, no_two_cones_on_one_axis_share_their_side_surface) {
    std::string meshes;
    int pairs = 0;
    for (SceneObject* o : engine.scene().objects()) {
        const MeshRenderer* m = o->get<MeshRenderer>();
        if (!m) continue;
        for (size_t i = 0; i < m->parts.size(); ++i)
            for (size_t j = i + 1; j < m->parts.size(); ++j) {
                const MeshPart &a = m->parts[i], &b = m->parts[j];
                if (a.shape != Shape::Cone || b.shape != Shape::Cone) continue;
                if (!sameRotation(a.rotation, identityQuat()) || !sameRotation(b.rotation, identityQuat())) continue;
                if (std::fabs(a.position.x - b.position.x) > 1e-4f || std::fabs(a.position.z - b.position.z) > 1e-4f)
                    continue;
                ++pairs;
                const float margin = 0.01f * std::max(a.scale.x, b.scale.x) / 2;
                float closest = 1e30f;
                for (int k = 0; k <= 100; ++k) {
                    const float lo = std::max(a.position.y - a.scale.y / 2, b.position.y - b.scale.y / 2);
                    const float hi = std::min(a.position.y + a.scale.y / 2, b.position.y + b.scale.y / 2);
                    if (lo > hi) break;
                    const float h = lo + (hi - lo) * static_cast<float>(k) / 100;
                    for (bool z : {false, true})
                        closest = std::min(closest, std::fabs(coneRadius(a, h, z) - coneRadius(b, h, z)));
                }
                if (closest < margin) meshes += " " + o->name();
            }
    }
    EXPECT_GT(pairs, 0) << "the mountains carry snow caps";
    EXPECT_TRUE(meshes.empty()) << "flickering cones in" << meshes;
}

}  // namespace
}  // namespace zy::test
