// A fixture for the game's scripts (ScriptTest: frames of 1/60 s, scripts fetched by class): an engine with every game
// class, scenes built in code (as JSON), and a few helpers to drive frames and reach scripts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/register_scripts.h"
#include "platform/loop/engine.h"
#include "tests/support/game_fixture.h"  // object() and the other scene-building helpers

namespace zy::test {

using nlohmann::json;

inline EngineDesc gameDesc(char separator = '.') {
    EngineDesc d;
    d.keepLog = true;
    d.decimalSeparator = separator;
    return d;
}

class ScriptTest : public ::testing::Test {
protected:
    Engine engine{game::scriptRegistry(), gameDesc()};

    void load(const json& objects, const json& assets = json::object()) {
        json doc = {{"objects", objects}};
        if (!assets.empty()) doc["assets"] = assets;
        engine.loadSceneJson(doc, "fixture.scene.json");
    }
    SceneObject& obj(const std::string& name) {
        SceneObject* o = engine.scene().find(name);
        if (!o) throw std::runtime_error("fixture has no object " + name);
        return *o;
    }
    template <class T>
    T& script(const std::string& name) {
        T* s = obj(name).get<T>();
        if (!s) throw std::runtime_error("object " + name + " has no such script");
        return *s;
    }
    // Runs a script's registered method by name (private delayed-call targets included).
    void call(Script& s, const std::string& method) {
        const auto* m = s.classInfo().method(method);
        ASSERT_NE(m, nullptr) << method;
        (*m)(s);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    int prefInt(const std::string& key) { return engine.prefs().getInt(key); }
    void setPref(const std::string& key, int v) { engine.prefs().setInt(key, v); }
    const std::vector<std::string>& log() { return engine.log().lines(); }
    int logCount(const std::string& line) { return static_cast<int>(std::count(log().begin(), log().end(), line)); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : const_cast<Engine&>(engine).log().lines())
            if (l.rfind("error", 0) == 0) out.push_back(l);
        return out;
    }
};

// "prefix" followed by the decimal text of n (built in place: GCC 12 misreads literal + to_string).
inline std::string num(const char* prefix, long long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// Object JSON helpers (object() comes with tests/support/game_fixture.h).
inline json withScript(json o, const std::string& cls, json settings = json::object()) {
    json s = {{"class", cls}};
    if (!settings.empty()) s["settings"] = settings;
    o["scripts"].push_back(s);
    return o;
}

inline bool near3(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
// Same rotation (q and -q are one rotation).
inline bool sameRotation(Quat a, Quat b, float eps = 1e-5f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) <= eps;
}

}  // namespace zy::test
