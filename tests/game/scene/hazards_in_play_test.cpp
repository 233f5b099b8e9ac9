// The shipped scene in play: hazards as the road brings them, pass after pass. Enemy tanks are
// armed again on every pass of their segment.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/hazards/tanks.h"
#include "platform/physics/collider.h"
#include "tests/game/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

class HazardsInPlayTest : public ScriptTest {
protected:
    void SetUp() override { engine.loadSceneFile(kScene); }
    // A shield-mode run at full speed: nothing ends it, ramming included.
    void startShieldRun() {
        setPref("Koruma", 1);
        engine.click(obj("Start"));
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (SceneObject* o : engine.scene().objects())
            if (T* s = o->get<T>()) out.push_back(s);
        return out;
    }
};

// Every enemy tank of every tank segment in the catalogue: each pass, a missile is put on it as soon
// as its segment is laid (the vehicle rams some first), and by the time the segment is handed back
// the tank must be armed again. Two checked passes of every tank at least.
TEST_F(HazardsInPlayTest, every_enemy_tank_is_armed_again_before_its_segment_leaves_the_road_on_every_pass) {
    startShieldRun();
    const SceneObject& missile = obj("Füze Şablonu");
    struct Watch {
        bool shot = false, destroyed = false;
        int passes = 0;
    };
    std::map<game::Tank_Patla*, Watch> tanks;
    for (game::Tank_Patla* t : all<game::Tank_Patla>()) tanks[t];
    ASSERT_EQ(tanks.size(), 10u) << "the five tank layouts hold 10 tanks";
    std::map<const SceneObject*, bool> wasOnRoad;
    std::set<std::string> unarmed;
    auto covered = [&] {
        for (auto& [t, w] : tanks)
            if (w.passes < 2) return false;
        return true;
    };
    for (int f = 0; f < 60 * 60 * 30 && !covered(); ++f) {  // at most half an hour of play
        engine.frame(1.0f / 60.0f);
        for (auto& [t, w] : tanks) {
            SceneObject& tank = t->object();
            const SceneObject& segment = *tank.parent();
            const bool onRoad = segment.activeSelf();
            const BoxCollider& trigger = *tank.get<BoxCollider>();
            if (onRoad && !w.shot && trigger.enabled() && tank.position().x < -150.0f) {
                engine.instantiate(missile, tank.position() + Vec3(0.0f, 4.5f, 0.0f), identityQuat());
                w.shot = true;
            }
            if (onRoad && !trigger.enabled()) w.destroyed = true;
            if (wasOnRoad[&segment] && !onRoad) {  // handed back this frame
                if (!trigger.enabled())
                    unarmed.insert(segment.name() +
                                   num(" tank ", std::lround(tank.position().x - segment.position().x)) +
                                   " behind the root");
                if (w.destroyed) ++w.passes;
                w = Watch{false, false, w.passes};
            }
        }
        for (auto& [t, w] : tanks) wasOnRoad[t->object().parent()] = t->object().parent()->activeSelf();
    }
    for (auto& [t, w] : tanks)
        EXPECT_GE(w.passes, 2) << t->object().parent()->name() << " at x " << t->object().localPosition().x;
    EXPECT_TRUE(unarmed.empty()) << "left unarmed: " << testing::PrintToString(unarmed);
    EXPECT_EQ(prefInt("Yürü"), 1);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace zy::test
