// Build identity: digests of the scene's files and the rules, and a recording's first line.
#include "app/session/build_id.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/errors.h"

namespace zy::app {

namespace {

// Names a build by hashing the scene and prefab JSON and appending the rules' digest, then ties
// recordings to that name through their first line. Writing, recognising and checking that line
// all start from this prefix, so changing it makes existing recordings pass as ordinary timelines,
// unchecked.
constexpr const char* kFirstLinePrefix = "# zirhli-yol recording ";

struct Fnv {
    uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
    // The cast keeps bytes above 127 from being sign-extended, so the digest is the same whether
    // char is signed or not.
    void add(char c) { h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
    void add(const std::string& s) {
        for (char c : s) add(c);
        // The closing zero marks where a string ends; without it "ab" then "c" would hash like "a"
        // then "bc".
        add('\0');
    }
    std::string hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
        return out;
    }
};

// A JSON text without the white space between its tokens (strings kept as written).
void addJsonTokens(Fnv& f, const std::string& text) {
    // `escaped` covers just the character after a backslash, so the quote in \" does not end the
    // string and later spaces are still told apart correctly.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            f.add(c);
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            f.add(c);
            if (c == '"') inString = true;
        }
    }
    f.add('\0');
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

}  // namespace

std::string buildId(const std::string& scenePath) {
    namespace fs = std::filesystem;
    const fs::path scene(scenePath);
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path prefabs = (scene.has_parent_path() ? scene.parent_path() : fs::path(".")) / "prefabs";
    // A missing prefabs folder sets `ec` and the loop never runs, leaving the digest to the scene
    // file alone.
    for (fs::directory_iterator it(prefabs, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, and the hash depends on order; sorting makes it repeatable.
    std::sort(files.begin(), files.end());
    files.insert(files.begin(), scene);
    Fnv f;
    for (const fs::path& p : files) {
        // The scene goes in under a fixed name and prefabs under their file names, so moving the
        // folder keeps the digest while renaming a prefab changes it.
        f.add(p == scene ? std::string("scene") : "prefabs/" + p.filename().string());
        addJsonTokens(f, readAll(p));
    }
    return f.hex() + "-" + rulesVersion();
}

std::string recordingFirstLine(const std::string& build) {
    return kFirstLinePrefix + std::to_string(kRecordingFormat) + " build " + build;
}

bool isRecording(const std::string& text) { return text.rfind(kFirstLinePrefix, 0) == 0; }

void checkRecordingBuild(const std::string& text, const std::string& label, const std::string& build) {
    if (!isRecording(text)) return;
    std::string first = text.substr(0, text.find('\n'));
    // Accepts a recording saved with CRLF line ends.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first == recordingFirstLine(build)) return;
    const std::string told = first.substr(std::string(kFirstLinePrefix).size());
    int format = 0;
    char word[8] = {};
    char theirs[80] = {};
    // The widths 7 and 79 leave room for the terminating zero in the buffers of 8 and 80.
    const bool readable =
        std::sscanf(told.c_str(), "%d %7s %79s", &format, word, theirs) == 3 && std::string(word) == "build";
    std::string why;
    if (!readable)
        why = "its first line does not say which build made it";
    else if (format != kRecordingFormat)
        why = "it is of recording format " + std::to_string(format) + ", this game reads format " +
              std::to_string(kRecordingFormat);
    else {
        const std::string t(theirs), ours = build;
        // The part before the first dash is the scene's digest: "aa-11" against "aa-22" reports
        // other rules, "bb-22" against "aa-11" reports another scene, even though both parts
        // differ.
        const bool sceneDiffers = t.substr(0, t.find('-')) != ours.substr(0, ours.find('-'));
        why = std::string("it was made by another build of the game (") +
              (sceneDiffers ? "another scene" : "other rules") + ": build " + t + ", this game is " + ours + ")";
    }
    throw InputError(label + ": a recording this game cannot replay exactly: " + why +
                     "; it is left as it is, not played");
}

}  // namespace zy::app
