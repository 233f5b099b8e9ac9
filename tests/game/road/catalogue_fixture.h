// A scene holding the generator's whole catalogue: 109 segments named by the first-character
// rule, the seven start segments laid at x = 0 .. -420, the rest inactive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/road/generator.h"
#include "tests/support/game_fixture.h"

namespace zy::test {

struct SegmentEntry {
    std::string setting, name;
};

inline std::vector<SegmentEntry> catalogueEntries() {
    std::vector<SegmentEntry> out;
    out.push_back({"yolbos", "xyolbos"});
    for (int i = 1; i <= 30; ++i) out.push_back({num("yolbos", i), num("xyolbos", i)});
    for (int i = 1; i <= 4; ++i) out.push_back({num("PY", i), num("PY", i)});
    for (int i = 1; i <= 6; ++i) out.push_back({num("YOL", i), num("Dolu_YOL", i)});
    out.push_back({"Çpz1", "Dolu_Çpz1"});
    out.push_back({"Çpz2", "Dolu_Çpz2"});
    for (int g = 1; g <= 5; ++g) {
        out.push_back({num("Full", g), num("Dolu_Full", g)});
        for (int i = 1; i <= 10; ++i) {
            const std::string s = num("Full", g) + std::to_string(i);
            out.push_back({s, "Dolu_" + s});
        }
    }
    for (int i = 1; i <= 5; ++i) out.push_back({num("Füze", i), num("F_Füze", i)});
    out.push_back({"Tank", "T_Tank"});
    for (int i = 1; i <= 4; ++i) out.push_back({num("Tank", i), num("T_Tank", i)});
    out.push_back({"İtemler", "İtemler"});
    return out;
}

// Objects of the catalogue scene: the generator "Yol_yapım" and every segment (optionally with
// the scrolling and removal scripts).
inline json catalogueObjects(bool withRoadScripts = false, json generatorSettings = json::object()) {
    json objects = json::array();
    json settings = generatorSettings;
    const auto entries = catalogueEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& s = entries[i];
        const bool start = i < 7;
        const bool piece = s.name[0] == 'P';
        json o = object(s.name, {{"id", num("s", i)}, {"active", start}});
        o["position"] = {start ? -70.0 * static_cast<double>(i) : -1000.0, piece ? -29.0 : -18.6,
                         piece ? -49.3 : -15.306};
        o["rotation"] = piece ? json::array({0, 0, 0}) : json::array({-90, 0, 90});
        if (withRoadScripts) {
            o = withScript(o, "YolHız");
            o = withScript(o, "Yol_Yokol");
        }
        objects.push_back(o);
        settings[s.setting] = num("@s", i);
    }
    objects.insert(objects.begin(), withScript(object("Yol_yapım"), "Yol_Yapım", settings));
    return objects;
}

inline std::vector<std::string> names(const game::Yol_Yapım::List& l) {
    std::vector<std::string> out;
    for (auto& r : l) out.push_back(r ? r->name() : std::string("(null)"));
    return out;
}

// The kind of a segment by its object name: 'x', 'F', 'T', 'P', 'I' (items) or 'D' (full).
inline char kindOf(const std::string& name) {
    if (name.rfind("İ", 0) == 0) return 'I';
    const char c = name[0];
    if (c == 'x' || c == 'F' || c == 'T' || c == 'P') return c;
    return 'D';
}

inline std::string kinds(const game::Yol_Yapım::List& l, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < l.size(); ++i) out += kindOf(l[i]->name());
    return out;
}

}  // namespace zy::test
