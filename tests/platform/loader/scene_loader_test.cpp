// Scene files: prefabs with overrides, references, and one clear message for a broken file.
#include "platform/loader/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/components.h"
#include "platform/ui/ui.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Tests write their scene and prefab files into one directory per process, and TearDown removes
// it, so a file from one test cannot be picked up by the next.
class LoaderTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("zy-loader-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "prefabs");
        journal().clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // loader reads it. The directory must exist; SetUp makes it together with "prefabs".
    void write(const std::string& rel, const json& j) { std::ofstream(dir / rel) << j.dump(2); }
    // For texts that a json value cannot hold, such as the number 1e400.
    void writeText(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    Engine engine{testRegistry(), quietDesc()};
    std::string loadError(const json& doc) {
        write("s.json", doc);
        return loadError();
    }
    // Loads "s.json" as it now stands and returns the error text, or "(loaded)". Only InputError
    // is caught, so a fault that escapes as another exception fails the test, which is part of
    // what these tests check.
    std::string loadError() {
        try {
            engine.loadSceneFile((dir / "s.json").string());
        } catch (const InputError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(LoaderTest, prefabs_take_overrides_and_keep_references_inside_each_use) {
    // "@b" inside the prefab means the child with id "b" of the same use. Using the prefab twice
    // therefore gives two separate targets and no clash of ids.
    write(
        "prefabs/pair.json",
        {{"object",
          {{"name", "Pair"},
           {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", "p"}, {"target", "@b"}}}}})},
           {"children", json::array({{{"name", "A"},
                                      {"components", json::array({{{"type", "MeshRenderer"}, {"color", "#ff0000"}}})}},
                                     {{"name", "B"}, {"id", "b"}}})}}}});
    // Overrides are keyed by the child's name, and the empty key means the prefab's own root
    // object. The second use replaces the label but leaves out the target, so the target has to
    // survive from the prefab. An object outside reaches into a use through the use's id, as in
    // "@two/b".
    write("s.json",
          {{"objects",
            json::array({
                {{"prefab", "prefabs/pair.json"}, {"id", "one"}, {"name", "First"}, {"position", {1, 2, 3}}},
                {{"prefab", "prefabs/pair.json"},
                 {"id", "two"},
                 {"name", "Second"},
                 {"overrides",
                  {{"A", {{"active", false}}}, {"", {{"scripts", {{"Recorder", {{"settings", {{"label", "q"}}}}}}}}}}}},
                {{"name", "Watcher"},
                 {"scripts",
                  json::array({{{"class", "Recorder"}, {"settings", {{"label", "w"}, {"target", "@two/b"}}}}})}},
            })}});
    engine.loadSceneFile((dir / "s.json").string());
    Scene& s = engine.scene();
    SceneObject* first = s.find("First");
    SceneObject* second = s.find("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->position(), Vec3(1, 2, 3));
    // child(1) is B. Comparing addresses shows that each copy points at its own B and not at the
    // other's.
    EXPECT_EQ(first->get<Recorder>()->target.get(), &first->child(1));
    EXPECT_EQ(second->get<Recorder>()->target.get(), &second->child(1));
    EXPECT_EQ(second->get<Recorder>()->label, "q");
    // The override switched off A in the second use alone; the check after it shows that the
    // prefab's other copy was not changed.
    EXPECT_FALSE(second->child(0).activeSelf());
    EXPECT_TRUE(first->child(0).activeSelf());
    EXPECT_EQ(s.find("Watcher")->get<Recorder>()->target.get(), &second->child(1));
    EXPECT_EQ(first->child(0).get<MeshRenderer>()->parts.at(0).color, Color(1, 0, 0, 1));
}

TEST_F(LoaderTest, a_broken_file_names_the_file_the_path_and_the_reason_and_loads_nothing) {
    // A good scene goes in first, so that the end of the test can show that failed loads left it
    // standing.
    write("good.json", {{"objects", json::array({{{"name", "Kept"}}})}});
    engine.loadSceneFile((dir / "good.json").string());
    const std::string file = (dir / "s.json").string();
    struct Case {
        json doc;
        std::string expected;
    };
    const json recorder = {{"class", "Recorder"}, {"settings", {{"label", "x"}}}};
    // Each message is the file, then the path to the faulty value with list positions counted from
    // 0, then the reason. A fault inside a child shows the whole way down, as in
    // /objects/0/children/0/scale, and a repeated id is reported at the second use, /objects/1/id.
    std::vector<Case> cases = {
        {{{"objects", json::array({{{"name", "A"}, {"scripts", json::array({{{"class", "Nope"}}})}}})}},
         file + ": /objects/0/scripts/0/class: unknown script class 'Nope'"},
        {{{"objects",
           json::array({{{"name", "A"},
                         {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"target", "@ghost"}}}}})}}})}},
         file + ": /objects/0/scripts/0/settings/target: unknown reference '@ghost'"},
        {{{"objects",
           json::array({{{"name", "A"},
                         {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"failInFrame", 3}}}}})}}})}},
         file + ": /objects/0/scripts/0/settings/failInFrame: expected true or false, found an integer"},
        {{{"objects",
           json::array(
               {{{"name", "A"}, {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"count", 3}}}}})}}})}},
         file + ": /objects/0/scripts/0/settings/count: 'count' of Recorder is private state, not a setting"},
        {{{"objects", json::array({{{"name", "A"}, {"position", {1, 2}}}})}},
         file + ": /objects/0/position: expected three numbers [x, y, z], found a list"},
        {{{"objects", json::array({{{"name", "A"},
                                    {"components", json::array({{{"type", "BoxCollider"}, {"sise", {1, 1, 1}}}})}}})}},
         file + ": /objects/0/components/0/sise: unknown key \"sise\" for this component"},
        {{{"objects", json::array({{{"id", "a"}}, {{"id", "a"}}})}}, file + ": /objects/1/id: id 'a' is used twice"},
        {{{"objects", json::array({{{"prefab", "prefabs/missing.json"}}})}},
         file + ": /objects/0/prefab: cannot read prefab file " + (dir / "prefabs/missing.json").string()},
        {{{"objects",
           json::array({{{"name", "A"}, {"components", json::array({{{"type", "AudioSource"}, {"clip", "boom"}}})}}})}},
         file + ": /objects/0/components/0/clip: unknown clip 'boom'"},
        {{{"objects", json::array({{{"name", "A"}, {"children", json::array({{{"name", "B"}, {"scale", "big"}}})}}})}},
         file + ": /objects/0/children/0/scale: expected three numbers [x, y, z], found a string"},
        {{{"things", json::array()}}, file + ": /things: unknown key \"things\""},
        {{{"objects",
           json::array({{{"name", "A"}, {"components", json::array({{{"type", "Canvas"}, {"scale", "wide"}}})}}})}},
         file + ": /objects/0/components/0/scale: \"scale\" must be fit or shortSide"},
    };
    // All cases go through the same engine, so each load also has to leave it fit for the next.
    for (auto& c : cases) EXPECT_EQ(loadError(c.doc), c.expected);
    std::ofstream(file) << "{ \"objects\": [ ";
    try {
        engine.loadSceneFile(file);
        ADD_FAILURE() << "loaded a truncated file";
    } catch (const InputError& e) {
        // Just the beginning is compared, because the rest is the JSON library's own wording. The
        // path says how far the parser came: into the list's first entry.
        EXPECT_EQ(std::string(e.what()).rfind(file + ": /objects/0: not valid JSON", 0), 0u) << e.what();
    }
    EXPECT_NE(engine.scene().find("Kept"), nullptr);  // the scene before stays
    // The journal was cleared in SetUp and the good scene has no scripts, so an entry here could
    // come only from a script of a broken file.
    EXPECT_TRUE(journal().empty());                   // and no script of a broken file ran
}

TEST_F(LoaderTest, a_prefab_that_contains_itself_is_an_error_not_a_hang) {
    // Inside the prefab the path is "loop.json" and in the scene it is "prefabs/loop.json": a
    // prefab's path is taken from the directory of the file that names it. The loader therefore
    // has to see that both lead to the same file.
    write("prefabs/loop.json", {{"object", {{"name", "L"}, {"children", json::array({{{"prefab", "loop.json"}}})}}}});
    const std::string msg = loadError({{"objects", json::array({{{"prefab", "prefabs/loop.json"}}})}});
    EXPECT_NE(msg.find("contains itself"), std::string::npos) << msg;
}

TEST_F(LoaderTest, any_fault_in_a_scene_or_prefab_becomes_one_error_with_the_file_and_the_path) {
    const std::string file = (dir / "s.json").string();
    const std::string prefab = (dir / "prefabs/p.json").string();
    // The override asks for a child named "A", which makes the loader search the prefab's children
    // by name, also where a name is not a string.
    const std::string usesPrefab =
        R"({"objects": [{"prefab": "prefabs/p.json", "overrides": {"A": {"active": false}}}]})";
    struct Case {
        std::string scene, prefab, expected;
    };
    // 1e400 does not fit a double, so the parser refuses it; -1e300 and 1e39 do fit and are
    // refused by the loader, as a 32-bit float ends near 3.4e38. Of the two prefabs with the name
    // 5, the one that also has an "A" gets past the override and fails on the name itself, while
    // the other fails first on the missing "A". An empty override key leaves two slashes in a row
    // in the path.
    const std::vector<Case> cases = {
        // numbers beyond what the engine's 32-bit floats hold
        {R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", "",
         file + ": /objects/0/position/1: not valid JSON: [json.exception.out_of_range.406] number overflow parsing "
                "'1e400'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fov": -1e300}]}]})", "",
         file + ": /objects/0/components/0/fov: the number -1e300 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Canvas", "order": 4294967296}]}]})", "",
         file + ": /objects/0/components/0/order: \"order\" must be an integer"},
        {usesPrefab, R"({"object": {"name": "P", "children": [{"name": "A", "scale": [1, 1, 1e39]}]}})",
         prefab + ": /object/children/0/scale/2: the number 1e39 is out of range"},
        // wrong types where the overrides look for a name or a component type
        {usesPrefab, R"({"object": {"name": "P", "children": [{"name": 5}, {"name": "A"}]}})",
         prefab + ": /object/children/0/name: \"name\" must be a string"},
        {usesPrefab, R"({"object": {"name": "P", "children": [{"name": 5}]}})",
         file + ": /objects/0/overrides/A: the prefab has no child 'A'"},
        {R"({"objects": [{"prefab": "prefabs/p.json", "overrides": {"": {"components": {"Camera": {"fov": 5}}}}}]})",
         R"({"object": {"name": "P", "components": [{"type": 7}]}})",
         file + ": /objects/0/overrides//components/Camera: the prefab object has no component Camera"},
        {R"({"objects": [{"prefab": "prefabs/p.json", "scripts": {"Recorder": {"settings": {"label": "x"}}}}]})",
         R"({"object": {"name": "P", "scripts": [{"class": ["Recorder"]}]}})",
         file + ": /objects/0/scripts/Recorder: the prefab object has no script Recorder"},
    };
    for (const Case& c : cases) {
        writeText("s.json", c.scene);
        // Written in every case. Where the text is empty the scene does not name the prefab, so
        // the loader has no reason to read it.
        writeText("prefabs/p.json", c.prefab);
        EXPECT_EQ(loadError(), c.expected) << c.scene << "\n" << c.prefab;
    }
}

TEST_F(LoaderTest, hostile_files_are_refused_quickly_by_the_limits) {
    const std::string file = (dir / "s.json").string();
    // 8,000 levels of nesting
    writeText("s.json",
              R"({"objects": [{"name": "A", "position": )" + std::string(8000, '[') + std::string(8000, ']') + "}]}");
    EXPECT_NE(loadError().find("nested deeper than 128 levels"), std::string::npos) << loadError();
    // 25 prefab files, each using the next twice: 2^25 objects
    for (int i = 0; i < 25; ++i) {
        // File 24 is the last and has no children. The depth of 25 stays under the limit of 64
        // levels, so it is the count of objects that stops this load. Doubling passes 100000 at
        // the seventeenth level, where 1 + 2 + ... + 65536 = 131071, long before the full tree
        // would be made.
        const json use = {{"prefab", std::string("p").append(std::to_string(i + 1)) + ".json"}};
        write("prefabs/p" + std::to_string(i) + ".json",
              {{"object", {{"name", "P"}, {"children", i == 24 ? json::array() : json::array({use, use})}}}});
    }
    write("s.json", {{"objects", json::array({{{"prefab", "prefabs/p0.json"}}})}});
    EXPECT_NE(loadError().find("the scene makes more than 100000 objects (prefab copies included)"), std::string::npos)
        << loadError();
    // a chain of prefabs, each holding the next as a child
    for (int i = 0; i < 70; ++i)
        write(
            "prefabs/c" + std::to_string(i) + ".json",
            {{"object",
              {{"name", "C"},
               {"children", json::array({{{"prefab", std::string("c").append(std::to_string(i + 1)) + ".json"}}})}}}});
    // The files c0 to c70 make 71 levels with one object each, so here the depth limit is met and
    // the count of objects is not.
    write("prefabs/c70.json", {{"object", {{"name", "End"}}}});
    write("s.json", {{"objects", json::array({{{"prefab", "prefabs/c0.json"}}})}});
    EXPECT_NE(loadError().find(": objects nest deeper than 64 levels"), std::string::npos) << loadError();
    // objects nest 64 levels through prefabs as they do in place: a prefab use is one level with the
    // object it makes. Files of one or two levels each, the deepest holding the next file's use.
    for (const int perFile : {1, 2}) {
        // Tests both sides of the limit: with one level per file 64 and 65 files, with two levels
        // per file 32 and 33 files, which give 64 and 66 levels.
        for (const int files : {64 / perFile, 64 / perFile + 1}) {
            for (int f = 0; f < files; ++f) {
                json inner = {{"name", "L"}};
                // The last file of a chain holds no further use. Longer chains of earlier rounds
                // leave files with higher numbers behind, but nothing refers to them any more.
                if (f + 1 < files)
                    inner["children"] = json::array({{{"prefab", "n" + std::to_string(f + 1) + ".json"}}});
                // Wraps the object in plain parents until the file has perFile levels. With 1 the
                // loop does not run; with 2 it adds one parent, and the use of the next file stays
                // in the innermost object.
                for (int k = 1; k < perFile; ++k) inner = {{"name", "L"}, {"children", json::array({inner})}};
                write("prefabs/n" + std::to_string(f) + ".json", {{"object", inner}});
            }
            write("s.json", {{"objects", json::array({{{"prefab", "prefabs/n0.json"}}})}});
            const std::string what = std::to_string(files * perFile) + " levels in " + std::to_string(files) + " files";
            if (files * perFile <= 64)
                EXPECT_EQ(loadError(), "(loaded)") << what;
            else
                EXPECT_NE(loadError().find(": objects nest deeper than 64 levels"), std::string::npos)
                    << what << ": " << loadError();
        }
    }
    // files that are not regular files, or far too large
    write("s.json", {{"objects", json::array({{{"prefab", "/dev/zero"}}})}});
    // Reading /dev/zero has no end, so the kind of the file has to be checked before its content.
    // An absolute path is used as given and not put behind the scene's directory.
    EXPECT_EQ(loadError(), file + ": /objects/0/prefab: prefab file /dev/zero: it is not a regular file");
    write("s.json", {{"objects", json::array({{{"prefab", "prefabs"}}})}});
    EXPECT_EQ(loadError(),
              file + ": /objects/0/prefab: prefab file " + (dir / "prefabs").string() + ": it is not a regular file");
    writeText("s.json", R"({"objects": [])" + std::string(17u << 20, ' ') + "]}");
    // 17 MiB of spaces, one above the limit. The message has no path inside the document, because
    // the file is refused as a whole.
    EXPECT_EQ(loadError(), file + ": it is larger than the limit of 16 MiB");
    // The same check for the scene file itself; with no file above it, the message begins with the
    // path that was asked for.
    for (const std::string& path : std::vector<std::string>{"/dev/zero", dir.string()}) {
        try {
            engine.loadSceneFile(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": it is not a regular file");
        }
    }
}

TEST_F(LoaderTest, component_fields_of_the_wrong_kind_name_the_key_and_what_it_must_be) {
    const std::string file = (dir / "s.json").string();
    const std::string at = file + ": /objects/0/components/0";
    struct Case {
        json component;
        std::string expected;
    };
    // Each fault is placed at the narrowest value that is wrong: the third entry of
    // freezeRotation, one part of a mesh, one text of a language. When no single key is to blame,
    // as with a button that has a method but no class, the path stops at the component. "shape"
    // beside "parts" counts as unknown, because with a list of parts the shape belongs to each
    // part.
    const std::vector<Case> cases = {
        {{{"type", "RigidBody"}, {"freezeRotation", {true, false, 3}}},
         at + "/freezeRotation/2: expected true or false"},
        {{{"type", "RigidBody"}, {"enabled", 3}}, at + "/enabled: \"enabled\" must be true or false"},
        {{{"type", "MeshRenderer"}, {"parts", json::array({5})}}, at + "/parts/0: a mesh part must be an object"},
        {{{"type", "MeshRenderer"}, {"parts", json::array({{{"shape", "box"}, {"x", 1}}})}},
         at + "/parts/0/x: unknown key \"x\" for this component"},
        {{{"type", "MeshRenderer"}, {"parts", json::array()}, {"shape", "box"}},
         at + "/shape: unknown key \"shape\" for this component"},
        {{{"type", "MeshRenderer"}, {"shape", "cube"}},
         at + "/shape: unknown shape 'cube' (box, cylinder, cone, sphere, capsule, plane)"},
        {{{"type", "Text"}, {"align", "middle"}}, at + "/align: \"align\" must be left, center or right"},
        {{{"type", "Text"}, {"pivot", "p"}}, at + "/pivot: \"pivot\" must be two numbers [x, y]"},
        {{{"type", "Image"}, {"sprite", "zz"}}, at + "/sprite: unknown sprite 'zz'"},
        {{{"type", "ParticleSystem"}, {"count", 1.5}}, at + "/count: \"count\" must be an integer"},
        {{{"type", "Light"}, {"ambient", "a"}},
         at + "/ambient: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]"},
        {{{"type", "Button"}, {"method", "M"}}, at + ": a button with a \"method\" needs its \"class\""},
        {{{"type", "ObjectPool"}, {"prefab", "@nope"}}, at + "/prefab: unknown reference '@nope'"},
        {{{"type", "Nope"}}, at + "/type: unknown component type 'Nope'"},
        // The table of texts: every language with the same keys, each once.
        {{{"type", "TextTable"}, {"languages", json::array()}}, at + "/languages: a text table needs a language"},
        {{{"type", "TextTable"},
          {"languages", {{{"code", "tr"}, {"texts", json::array()}}, {{"code", "tr"}, {"texts", json::array()}}}}},
         at + "/languages/1/code: language 'tr' is given twice"},
        {{{"type", "TextTable"},
          {"languages",
           {{{"code", "tr"}, {"texts", {{{"key", "a"}, {"text", "A"}}}}}, {{"code", "en"}, {"texts", json::array()}}}}},
         at + "/languages: language 'en' has no text 'a'"},
        {{{"type", "TextTable"},
          {"languages", {{{"code", "tr"}, {"texts", {{{"key", "a"}, {"text", "A"}}, {{"key", "a"}, {"text", "B"}}}}}}}},
         at + "/languages/0/texts/1/key: key 'a' is given twice"},
        {{{"type", "TextTable"}, {"languages", {{{"code", "tr"}, {"texts", {{{"text", "A"}}}}}}}},
         at + "/languages/0/texts/0/key: a text needs its \"key\""},
        {{{"type", "Text"}, {"key", 3}}, at + "/key: \"key\" must be a string"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError({{"objects", json::array({{{"name", "A"}, {"components", json::array({c.component})}}})}}),
                  c.expected)
            << c.component.dump();
}

// A component of a layer the loader has never heard of: its kind's table is all it needs to load,
// be copied, answer probes and have a frame hook.
class Beacon : public Component {
public:
    // The name a scene file gives as "type" and the name under which the table finds the kind.
    static constexpr const char* kType = "Beacon";
    const char* typeName() const override { return kType; }
    // The default is written here alone. A file that leaves out "range" gets it, and the table
    // reports it as the text "12.5".
    float range = 12.5f;
    std::vector<Vec3> stops;
    // Filled from "watch" in the file. In a copy it is pointed anew at the matching object when
    // its target lies inside the copied subtree.
    Ref<SceneObject> watched;
    int frames = 0;  // frames heard, never copied
};

ComponentKinds beaconKinds() {
    ComponentKinds kinds;
    // Each entry states as much as its property can do. "range" has a check that returns a
    // message, or an empty text when the value is good; "stops" has a reader and a copier but
    // nothing that prints it, so a probe gets no answer; "frames" can be printed, but is neither
    // read from a file nor copied.
    kinds.add<Beacon>("beacon")
        .field("range", &Beacon::range, [](const float& r) { return r < 0 ? "\"range\" must not be negative" : ""; })
        .custom(
            "stops", "list of {at}",
            [](Beacon& b, ComponentFields& f) {
                // Runs once per list entry and appends, so the order of the file is kept. An entry
                // without "at" gives a stop at the origin.
                f.list("stops", "a stop", [&b](ComponentFields& s) { b.stops.push_back(s.vec3("at", Vec3(0.0f))); });
            },
            [](Beacon& d, const Beacon& s) { d.stops = s.stops; })
        .object("watch", &Beacon::watched)
        .state("frames", "integer", [](const Beacon& b) { return std::to_string(b.frames); })
        .everyFrame([](Scene& scene, const FrameTick& tick) {
            // One hook call serves the whole scene and finds its beacons itself. A held frame
            // still calls the hook with tick.held set, so leaving the count alone in a pause is
            // the hook's own task.
            for (SceneObject* o : scene.objects())
                if (Beacon* b = o->get<Beacon>(); b && !tick.held) ++b->frames;
        });
    return kinds;
}

TEST_F(LoaderTest, a_component_kind_registered_outside_the_loader_loads_with_its_defaults_and_checks) {
    const ComponentKinds kinds = beaconKinds();
    // Goes to SceneLoader directly with the test's table and builds into a separate scene, so the
    // engine's loaded scene and its own table play no part. "t.json" is just the name used in
    // messages, and the directory is handed in beside it.
    auto load = [&](const json& beacon) {
        std::unique_ptr<Scene> scene = engine.newScene();
        SceneLoader(testRegistry(), kinds)
            .buildJson(
                {{"objects", json::array({{{"name", "B"}, {"id", "b"}, {"components", json::array({beacon})}}})}},
                "t.json", dir.string(), *scene);
        return scene;
    };
    std::unique_ptr<Scene> plain = load({{"type", "Beacon"}});
    EXPECT_EQ(plain->find("B")->get<Beacon>()->range, 12.5f);  // the component's own default
    // The table can name the default without a scene, and this has to agree with the value the
    // loaded component got above.
    EXPECT_EQ(kinds.find("Beacon")->property("range")->defaultValue, "12.5");
    // Sets every key the kind knows, and "enabled", which the kind's table does not list. The
    // integer 3 is accepted for a float, and "@b" makes the beacon watch its own object.
    std::unique_ptr<Scene> full = load({{"type", "Beacon"},
                                        {"enabled", false},
                                        {"range", 3},
                                        {"stops", json::array({{{"at", {1, 2, 3}}}, json::object()})},
                                        {"watch", "@b"}});
    const Beacon* b = full->find("B")->get<Beacon>();
    EXPECT_EQ(b->range, 3.0f);
    // The second stop was an empty object, so it is kept with the default position and not
    // skipped.
    EXPECT_EQ(b->stops, (std::vector<Vec3>{Vec3(1, 2, 3), Vec3(0.0f)}));
    EXPECT_EQ(b->watched.get(), full->find("B"));
    EXPECT_FALSE(b->enabled());
    // The first four cases show that a kind from outside gets the same paths and wordings as the
    // engine's own. The last shows that the table handed in stands alone: BoxCollider is an engine
    // kind and is unknown here.
    const std::pair<json, std::string> broken[] = {
        {{{"type", "Beacon"}, {"range", "far"}}, "t.json: /objects/0/components/0/range: \"range\" must be a number"},
        {{{"type", "Beacon"}, {"range", -1}}, "t.json: /objects/0/components/0/range: \"range\" must not be negative"},
        {{{"type", "Beacon"}, {"stops", json::array({{{"at", 1}}})}},
         "t.json: /objects/0/components/0/stops/0/at: expected three numbers [x, y, z], found an integer"},
        {{{"type", "Beacon"}, {"stops", json::array({1})}},
         "t.json: /objects/0/components/0/stops/0: a stop must be an object"},
        {{{"type", "BoxCollider"}}, "t.json: /objects/0/components/0/type: unknown component type 'BoxCollider'"},
    };
    for (auto& [beacon, expected] : broken) {
        try {
            load(beacon);
            ADD_FAILURE() << "loaded " << beacon.dump();
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

TEST_F(LoaderTest, a_kind_from_outside_gets_its_frame_hook_its_copies_and_its_probes_from_its_table) {
    const ComponentKinds kinds = beaconKinds();
    EngineDesc desc = quietDesc();
    // The description holds a pointer to the table, so the table is declared before the engine and
    // goes away after it.
    desc.componentKinds = &kinds;
    Engine own(testRegistry(), desc);
    own.loadSceneJson(
        {{"objects", json::array({{{"name", "B"},
                                   {"components", json::array({{{"type", "Beacon"},
                                                                {"range", 4},
                                                                {"stops", json::array({{{"at", {1, 0, 0}}}})},
                                                                {"watch", "@w"}}})},
                                   {"children", json::array({{{"name", "W"}, {"id", "w"}}})}},
                                  {{"name", "Far"}, {"id", "far"}}})}},
        "t.json");
    own.frame(0.1f);
    own.frame(0.1f);
    Beacon& original = *own.scene().find("B")->get<Beacon>();
    // Two frames of play, two counts: the engine calls the hook once a frame although it knows the
    // kind from the table alone.
    EXPECT_EQ(original.frames, 2);
    own.services().app.setPaused(true);
    // This frame runs while the engine is paused, so the hook is called with a held tick and must
    // not count.
    own.frame(0.1f);
    EXPECT_EQ(original.frames, 2);  // a held frame says so
    own.services().app.setPaused(false);
    // Copies the beacon together with its child W, which gives the reference a counterpart inside
    // the copy to move to.
    SceneObject& copy = own.services().scene.instantiate(*own.scene().find("B"), Vec3(0.0f), identityQuat());
    const Beacon& c = *copy.get<Beacon>();
    EXPECT_EQ(c.range, 4.0f);
    EXPECT_EQ(c.stops, original.stops);
    EXPECT_EQ(c.watched.get(), &copy.child(0));  // the reference follows the copy into its subtree
    EXPECT_EQ(c.frames, 0);                      // life is not copied
    const ComponentKind& kind = *kinds.find("Beacon");
    // Probes answer with text: a state through its own printer, a reference as the name of the
    // object it points at, and "enabled" although the beacon's table has no entry for it.
    EXPECT_EQ(kind.probe(original, "frames"), "2");
    EXPECT_EQ(kind.probe(original, "watch"), "W");
    EXPECT_EQ(kind.probe(original, "enabled"), "true");
    EXPECT_EQ(kind.probe(original, "stops"), std::nullopt);  // no way to print it was given
    // Comparing addresses shows that the probe name and the type name lead to the same entry of
    // the table.
    EXPECT_EQ(kinds.findByProbeName("beacon"), &kind);
}

// Every kind of the engine's table loads from its type alone with the defaults its table names,
// and a copy of a loaded one prints like it, property by property.
TEST_F(LoaderTest, every_engine_kind_loads_its_defaults_and_copies_every_property) {
    const ComponentKinds& kinds = engineComponentKinds();
    json objects = json::array();
    for (const std::string& name : kinds.names()) {
        json component = {{"type", name}};
        // A table of texts needs at least one language; every other kind loads from its type alone.
        if (name == "TextTable") component["languages"] = json::array({{{"code", "tr"}, {"texts", json::array()}}});
        // The object is named after its kind, which is how the second loop finds it again.
        objects.push_back({{"name", name}, {"components", json::array({component})}});
    }
    // All kinds are loaded in one scene, so this also shows that none of them needs settings from
    // a file or stops another from loading.
    engine.loadSceneJson({{"objects", objects}}, "t.json");
    for (const std::string& name : kinds.names()) {
        const ComponentKind& kind = *kinds.find(name);
        // A kind without a probe name could not be found through findByProbeName.
        EXPECT_FALSE(kind.probeName().empty()) << name;
        SceneObject& o = *engine.scene().find(name);
        SceneObject& copy = engine.services().scene.instantiate(o, Vec3(0.0f), identityQuat());
        // The original has a single component, so a copy with fewer has lost it and one with more
        // has gained something on the way. The check has to stop the test, as components()[0] is
        // used below.
        ASSERT_EQ(copy.components().size(), 1u) << name;
        const Component& loaded = *o.components()[0];
        EXPECT_EQ(std::string(copy.components()[0]->typeName()), name);
        for (const ComponentProperty& p : kind.properties()) {
            EXPECT_FALSE(p.type.empty()) << name << "." << p.name;
            // Without a printer there is no text to compare, neither with the default nor with the
            // copy, so such properties are passed over here; the check on the type above still
            // covers them.
            if (!p.print) continue;
            // The default is compared just for properties that can be read from a file, because a
            // state has none that a scene could leave out.
            if (p.read && name != "MeshRenderer") {  // a mesh without "parts" is one part of its own
                EXPECT_EQ(p.print(loaded), p.defaultValue) << name << "." << p.name;
            }
            // State that belongs to the running object is not marked as copied and may differ
            // between the two, so it is left out. For the rest the copy has to print the same text
            // as the loaded component.
            if (p.copy) {
                EXPECT_EQ(p.print(*copy.components()[0]), p.print(loaded)) << name << "." << p.name;
            }
        }
    }
}

}  // namespace
}  // namespace zy::test
