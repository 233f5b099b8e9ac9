// A small scene around the vehicle: the vehicle with its shield visual and friction sound, the HUD
// with Göstergeler, the engine and pickup sounds, a results canvas and the steering buttons.
#pragma once

#include "game/audio/sounds.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "tests/support/game_fixture.h"

namespace zy::test {

// Supplies the clips and sprites that vehicleObjects refers to by plain name, such as "sürtünme"
// or "R5", so a name changed in one has to change in the other. Only the starter clip's length can
// be chosen; the other lengths are fixed.
inline json vehicleAssets(double starterSeconds = 48.0) {
    auto clip = [](double s) { return json{{"seconds", s}, {"layers", json::array()}}; };
    return {{"clips",
             {{"marş", clip(starterSeconds)},
              {"motor", clip(4)},
              {"sürtünme", clip(2)},
              {"kalkan", clip(0.5)},
              {"tamir", clip(0.5)},
              {"doldur", clip(0.5)}}},
            {"sprites",
             {{"R1", {{"size", {4, 4}}}},
              {"R2", {{"size", {4, 4}}}},
              {"R3", {{"size", {4, 4}}}},
              {"R4", {{"size", {4, 4}}}},
              {"R5", {{"size", {4, 4}}}}}}};
}

// `frozenY`: the body may not move in y (no ground in this scene); a fall releases it.
inline json vehicleObjects(bool frozenY = true) {
    // Other objects point here through the id, as "@tank", while the accessors of VehicleTest look
    // it up by the name "tankfbx".
    json tank = object("tankfbx", {{"id", "tank"}, {"tag", "Tank"}, {"position", {-61, -39.71, -14.5}}});
    // Rotation is locked on all three axes and x and z stay free to move. The box is 8 high around
    // a centre at y 4, so in local space it spans y 0 to 8 and the object's origin lies on its
    // bottom face.
    tank["components"] = {{{"type", "RigidBody"},
                           {"mass", 30},
                           {"drag", 5},
                           {"freezeRotation", {true, true, true}},
                           {"freezePosition", {false, frozenY, false}}},
                          {{"type", "BoxCollider"}, {"center", {0, 4, 0}}, {"size", {22, 8, 12}}, {"friction", 0}}};
    // The script goes on after the assignment above, which replaces the whole component list.
    tank = withScript(tank, "SürüsYap",
                      {{"İtem_sesler", "@items"},
                       {"Sesler", "@sesler"},
                       {"Gösterge", "@hud"},
                       {"Restart", "@results"},
                       {"Sürtünme", "@surt"}});
    // The shield starts at scale zero, so it has no visible size until something scales it up. The
    // id "surt" is the target of the script's "@surt".
    tank["children"] = {
        object("Koruma Kalkanı", {{"scale", {0, 0, 0}}}),
        object("Sürtünme",
               {{"id", "surt"}, {"components", {{{"type", "AudioSource"}, {"clip", "sürtünme"}, {"loop", true}}}}})};
    // The vehicle and this object refer to each other, so a scene with only one of them leaves a
    // reference without its target.
    json sesler = withScript(object("Sesler", {{"id", "sesler"}, {"components", {{{"type", "AudioSource"}}}}}),
                             "Sesler", {{"Marş", "marş"}, {"Motor", "motor"}, {"Tank", "@tank"}});
    // AS points back at the object that carries the script, whose AudioSource has no clip of its
    // own here.
    json items =
        withScript(object("İtem_Sesler", {{"id", "items"}, {"components", {{{"type", "AudioSource"}}}}}), "İtem_Sesler",
                   {{"AS", "@items"}, {"Kalkan", "kalkan"}, {"Tamir", "tamir"}, {"Doldur", "doldur"}});
    auto ui = [](const std::string& name, const std::string& id, json comp) {
        return object(name, {{"id", id}, {"components", {comp}}});
    };
    // Values with "@" name an object by id; those without, like R1, name an asset.
    json hud = withScript(object("HUD", {{"id", "hud"}, {"components", {{{"type", "Canvas"}}}}}), "Göstergeler",
                          {{"Puan", "@puan"},
                           {"Puan2", "@puan2"},
                           {"CanG", "@cang"},
                           {"ZırhG", "@zirhg"},
                           {"FüzeG", "@fuzeg"},
                           {"R1", "R1"},
                           {"R2", "R2"},
                           {"R3", "R3"},
                           {"R4", "R4"},
                           {"R5", "R5"}});
    // The two labels start with different texts, neither a number, so a test can tell an untouched
    // label from a written one.
    hud["children"] = {ui("Puan", "puan", {{"type", "Text"}, {"text", "başta"}}),
                       ui("Puan2", "puan2", {{"type", "Text"}, {"text", "başta2"}}),
                       ui("CanG", "cang", {{"type", "Image"}, {"filled", true}}),
                       ui("ZırhG", "zirhg", {{"type", "Image"}, {"filled", true}}),
                       ui("FüzeG", "fuzeg", {{"type", "Image"}, {"sprite", "R5"}}),
                       withScript(ui("Sag", "sag", {{"type", "Button"}}), "ButonSagBas", {{"Tank", "@tank"}}),
                       withScript(ui("Sol", "sol", {{"type", "Button"}}), "ButonSolBas", {{"Tank", "@tank"}})};
    // The canvas starts disabled, so a test can see it being switched on.
    json results = object("Results", {{"id", "results"}, {"components", {{{"type", "Canvas"}, {"enabled", false}}}}});
    return {tank, sesler, items, hud, results};
}

// Loads the scene afresh before each test. The accessors dereference what they find without a
// check, so a test that loads other objects must keep these names and components.
class VehicleTest : public GameTest {
protected:
    VehicleTest() : GameTest(kScreenFrame) {}
    // Takes both defaults: y locked and a 48 second starter clip.
    void SetUp() override { load(vehicleObjects(), vehicleAssets()); }
    game::SürüsYap& car() { return get<game::SürüsYap>("tankfbx"); }
    game::Göstergeler& hud() { return get<game::Göstergeler>("HUD"); }
    RigidBody& body() { return *obj("tankfbx").get<RigidBody>(); }
    Canvas& results() { return *obj("Results").get<Canvas>(); }
    AudioSource& engineSound() { return *obj("Sesler").get<AudioSource>(); }
    // Starts a run and lifts the time scale to `scale` at once.
    void run(float scale = 1.25f) {
        setPref("Yürü", 1);
        // At 1.25, four real seconds make five seconds of game time.
        engine.services().time.setTimeScale(scale);
    }
};

}  // namespace zy::test
