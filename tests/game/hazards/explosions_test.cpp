// Explosions: who explodes on what, the sound, the particles, and the stress every live
// camera-shake receiver in range takes.
#include "game/hazards/explosions.h"

#include "platform/audio/audio.h"
#include "platform/engine/camera_shake.h"
#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Small scenes built from JSON are loaded, an explosion is set off by a trigger entry, a start or
// a key, and its effects are read back from the components it reached. The helpers supply the
// roles: the exploding object with its own sound and particles, camera-shake receivers at chosen
// distances, and plain solids whose tag decides the rule. Trauma is read straight after enter(),
// with no frame in between, so the expected values are plain sums of pulses. The last test stands
// apart and checks a body that a held key sets loose.
json clipAssets() { return {{"clips", {{"boom", {{"seconds", 1.0}, {"layers", json::array()}}}}}}; }

json explosion(const std::string& name, const std::string& tag, json pos = {0, 0, 0}, json settings = json::object()) {
    // The "@" reference resolves through the "id" set below, so both must use the same name. It
    // makes the script play the AudioSource on its own object, which is the one sound() reads.
    settings["AS"] = "@" + name;
    return object(
        name, {{"id", name},
               {"tag", tag},
               {"position", pos},
               {"components",
                json::array({trigger(), {{"type", "AudioSource"}, {"clip", "boom"}}, {{"type", "ParticleSystem"}}})},
               {"scripts", json::array({script("TraumaInducer", settings)})}});
}
json receiver(const std::string& name, json pos, bool active = true) {
    return object(name, {{"position", pos}, {"active", active}, {"scripts", json::array({script("CameraShake")})}});
}
// Placed 1000 units up, away from the explosions near the origin, so the contact a test sees is
// the one it delivers itself with enter().
json tagged(const std::string& name, const std::string& tag) {
    return object(name, {{"tag", tag}, {"position", {0, 1000, 0}}, {"components", json::array({solid()})}});
}

class ExplosionTest : public GameTest {
protected:
    float trauma(const std::string& n) { return get<CameraShake>(n).trauma(); }
    AudioSource& sound(const std::string& n) { return get<AudioSource>(n); }
};

TEST_F(ExplosionTest, stress_falls_off_along_an_inverted_parabola_and_stops_at_the_range) {
    load(
        json::array({explosion("boom", "Untagged", {10, 0, 0}), receiver("at0", {10, 0, 0}),
                     receiver("half", {10, 250, 0}), receiver("edge", {10, 0, -500}), receiver("beyond", {510.5, 0, 0}),
                     receiver("off", {10, 0, 0}, false), tagged("barrel", "varil")}),
        clipAssets());
    enter(obj("boom"), obj("barrel"));
    // The values fit 0.6 * (1 - (d / 500)^2). "half" is 250 away, giving 0.6 * 0.75 = 0.45, and
    // "edge" is exactly 500 away, giving 0. "beyond" lies at 500.5, where the same formula would
    // turn negative, so it has to be cut off.
    EXPECT_FLOAT_EQ(trauma("at0"), 0.6f);
    EXPECT_FLOAT_EQ(trauma("half"), 0.45f);
    EXPECT_FLOAT_EQ(trauma("edge"), 0.0f);
    EXPECT_FLOAT_EQ(trauma("beyond"), 0.0f);
    EXPECT_FLOAT_EQ(trauma("off"), 0.0f) << "a receiver on an inactive object takes nothing";
    // Stress adds up and is clamped at 1.
    enter(obj("boom"), obj("barrel"));
    // The second pulse would make 0.6 + 0.6 = 1.2, which the clamp holds at 1, while 0.45 + 0.45 =
    // 0.9 stays below it.
    EXPECT_FLOAT_EQ(trauma("at0"), 1.0f);
    EXPECT_FLOAT_EQ(trauma("half"), 0.9f);
    // A disabled receiver takes nothing either.
    get<CameraShake>("half").setEnabled(false);
    // Had the disabled receiver still listened, this third pulse would have pushed "half" from 0.9
    // to the clamp at 1, so an unchanged 0.9 tells the two apart.
    enter(obj("boom"), obj("barrel"));
    EXPECT_FLOAT_EQ(trauma("half"), 0.9f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ExplosionTest, each_tag_explodes_by_its_own_rule) {
    struct Case {
        std::string selfTag, otherTag;
        float stress;  // at distance 0, from rest
        bool sound;
    };
    // The pairs matter, not the single tags: "Tank" gives two pulses with sound on a "Dus Tank"
    // but one silent pulse on an untagged object.
    const Case cases[] = {
        {"Dus Tank", "Tank", 1.0f, true},   // two pulses of 0.6, clamped
        {"Untagged", "Tank", 0.6f, false},  // one silent pulse
        {"Untagged", "varil", 0.6f, true},  {"Untagged", "Roket", 0.6f, true},    {"Untagged", "Rokett", 0.6f, true},
        {"Dus Tank", "Rokett", 0.6f, true}, {"Untagged", "bariyer", 0.0f, false}, {"Dus Tank", "Untagged", 0.0f, false},
    };
    for (const Case& c : cases) {
        // Loading afresh for each pair starts the receiver at 0 and the source silent. Both
        // objects sit at the origin, so one pulse is worth the full 0.6.
        load(json::array({explosion("boom", c.selfTag), receiver("cam", {0, 0, 0}), tagged("other", c.otherTag)}),
             clipAssets());
        enter(obj("boom"), obj("other"));
        EXPECT_FLOAT_EQ(trauma("cam"), c.stress) << c.selfTag << " entered by " << c.otherTag;
        EXPECT_EQ(sound("boom").isPlaying(), c.sound) << c.selfTag << " entered by " << c.otherTag;
    }
}

TEST_F(ExplosionTest, particles_play_on_the_object_twice_and_on_its_active_descendants_once) {
    auto particles = [](const std::string& n, bool active, json children = json::array()) {
        return object(
            n,
            {{"active", active}, {"components", json::array({{{"type", "ParticleSystem"}}})}, {"children", children}});
    };
    json boom = explosion("boom", "Untagged");
    // The tree is boom > spark > smoke, with "hidden" as an inactive child of boom. "smoke" shows
    // that grandchildren are reached, "hidden" that inactive ones are skipped.
    boom["children"] =
        json::array({particles("spark", true, json::array({particles("smoke", true)})), particles("hidden", false)});
    load(json::array({boom, tagged("barrel", "varil")}), clipAssets());
    enter(obj("boom"), obj("barrel"));
    EXPECT_EQ(get<ParticleSystem>("boom").playCount(), 2u);
    EXPECT_EQ(get<ParticleSystem>("spark").playCount(), 1u);
    EXPECT_EQ(get<ParticleSystem>("smoke").playCount(), 1u);
    EXPECT_EQ(get<ParticleSystem>("hidden").playCount(), 0u);
}

TEST_F(ExplosionTest, an_object_tagged_YTank_explodes_with_sound_when_it_starts_and_only_then) {
    load(json::array({explosion("boom", "YTank"), receiver("cam", {0, 0, 0})}), clipAssets());
    // No entry is delivered here: loading the scene is enough to run the start and the explosion
    // with it. The receiver is shaken although it comes after the exploding object in the scene
    // list.
    EXPECT_FLOAT_EQ(trauma("cam"), 0.6f);
    EXPECT_TRUE(sound("boom").isPlaying());
    EXPECT_EQ(get<ParticleSystem>("boom").playCount(), 2u);
    obj("boom").setActive(false);
    obj("boom").setActive(true);
    // A frame runs after the toggle so that a repeated start would have had its chance to raise
    // the play count.
    frames(1);
    EXPECT_EQ(get<ParticleSystem>("boom").playCount(), 2u) << "reactivation does not explode again";
}

TEST_F(ExplosionTest, a_range_of_zero_is_reported_instead_of_shaking_with_undefined_stress) {
    // The receiver lies at distance 0, so dividing the distance by this Range would be 0 / 0.
    load(json::array({explosion("boom", "Untagged", {0, 0, 0}, {{"Range", 0}}), receiver("cam", {0, 0, 0}),
                      tagged("barrel", "varil")}),
         clipAssets());
    enter(obj("boom"), obj("barrel"));
    EXPECT_FLOAT_EQ(trauma("cam"), 0.0f);
    // ASSERT stops the test here if nothing was reported, since the next line indexes the first
    // error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Range must be above 0"), std::string::npos) << errors()[0];
}

TEST_F(ExplosionTest, Patlama_releases_its_body_while_K_is_held_and_leaves_it_loose) {
    load(json::array({object("crate", {{"components", json::array({body(true), solid()})},
                                       {"scripts", json::array({script("Patlama")})}})}));
    // Two frames without the key show that the body stays kinematic until K is down.
    frames(2);
    EXPECT_TRUE(get<RigidBody>("crate").isKinematic());
    engine.services().input.setKey(Key::K, true);
    frames(1);
    EXPECT_FALSE(get<RigidBody>("crate").isKinematic());
    engine.services().input.setKey(Key::K, false);
    // Letting go of K does not make the body kinematic again: the release is one-way.
    frames(2);
    EXPECT_FALSE(get<RigidBody>("crate").isKinematic());
}

}  // namespace
}  // namespace zy::test
