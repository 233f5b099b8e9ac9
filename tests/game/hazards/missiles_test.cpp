// Player missiles: the flight, the "tags" key, removal at tanks and walls, and Yok_Ol.
#include "game/hazards/missiles.h"

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// The shipped missile's shape: the root flies with the rocket mover, the child (turned so that its
// +z is the root's +x) carries the collider and the flight script that writes "tags".
json missileTemplate() {
    // A missile template is kept under an inactive parent, fire() puts copies of it into play, and
    // frames() runs their starts and fixed steps. Contacts go to the child, which carries the
    // collider and the flight script, while trigger entries are handed to the root, which carries
    // the removal script. The preference key "tags" links the two halves: the flight script writes
    // the tag last touched, and Yok_Ol compares it with its own object's tag to decide on removal.
    // Its tests therefore set the key by hand and need no missile.
    json child = object("Füze model", {{"tag", "Rokett"},
                                       {"rotation", {0, 90, 0}},
                                       {"components", json::array({solid({1, 1, 3})})},
                                       {"scripts", json::array({script("Füze_Uçuş")})}});
    json root = object("Füze şablonu", {{"tag", "Rokett"},
                                        {"components", json::array({body(true)})},
                                        {"scripts", json::array({script("Roket_Hız"), script("DostRokYokol")})},
                                        {"children", json::array({child})}});
    // Only the parent is switched off; the template root itself stays active. A copy made outside
    // this parent is thus live at once, while the template never flies.
    return object("Şablonlar", {{"active", false}, {"children", json::array({root})}});
}
json tagged(const std::string& name, const std::string& tag, json pos = {0, 1000, 0}) {
    return object(name, {{"tag", tag}, {"position", pos}, {"components", json::array({solid()})}});
}

class MissileTest : public GameTest {
protected:
    SceneObject& fire(Vec3 at) {
        // The yaw of 180 degrees turns the root's +x to world -x, the flight direction the tests
        // expect. Copies carry the template's name, so keep the returned reference instead of
        // looking the missile up by name.
        return engine.services().scene.instantiate(obj("Füze şablonu"), at, eulerToQuat(Vec3(0, 180, 0)));
    }
};

TEST_F(MissileTest, a_copy_of_the_template_flies_straight_ahead_and_marks_tags_with_1) {
    // A value other than "1" is stored first, so the "1" read below must have been written by the
    // missile.
    engine.services().prefs.setString(game::keys::tags, "varil");
    load(json::array({missileTemplate()}));
    SceneObject& m = fire(Vec3(-70, -38, 12));
    EXPECT_TRUE(m.activeInHierarchy());
    frames(1);  // starts, then one step
    EXPECT_EQ(engine.services().prefs.getString(game::keys::tags), "1");
    frames(9);
    SceneObject& model = m.child(0);
    // 10 steps: the root 2.5 per step, the model 5 more per step (250 per second), along world -x.
    EXPECT_NEAR(m.position().x, -70 - 25.0f, 1e-3f);
    EXPECT_NEAR(model.position().x, -70 - 75.0f, 1e-3f);
    for (SceneObject* o : {&m, &model}) {
        EXPECT_NEAR(o->position().y, -38, 1e-3f);
        EXPECT_NEAR(o->position().z, 12, 1e-3f) << "no sideways drift";
    }
    EXPECT_FALSE(obj("Füze şablonu").activeInHierarchy()) << "the template itself stays out of play";
}

TEST_F(MissileTest, every_solid_contact_stores_the_touched_tag_and_logs_it) {
    load(json::array({missileTemplate(), tagged("debris", "Dus Tank Parça"), tagged("wall", "Untagged")}));
    SceneObject& m = fire(Vec3(0, 0, 0));
    frames(1);
    // The child is touched, not the root, because the collider and the script that writes "tags"
    // sit there.
    touch(m.child(0), obj("debris"));
    EXPECT_EQ(engine.services().prefs.getString(game::keys::tags), "Dus Tank Parça");
    touch(m.child(0), obj("wall"));
    EXPECT_EQ(engine.services().prefs.getString(game::keys::tags), "Untagged");
    EXPECT_EQ(logLines().back(), "Untagged");
    EXPECT_EQ(logCount("Dus Tank Parça"), 1);
    fire(Vec3(0, 0, 0));
    // The reset to "1" comes with the new missile's first frame, overwriting the "Untagged" left
    // by the earlier one.
    frames(1);
    EXPECT_EQ(engine.services().prefs.getString(game::keys::tags), "1") << "a new missile resets the key at once";
}

TEST_F(MissileTest, a_missile_is_removed_by_enemy_tanks_and_missile_walls_only) {
    struct Case {
        std::string tag;
        bool removed;
    };
    for (const Case& c : {Case{"Dus Tank", true}, Case{"Roket Duvar", true}, Case{"varil", false}, Case{"Roket", false},
                          Case{"bariyer", false}, Case{"Tank", false}}) {
        // Each case loads a new scene, so a missile that survived the previous tag is not counted
        // again.
        load(json::array({missileTemplate(), tagged("other", c.tag)}));
        SceneObject& m = fire(Vec3(0, 0, 0));
        frames(1);
        enter(m, obj("other"));  // the root hears its child collider's entries
        // The count is taken one frame after the entry, so removal need not be finished inside the
        // contact itself.
        frames(1);
        int missiles = 0;
        // The template is a child of "Şablonlar" and not a scene root, so this counts fired copies
        // alone although the names are equal.
        for (SceneObject* o : engine.scene().roots()) missiles += o->name() == "Füze şablonu";
        EXPECT_EQ(missiles, c.removed ? 0 : 1) << c.tag;
    }
}

json yokOl(const std::string& name, const std::string& tag, float x) {
    return object(name, {{"tag", tag}, {"position", {x, 0, 0}}, {"scripts", json::array({script("Yok_Ol")})}});
}

TEST_F(MissileTest, Yok_Ol_removes_objects_of_the_tag_last_struck_once_past_450_beyond_Füze) {
    engine.services().prefs.setString(game::keys::tags, "hedef");
    // With Füze at x = -100 the limit falls at x = 350: "at" is exactly 450 beyond and stays,
    // "past" is 450.5 beyond and goes. "other" is far past it but has another tag.
    load(json::array({object("Füze", {{"position", {-100, 0, 0}}}), yokOl("at", "hedef", 350),
                      yokOl("past", "hedef", 350.5f), yokOl("other", "başka", 1000)}));
    frames(1);
    EXPECT_NE(engine.scene().find("at"), nullptr);
    EXPECT_EQ(engine.scene().find("past"), nullptr);
    EXPECT_NE(engine.scene().find("other"), nullptr);
    engine.services().prefs.setString(game::keys::tags, "1");
    // Now 500 beyond Füze, so distance no longer protects "at"; the "1" in the key is what keeps
    // it.
    obj("at").setPosition(Vec3(400, 0, 0));
    frames(1);
    EXPECT_NE(engine.scene().find("at"), nullptr) << "nothing goes while tags holds 1";
    // Same position, matching tag: the object goes in the next frame, which shows that the key is
    // read again while running.
    engine.services().prefs.setString(game::keys::tags, "hedef");
    frames(1);
    EXPECT_EQ(engine.scene().find("at"), nullptr);
}

TEST_F(MissileTest, Yok_Ol_without_an_object_named_Füze_reports_the_missing_reference) {
    load(json::array({yokOl("lonely", "x", 0)}));
    frames(1);
    ASSERT_EQ(errors().size(), 1u);
    // The message is searched for the lower-case "füze", not for the object's name "Füze".
    EXPECT_NE(errors()[0].find("füze"), std::string::npos) << errors()[0];
}

}  // namespace
}  // namespace zy::test
