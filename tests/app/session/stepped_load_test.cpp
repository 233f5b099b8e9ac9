// A scene loaded in steps (SceneLoader::Steps, the page's way) is the scene a one-call load makes:
// the same objects, scripts and state, the same hooks in the same order, and for a broken or
// hostile file the same error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/probe.h"
#include "app/session/session.h"
#include "game/register_scripts.h"
#include "platform/loader/scene_loader.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;
// A zero time budget makes each step() call return after a single piece of work, so the stepped
// loads in both tests stop at as many boundaries as the loader has. A larger budget could finish a
// small file in one call and leave those boundaries untested.
constexpr auto kOnePiece = std::chrono::steady_clock::duration::zero();  // a piece of work a step

// What a load of `path` leaves: the state's digest and the hooks run, or the error.
std::string outcome(const std::string& path, bool stepped, SceneLimits limits = {}) {
    // The journal is shared by the loads of a test, so it is emptied first; otherwise the second
    // load of a pair would also carry the first one's hooks and the strings would differ.
    journal().clear();
    Engine engine(testRegistry(), quietDesc());
    std::unique_ptr<Scene> scene = engine.newScene();
    SceneLoader loader(testRegistry(), engine.componentKinds(), limits);
    try {
        if (stepped) {
            // The stepper lives only in this block, so it is gone before the engine adopts the
            // scene it was filling.
            SceneLoader::Steps steps(loader, path, *scene);
            while (steps.step(kOnePiece)) {
            }
        } else {
            loader.build(path, *scene);
        }
    } catch (const InputError& e) {
        // A failed load returns here, before adoption: the half-built scene is dropped and only
        // the message is compared, not the hooks that ran up to the fault.
        return std::string("error: ") + e.what();
    }
    engine.adoptScene(std::move(scene));
    std::string out = app::stateDigest(engine);
    // Lines are appended in journal order, so the same hooks run in another order give a different
    // string.
    for (const std::string& line : journal()) out += " " + line;
    return out;
}

class SteppedLoad : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zy-stepped-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "prefabs"); }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps the \r\n and the byte order mark of the cases as written. The temporary
    // stream closes at the end of its statement, so the file is complete before its path is
    // returned.
    std::string write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
        return (dir / rel).string();
    }
};

TEST_F(SteppedLoad, every_kind_of_file_gives_the_one_call_loads_scene_or_error) {
    write("prefabs/p.json",
          R"({"object": {"name": "P", "children": [{"name": "In", "id": "in",
              "scripts": [{"class": "Recorder", "settings": {"label": "in"}}]}]}})");
    // "@b" names an object that comes later in the list, so the reference cannot be resolved while
    // its own object is being built.
    const std::string rec = R"("scripts": [{"class": "Recorder", "settings": {"label": "a", "target": "@b"}}])";
    struct Case {
        const char* what;
        std::string text;
        SceneLimits limits{};
    };
    SceneLimits shallow;
    // The case that goes too deep opens seven containers: root, list, A, children, the inner
    // object and two arrays. The one that fits opens five.
    shallow.jsonDepth = 6;
    SceneLimits small;
    // The four-object text is 73 bytes long, so it passes this limit by 9.
    small.fileBytes = 64;
    const std::vector<Case> cases = {
        {"pretty, the list first, a reference forwards", "\n\t{ \"objects\" :\r\n [ { \"name\": \"A\", " + rec +
                                                             " } ,\n  {\"name\": \"B\", \"id\": \"b\"}\n ],\n"
                                                             " \"assets\": {\"sprites\": {}} }\n"},
        {"compact, with a prefab and its overrides",
         R"({"assets":{},"objects":[{"prefab":"prefabs/p.json","id":"u","overrides":{"In":{"active":false}}},)"
         R"({"name":"Q","scripts":[{"class":"Recorder","settings":{"label":"q","target":"@u/in"}}]}]})"},
        {"brackets, commas, quotes and a nested objects key inside texts",
         R"({"objects":[{"name":"a],\"objects\":[{b","tag":"\\"},{"name":"c,}{[","children":[{"name":"d"}]}]})"},
        {"an empty list", R"({"objects": [ ]})"},
        {"no list", R"({"assets": {}})"},
        {"a list that is not one", R"({"objects": {"name": "A"}})"},
        {"the root is a list", R"([{"objects": []}])"},
        {"the objects key twice", R"({"objects": [{"name": "A"}], "objects": []})"},
        {"the key spelt with an escape", R"({"objects": [{"name": "A"}], "\u006fbjects": [{"name": "B"}]})"},
        {"truncated in the list", R"({"objects": [{"name": "A"}, {"name": )"},
        {"a comma too many", R"({"objects": [{"name": "A"},]})"},
        {"two values without a comma", R"({"objects": [{"name": "A"} {"name": "B"}]})"},
        {"a syntax fault after the list", R"({"objects": [{"name": "A"}], "assets": {,}})"},
        {"a number out of range in an object", R"({"objects": [{"name": "A", "position": [1, 2, 1e99]}]})"},
        {"a fault in an object before a syntax fault in a later one",
         R"({"objects": [{"name": "A", "scale": "big"}, {"name": "B", "tag": x}]})"},
        {"a fault in an object, then one in a reference",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Recorder", "settings": {"target": "@z"}}]},)"
         R"({"name": "B", "position": "here"}]})"},
        {"nested deeper than the limit inside an object", R"({"objects": [{"name": "A", "children": [{"x": [[1]]}]}]})",
         shallow},
        {"nested to the limit", R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})", shallow},
        {"larger than the limit", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})",
         small},
        {"a byte order mark", "\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\"}]}"},
    };
    for (const Case& c : cases) {
        // Both loads read the same path, so a message that quotes the file name still compares
        // equal.
        const std::string path = write("s.json", c.text);
        // The one-call load is the reference; no expected text is written down, so a reworded
        // error needs no change here as long as both ways give it.
        const std::string once = outcome(path, false, c.limits);
        EXPECT_EQ(outcome(path, true, c.limits), once) << c.what;
    }
    // The good ones did load: the comparison is of scenes, not of two errors.
    EXPECT_EQ(outcome(write("s.json", cases[0].text), true).rfind("error", 0), std::string::npos);
    EXPECT_EQ(outcome((dir / "missing.json").string(), true), outcome((dir / "missing.json").string(), false));
    EXPECT_EQ(outcome(dir.string(), true), outcome(dir.string(), false));  // a folder
}

// The shipped game started from a main scene built in steps plays as the one loaded at once.
TEST(SteppedMainScene, plays_the_same_game_as_the_scene_loaded_in_one_call) {
    // Plays the game for one way of loading and returns its log and final state. steps is written
    // only when stepped is true.
    auto play = [](bool stepped, size_t& steps) {
        app::SessionDesc d;
        d.buildScenes = {app::defaultScenePath()};
        // A fixed seed and the autopilot give both plays the same input, leaving the way of
        // loading as the only difference.
        d.seed = 5;
        d.autopilot = true;
        std::ostringstream log;
        d.out = &log;
        // The session gets a copy of d, whose scene path is read again below. The log is declared
        // earlier, so it outlives the session that writes to it.
        app::Session s(d);
        std::unique_ptr<Scene> built;
        if (stepped) {
            // The scene comes from the session's own engine, and the loader uses that engine's
            // component kinds, since this engine is the one that will run it.
            built = s.engine().newScene();
            const SceneLoader loader(game::scriptRegistry(), s.engine().componentKinds());
            SceneLoader::Steps load(loader, d.buildScenes[0], *built);
            // Counting from 1 includes the last call, the one that returns false: three calls with
            // work left and a final one make 4.
            for (steps = 1; load.step(kOnePiece); ++steps) {
            }
        }
        // Without stepping, built is null here and the session loads its scene itself.
        s.start(std::move(built));
        for (int f = 0; f < 60 * 30; ++f) s.frame();
        // The log shows differences along the way, the digest those left after 1800 frames.
        return log.str() + "\n" + app::stateDigest(s.engine());
    };
    size_t steps = 0, unused = 0;
    const std::string once = play(false, unused);
    EXPECT_EQ(play(true, steps), once);
    // Its objects were parsed and built one at a time, not the file at once.
    std::ifstream in(app::defaultScenePath());
    const nlohmann::json doc = nlohmann::json::parse(in);
    // The bound asks for more than two steps for each top-level object, one to parse and one to
    // build: 10 objects need at least 21. Children are not counted in the size.
    EXPECT_GT(steps, 2 * doc["objects"].size());
}

}  // namespace
}  // namespace zy::test
