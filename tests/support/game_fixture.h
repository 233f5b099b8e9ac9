// The fixture for game-script tests: the real engine with every game class, a scene built from a
// small JSON in the test (or the shipped one), frames of a length each suite chooses, helpers to
// reach objects, scripts, the store and the log, and helpers that hand a script's object a trigger
// or contact event the way the engine's dispatch does (to every live script on the object that
// takes that hook).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/register_scripts.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace zy::test {

using nlohmann::json;

inline EngineDesc gameDesc(char separator = '.') {
    EngineDesc d;
    d.keepLog = true;
    d.decimalSeparator = separator;
    return d;
}

// "prefix" followed by the decimal text of n (built in place: GCC 12 misreads literal + to_string).
inline std::string num(const char* prefix, long long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

inline bool near3(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
// Same rotation (q and -q are one rotation).
inline bool sameRotation(Quat a, Quat b, float eps = 1e-5f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) <= eps;
}

// An object of a fixture scene: name, tag, position, components and scripts, children.
inline json object(const std::string& name, json extra = json::object()) {
    json o = {{"name", name}};
    o.update(extra);
    return o;
}
inline json script(const std::string& cls, json settings = json::object()) {
    return {{"class", cls}, {"settings", settings}};
}
inline json trigger(json size = {1, 1, 1}) { return {{"type", "BoxCollider"}, {"trigger", true}, {"size", size}}; }
inline json solid(json size = {1, 1, 1}) { return {{"type", "BoxCollider"}, {"size", size}}; }
inline json body(bool kinematic = false) { return {{"type", "RigidBody"}, {"kinematic", kinematic}}; }
// The object with one more script.
inline json withScript(json o, const std::string& cls, json settings = json::object()) {
    json s = {{"class", cls}};
    if (!settings.empty()) s["settings"] = settings;
    o["scripts"].push_back(s);
    return o;
}

// A small version of the game's own wiring: the vehicle with its launcher and the missile template,
// the HUD with its gauges, the results canvas with its restart control, the sounds, the restart
// object with its loading canvas, the camera with its shake receiver and the "Füze" object.
// Tests add their own hazards next to it.
inline json rigAssets() {
    json clips = json::object();
    for (auto [name, seconds] : {std::pair<const char*, double>{"marş", 18.0},
                                 {"motor", 2.0},
                                 {"tick", 0.2},
                                 {"boom", 1.0},
                                 {"ambiyans", 30.0},
                                 {"sürtünme", 1.0},
                                 {"doldur", 0.5}})
        clips[name] = {{"seconds", seconds}, {"layers", json::array()}};
    json sprites = json::object();
    for (int i = 1; i <= 5; ++i)
        sprites[std::string("R") + std::to_string(i)] = {{"size", {8, 8}}, {"shapes", json::array()}};
    return {{"clips", clips}, {"sprites", sprites}};
}

inline json text(const std::string& id, const std::string& t = "") {
    return object(id, {{"id", id}, {"components", json::array({{{"type", "Text"}, {"text", t}}})}});
}
inline json image(const std::string& id, bool enabled = true) {
    return object(id, {{"id", id}, {"components", json::array({{{"type", "Image"}, {"enabled", enabled}}})}});
}
inline json canvas(const std::string& name, bool enabled, json scripts = json::array(), json children = json::array()) {
    return object(name, {{"id", name},
                         {"components", json::array({{{"type", "Canvas"}, {"enabled", enabled}}})},
                         {"scripts", scripts},
                         {"children", children}});
}

inline json rig() {
    json missileModel = object("Füze model", {{"tag", "Rokett"},
                                              {"rotation", {0, 90, 0}},
                                              {"components", json::array({solid({1, 1, 3})})},
                                              {"scripts", json::array({script("Füze_Uçuş")})}});
    json missile = object("Füze Şablon", {{"id", "sablon"},
                                          {"tag", "Rokett"},
                                          {"components", json::array({body(true)})},
                                          {"scripts", json::array({script("Roket_Hız"), script("DostRokYokol")})},
                                          {"children", json::array({missileModel})}});
    json vehicle = object(
        "tankfbx",
        {{"id", "tankfbx"},
         {"tag", "Tank"},
         {"position", {-61, -39.71, 0}},
         {"components", json::array({{{"type", "RigidBody"}, {"mass", 50}, {"freezeRotation", {true, true, true}}},
                                     solid({8, 4, 6}),
                                     {{"type", "AudioSource"}, {"clip", "sürtünme"}}})},
         {"scripts", json::array({script("SürüsYap", {{"İtem_sesler", "@itemses"},
                                                      {"Sesler", "@sesler"},
                                                      {"Gösterge", "@HUD"},
                                                      {"Restart", "@Results"},
                                                      {"Sürtünme", "@tankfbx"}})})},
         {"children",
          json::array({object("Koruma Kalkanı", {{"scale", {0, 0, 0}}}),
                       object("Fırlatıcı",
                              {{"position", {-8, 1, 0}},
                               {"scripts",
                                json::array({script("Tank_Ates", {{"Füze", "@sablon"}, {"Tank", "@tankfbx"}})})}})})}});
    json hud =
        canvas("HUD", true,
               json::array({script("Göstergeler", {{"Puan", "@puan"},
                                                   {"Puan2", "@puan2"},
                                                   {"CanG", "@cang"},
                                                   {"ZırhG", "@zirhg"},
                                                   {"FüzeG", "@fuzeg"},
                                                   {"R1", "R1"},
                                                   {"R2", "R2"},
                                                   {"R3", "R3"},
                                                   {"R4", "R4"},
                                                   {"R5", "R5"}})}),
               json::array({text("puan", "0"), text("puan2", "0"), image("cang"), image("zirhg"), image("fuzeg")}));
    json restart = object(
        "Restart",
        {{"components",
          json::array({{{"type", "Image"}},
                       {{"type", "Button"}, {"target", "@reset"}, {"class", "Reset"}, {"method", "Resetle"}}})}});
    json results =
        canvas("Results", false,
               json::array({script("RestartKanvası", {{"As", "@Results"},
                                                      {"BarText", "@bartext"},
                                                      {"VarText", "@vartext"},
                                                      {"YolText", "@yoltext"},
                                                      {"RokText", "@roktext"},
                                                      {"TankText", "@tanktext"},
                                                      {"GPText", "@gptext"},
                                                      {"Gos", "@HUD"},
                                                      {"Btn", "@Butonlar"},
                                                      {"kupa", "@kupa"}})}),
               json::array({text("bartext", "-"), text("vartext", "-"), text("yoltext", "-"), text("roktext", "-"),
                            text("tanktext", "-"), text("gptext", "-"), image("kupa", false), restart}));
    results["components"].push_back({{"type", "AudioSource"}, {"clip", "tick"}});
    // The road under the vehicle: a dynamic body with nothing below it falls (the height lock
    // puts it back each frame but keeps its falling speed), and the run stops.
    json road =
        object("road", {{"position", {-61, -44.71, -15}}, {"components", json::array({solid({600, 10, 110})})}});
    return json::array({
        vehicle,
        road,
        object("Şablonlar", {{"active", false}, {"children", json::array({missile})}}),
        hud,
        canvas("Butonlar", true),
        results,
        canvas("Loading", false),
        object("Sesler", {{"id", "sesler"},
                          {"components", json::array({{{"type", "AudioSource"}}})},
                          {"scripts", json::array({script(
                                          "Sesler", {{"Marş", "marş"}, {"Motor", "motor"}, {"Tank", "@tankfbx"}})})}}),
        object("İtem sesler", {{"id", "itemses"},
                               {"components", json::array({{{"type", "AudioSource"}}})},
                               {"scripts", json::array({script("İtem_Sesler", {{"AS", "@itemses"},
                                                                               {"Doldur", "doldur"},
                                                                               {"Tamir", "doldur"},
                                                                               {"Kalkan", "doldur"}})})}}),
        object("Ambiyans",
               {{"id", "ambiyans"},
                {"components",
                 json::array({{{"type", "AudioSource"}, {"clip", "ambiyans"}, {"loop", true}, {"playOnAwake", true}}})},
                {"scripts", json::array({script("Ambiyans_Kapat", {{"As", "@ambiyans"}})})}}),
        object("Reset", {{"id", "reset"},
                         {"scripts", json::array({script("Reset", {{"g", "@ambiyans"}, {"load", "@Loading"}})})}}),
        object("Füze", {{"position", {-61, -39.71, 0}}}),
        object("Camera", {{"position", {-1, -20, 0}},
                          {"components", json::array({{{"type", "Camera"}}})},
                          {"scripts", json::array({script("CameraShake")})}}),
    });
}

// The rig with more objects after it.
inline json rigWith(json more) {
    json all = rig();
    for (auto& o : more) all.push_back(o);
    return all;
}

// The fixture scene is written to a file of its own and loaded as build scene 0, so a script
// that reloads the scene (the restart) gets the same fixture back.
class GameTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;             // one physics step of game time a frame
    static constexpr float kScreenFrame = 1.0f / 60;  // a frame of a 60 Hz screen
    // `frameTime`: the real duration of each frame frames(n) runs.
    explicit GameTest(float frameTime = kStep) : frameTime_(frameTime) {}

    std::filesystem::path sceneFile = [] {
        static int n = 0;
        return std::filesystem::temp_directory_path() / (std::string("zy-game-") + std::to_string(::getpid()) +
                                                         std::string("-") + std::to_string(n++) + ".scene.json");
    }();
    static EngineDesc desc(const std::filesystem::path& scene) {
        EngineDesc d;
        d.keepLog = true;
        d.buildScenes = {scene.string()};
        return d;
    }
    Engine engine{game::scriptRegistry(), desc(sceneFile)};
    ~GameTest() override { std::filesystem::remove(sceneFile); }

    void load(json objects, json assets = json::object()) {
        json doc = {{"objects", objects}};
        if (!assets.empty())
            doc["assets"] = assets;
        else if (objects.size() > 0 && objects[0].value("name", "") == "tankfbx")
            doc["assets"] = rigAssets();
        std::ofstream(sceneFile) << doc.dump(1);
        engine.loadBuildScene(0);
    }
    SceneObject& obj(const std::string& name) {
        SceneObject* o = engine.scene().find(name);
        if (!o) throw std::runtime_error("fixture has no object '" + name + "'");
        return *o;
    }
    template <class T>
    T& get(const std::string& name) {
        T* c = obj(name).get<T>();
        if (!c) throw std::runtime_error("'" + name + "' has no such component or script");
        return *c;
    }
    void frames(int n) { frames(n, frameTime_); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Runs a script's registered method by name (private delayed-call targets included).
    void call(Script& s, const std::string& method) {
        const auto* m = s.classInfo().method(method);
        ASSERT_NE(m, nullptr) << method;
        (*m)(s);
    }
    int prefInt(const std::string& key) { return engine.services().prefs.getInt(key); }
    void setPref(const std::string& key, int v) { engine.services().prefs.setInt(key, v); }
    const std::vector<std::string>& logLines() { return engine.services().log.lines(); }
    int logCount(const std::string& line) {
        return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
    }
    // Lines of the log that report a failed hook.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (auto& l : logLines())
            if (l.rfind("error:", 0) == 0) out.push_back(l);
        return out;
    }

    // `other` (through its first collider) enters the trigger of `self`.
    void enter(SceneObject& self, SceneObject& other) {
        BoxCollider* c = other.get<BoxCollider>();
        if (!c) throw std::runtime_error("'" + other.name() + "' has no collider");
        deliver(
            self, HookTrigger,
            [&](Script& s) {
                s.onTriggerEntry(TriggerHit{*c, other});
            },
            "onTriggerEntry");
    }
    // A solid contact begins between `self` and `other`.
    void touch(SceneObject& self, SceneObject& other) {
        BoxCollider* c = other.get<BoxCollider>();
        if (!c) throw std::runtime_error("'" + other.name() + "' has no collider");
        deliver(
            self, HookContactBegin,
            [&](Script& s) {
                s.onContactBegin(ContactHit{other, *c});
            },
            "onContactBegin");
    }

private:
    float frameTime_;
    template <class F>
    void deliver(SceneObject& self, Hook hook, F&& call, const char* name) {
        std::vector<Script*> scripts;
        for (auto& c : self.components())
            if (auto* s = dynamic_cast<Script*>(c.get()); s && s->classInfo().has(hook) && s->live())
                scripts.push_back(s);
        for (Script* s : scripts) engine.runHook(*s, name, [&] { call(*s); });
    }
};

}  // namespace zy::test
