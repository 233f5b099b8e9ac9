// Fuzz target: scene files with prefabs and overrides, loaded by the engine as a user's files would be.
// An input is a scene file, then any number of prefab files, each after a line "#@ <name>" (the
// prefab is written as prefabs/<name>). A clean refusal is an InputError; anything else is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/register_scripts.h"
#include "platform/engine/engine.h"
#include "platform/foundation/errors.h"

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("zy-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(d / "prefabs");
        static const fs::path* const left = new fs::path(d);  // outlives the statics at exit
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*left, ec);
        });
        return d;
    }();
    return dir;
}

// Keeps prefab names to plain file names inside prefabs/.
std::string safeName(const std::string& raw) {
    std::string n;
    for (char c : raw)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
            c == '-')
            n += c;
    if (n.empty() || n[0] == '.') n = "p" + n;
    return n.substr(0, 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zy::Engine engine(zy::game::scriptRegistry(), [] {
        zy::EngineDesc d;
        d.keepLog = false;
        return d;
    }());
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = workDir();
    for (auto& e : fs::directory_iterator(dir / "prefabs")) fs::remove(e.path());
    // Split into the scene and its prefabs.
    size_t at = input.find("\n#@ ");
    std::ofstream(dir / "s.json", std::ios::binary) << input.substr(0, at);
    while (at != std::string::npos) {
        const size_t nameEnd = input.find('\n', at + 4);
        if (nameEnd == std::string::npos) break;
        const std::string name = safeName(input.substr(at + 4, nameEnd - at - 4));
        const size_t next = input.find("\n#@ ", nameEnd);
        std::ofstream(dir / "prefabs" / name, std::ios::binary)
            << input.substr(nameEnd + 1, next == std::string::npos ? std::string::npos : next - nameEnd - 1);
        at = next;
    }
    try {
        engine.loadSceneFile((dir / "s.json").string());
        engine.frame(1.0f / 60.0f);  // the scripts' first hooks run on what was loaded
    } catch (const zy::InputError&) {
    }
    return 0;
}
