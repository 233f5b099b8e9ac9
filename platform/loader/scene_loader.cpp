// Scene files: parsing, prefabs with overrides, components, scripts and references.
#include "platform/loader/scene_loader.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/audio/audio_kinds.h"
#include "platform/physics/physics_kinds.h"
#include "platform/render/render_kinds.h"
#include "platform/scene/script.h"
#include "platform/services/services_kinds.h"
#include "platform/ui/ui_kinds.h"

namespace zy {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Escapes one key as a JSON Pointer segment in a single pass, so a '~' written for one character
// is never escaped again: the key "a/b~c" becomes "a~1b~0c". Without it a key containing '/' would
// read as two levels in an error path.
std::string escapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Where a JSON value came from, for messages.
struct Where {
    std::string file;
    // A JSON Pointer from the file's root, built up by at(). It stays empty for the root itself,
    // which error() prints as "/".
    std::string path;
    Where at(const std::string& key) const { return {file, path + "/" + escapePointer(key)}; }
    Where at(size_t i) const { return {file, path + "/" + std::to_string(i)}; }
    InputError error(const std::string& reason) const {
        return InputError(file + ": " + (path.empty() ? "/" : path) + ": " + reason);
    }
    [[noreturn]] void fail(const std::string& reason) const { throw error(reason); }
};

// Turns any other failure inside `f` (a type error deep in nlohmann, a conversion) into the
// loader's own error at `w`; the innermost guard names the most precise path.
template <class F>
auto guarded(const Where& w, F&& f) -> decltype(f()) {
    // The loader's own InputError passes through untouched, because it already names a file and a
    // path at least as precise as `w`. Nothing is returned after w.fail, which always throws.
    try {
        return f();
    } catch (const InputError&) {
        throw;
    } catch (const std::exception& e) {
        w.fail(e.what());
    }
}

// Builds the DOM from JSON text while keeping the JSON path of the value being read, so that a
// syntax error or a number out of range names where it is. Nesting beyond the limit is refused
// before it is built: deep trees would overflow the stack of every recursive walk after it.
class BoundedParser : public json::json_sax_t {
public:
    // `base`: the levels above the text parsed (a piece of a file, see splitObjects).
    BoundedParser(std::string label, int maxDepth, int base = 0)
        : label_(std::move(label)), maxDepth_(maxDepth), base_(base) {}
    // Moves the finished tree out, so call it once, after the parse has returned.
    json take() { return std::move(root_); }

    bool null() override { return add(nullptr); }
    bool boolean(bool v) override { return add(v); }
    bool number_integer(number_integer_t v) override { return add(v); }
    bool number_unsigned(number_unsigned_t v) override { return add(v); }
    // The test is written as !(x <= max) rather than x > max so that a NaN would be refused too.
    // Integers need no such test: the largest 64-bit value, about 1.8e19, lies far inside the
    // float range of about 3.4e38.
    bool number_float(number_float_t v, const string_t& text) override {
        // The engine reads every number as a 32-bit float: beyond that range a conversion is undefined.
        if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) fail("the number " + text + " is out of range");
        return add(v);
    }
    bool string(string_t& v) override { return add(std::move(v)); }
    bool binary(binary_t&) override { fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(json::object(), false); }
    bool key(string_t& k) override {
        // The key stays in the frame until the next one replaces it, so a syntax error just after
        // a value is still reported under that value's key.
        stack_.back().key = k;
        stack_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array(), true); }
    bool end_array() override { return close(); }
    // Throws instead of returning false. The other handlers return true or throw as well, so a
    // parse that returns has succeeded and its result need not be tested.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        fail(std::string("not valid JSON: ") + e.what());
    }

private:
    struct Frame {
        json* value;
        bool array;
        // The number of elements already placed in an array. While a scalar is being read, this is
        // therefore the index that scalar will get.
        size_t count = 0;
        bool hasKey = false;
        std::string key;
    };
    std::string label_;
    int maxDepth_;
    int base_;
    json root_;
    std::vector<Frame> stack_;

    // An array at the top of the stack has not yet placed the value being read, so its index is
    // `count`. Arrays further down have already placed the child that is open, so theirs is count
    // - 1. For {"objects": [1, {"x": 1e99}]} the list has count 2 and is not on top, which gives
    // /objects/1/x. An object that has not reached its first key adds nothing.
    std::string path() const {
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            const bool top = i + 1 == stack_.size();
            if (!f.array && !f.hasKey) continue;
            p += '/';  // appended apart (GCC 12 misreads "/" + a temporary, -Wrestrict)
            p += f.array ? std::to_string(top ? f.count : f.count - 1) : escapePointer(f.key);
        }
        return p;
    }
    [[noreturn]] void fail(const std::string& reason) const { Where{label_, path()}.fail(reason); }

    // Stores a value at the current position and returns its address, which open() keeps as the
    // new frame's target. With no open frame the value becomes the root. A key that appears twice
    // in one object overwrites the earlier value.
    template <class V>
    json* place(V&& v) {
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.array) {
            f.value->push_back(json(std::forward<V>(v)));
            ++f.count;
            return &f.value->back();
        }
        json& slot = (*f.value)[f.key];
        slot = json(std::forward<V>(v));
        return &slot;
    }
    template <class V>
    bool add(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    bool open(json empty, bool array) {
        // The stack's size is the number of levels already open, so with a limit of 2 the text
        // {"a": [1]} passes and {"a": [[1]]} fails at the inner list. This runs before place(), so
        // path() still counts the refused value as the one being read.
        if (static_cast<int>(stack_.size()) + base_ >= maxDepth_)
            fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
        // A parent array does not grow while this child is open, so the pointer stays valid.
        stack_.push_back({place(std::move(empty)), array, 0, false, {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
};

// The same checks for JSON built in memory.
void checkTree(const json& v, const Where& w, int depth, const SceneLimits& limits) {
    // Counts levels as BoundedParser does, with the root at depth 0. The test comes before the
    // recursion below, so this walk cannot itself go deeper than the limit.
    if (v.is_structured() && depth >= limits.jsonDepth)
        w.fail("nested deeper than " + std::to_string(limits.jsonDepth) + " levels");
    // A tree built in memory can hold NaN or infinity, which JSON text cannot spell. The negated
    // comparison refuses both.
    if (v.is_number_float() && !(std::fabs(v.get<double>()) <= static_cast<double>(FLT_MAX)))
        w.fail("the number " + v.dump() + " is out of range");
    if (v.is_object())
        for (auto& [k, x] : v.items()) checkTree(x, w.at(k), depth + 1, limits);
    if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i) checkTree(v[i], w.at(i), depth + 1, limits);
}

// Reads a scene or prefab file: a regular file (never a device or a folder) within the size limit.
// Returns why it cannot be used (kUnreadable when it cannot be opened), or "" with `doc` and
// `bytes` filled in. JSON errors throw.
const std::string kUnreadable = "cannot read it";
// The file type is checked before opening, since opening something like a pipe could block. The
// result is a reason rather than an exception, so that the scene and prefab callers can word it
// their own way.
std::string readLimitedFile(const std::string& path, const SceneLimits& limits, std::string& text) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return kUnreadable;
    if (!fs::is_regular_file(st)) return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return kUnreadable;
    // Read one byte past the limit, so that a file growing meanwhile is caught too.
    text.clear();
    char chunk[65536];
    // A short final read sets the stream's fail state but still reports its bytes through gcount,
    // so they are appended and the next round reads 0 and stops. The text can pass the limit by up
    // to one chunk before the loop ends, and the test below then refuses it.
    while (text.size() <= limits.fileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > limits.fileBytes)
        return "it is larger than the limit of " + std::to_string(limits.fileBytes >> 20) + " MiB";
    return "";
}

// Parses a complete text under the nesting limit. `label` is the file name that appears in errors.
// Bad JSON, excess depth and out of range numbers leave here as InputError.
json parseLimited(const std::string& text, const std::string& label, const SceneLimits& limits) {
    BoundedParser parser(label, limits.jsonDepth);
    json::sax_parse(text, &parser);
    return parser.take();
}

// `doc` and `bytes` are set only when the result is empty. `bytes` is the size of the text, which
// prefab uses are charged against their total limit.
std::string readJsonFile(const std::string& path, const SceneLimits& limits, json& doc, size_t& bytes) {
    std::string text;
    const std::string trouble = readLimitedFile(path, limits, text);
    if (!trouble.empty()) return trouble;
    doc = parseLimited(text, path, limits);
    bytes = text.size();
    return "";
}

// Where the elements of a scene file's "objects" list lie in its text, so that each can be parsed
// on its own: `open` and `close` are the list's brackets, `pieces` each element's [begin, end).
// False when the text does not have that plain shape (then it is parsed whole, which also names
// any fault exactly): the root is not an object, no "objects" list, a key spelt with escapes, the
// key twice. Whether the pieces are valid JSON is their parser's to say.
struct ObjectPieces {
    // Offsets into the same text, `open` at the '[' and `close` at the matching ']'. For
    // {"objects": [ {"a":1}, 2 ]} they are 12 and 25, and the pieces are [14, 21) and [23, 24).
    // They mean nothing once that text is changed or cleared.
    size_t open = 0, close = 0;
    std::vector<std::pair<size_t, size_t>> pieces;
};
bool splitObjects(const std::string& text, ObjectPieces& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t i = 0;
    while (i < text.size() && space(text[i])) ++i;
    if (i == text.size() || text[i] != '{') return false;
    // Counts the brackets open around the character at i: 1 directly inside the root object, 2
    // directly inside the "objects" list. Commas and closing brackets matter to the split only at
    // depth 2 within that list.
    int depth = 0;
    bool found = false, inList = false;
    size_t lastKey = 0, keyEnd = 0, pieceBegin = 0;  // the last string ended at keyEnd
    auto endPiece = [&](size_t at) {
        // Trims the white space before the comma or bracket at `at`. The piece may come out empty,
        // as in "[1,,2]"; its parse then fails and the caller falls back to parsing the whole
        // text.
        size_t e = at;
        while (e > pieceBegin && space(text[e - 1])) --e;
        out.pieces.push_back({pieceBegin, e});
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i;
            bool escaped = false;
            // Skips a string in one go, so brackets, commas and colons inside it are not counted.
            // A backslash also skips the character after it, so \" does not end the string. The
            // loop stops on the closing quote and the outer ++i steps past it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            if (i >= text.size()) return false;
            // Only strings directly in the root object can be its keys. One with escapes could
            // spell "objects" in another way, so it ends the split instead of being decoded.
            if (depth == 1) {
                if (escaped) return false;
                lastKey = start;
                keyEnd = i + 1;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (inList && depth == 2) {
                // The list was opened by '[', so a '}' at its level means mismatched brackets,
                // which the whole parse will report.
                if (c != ']') return false;
                if (pieceBegin < i || !out.pieces.empty()) endPiece(i);  // not an empty list
                out.close = i;
                inList = false;
            }
            --depth;
        } else if (c == ',' && inList && depth == 2) {
            endPiece(i);
            pieceBegin = i + 1;
            while (pieceBegin < text.size() && space(text[pieceBegin])) ++pieceBegin;
        } else if (c == ':' && depth == 1 && keyEnd && text.compare(lastKey, keyEnd - lastKey, "\"objects\"") == 0) {
            // A second "objects" key would leave two lists to choose from, while the parser lets
            // the last one win. The whole parse keeps that rule.
            if (found) return false;
            found = true;
            size_t j = i + 1;
            while (j < text.size() && space(text[j])) ++j;
            if (j == text.size() || text[j] != '[') return false;
            out.open = j;
            inList = true;
            // Moving i to the '[' makes the loop skip it, so the level it opens is set here by
            // hand rather than counted above.
            depth = 2;
            i = j;
            pieceBegin = j + 1;
            while (pieceBegin < text.size() && space(text[pieceBegin])) ++pieceBegin;
        }
    }
    // False also when the text ended inside the list, because `close` was then never set.
    return found && !inList;
}

// A scope of ids: the scene file, or one prefab use inside it.
struct Scope {
    Scope* parent = nullptr;
    // Holds this scope's own objects and, once built, the object of each prefab use that has an
    // id. The same id is in `uses` too: here it gives the object, there the scope to walk into.
    std::map<std::string, SceneObject*> ids;
    std::map<std::string, Scope*> uses;  // prefab uses by id
    // Child scopes live on the heap so that the raw pointers in `uses`, in `parent` and in the
    // pending lists stay valid while this vector grows.
    std::vector<std::unique_ptr<Scope>> owned;
};

// Tries the whole reference from `scope`, then from each parent in turn, so an inner id hides the
// same id further out. For "lamp/bulb" it looks for a use "lamp" and then for "bulb" inside that
// use. If either step fails, the walk starts again one scope further out. Returns null when no
// scope has it.
SceneObject* lookup(Scope* scope, const std::string& ref) {
    // "use/inner/id": walk into prefab uses; a plain id searches outwards.
    for (Scope* s = scope; s; s = s->parent) {
        Scope* cur = s;
        std::string rest = ref;
        bool ok = true;
        for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
            auto it = cur->uses.find(rest.substr(0, slash));
            if (it == cur->uses.end()) {
                ok = false;
                break;
            }
            cur = it->second;
            rest = rest.substr(slash + 1);
        }
        if (!ok) continue;
        auto it = cur->ids.find(rest);
        if (it != cur->ids.end()) return it->second;
    }
    return nullptr;
}

// A script setting whose conversion waits until the scene's objects exist. The value is a copy,
// because it may come from the patched prefab body that prefabUse drops on return.
struct PendingSetting {
    Script* script;
    const FieldAccess* field;
    json value;
    Scope* scope;
    Where where;
};

// A component's reference waiting for its target. `ref` is held without the leading '@', and
// `scope` is where the component was written, so the search starts among the ids next to it.
struct PendingRef {
    std::function<void(SceneObject*)> apply;
    std::string ref;
    Scope* scope;
    Where where;
};

class Builder : public RefResolver {
public:
    Builder(const Registry& reg, const ComponentKinds& kinds, Scene& scene, const SceneLimits& limits)
        : reg_(reg), kinds_(kinds), scene_(scene), limits_(limits) {}

    // Builds the whole scene in one call: assets, then the top-level objects in order, then
    // references and settings. Those last two wait for the end so that an object can refer to one
    // that appears later in the file.
    void document(const json& doc, const Where& w, const std::string& baseDir) {
        guarded(w, [&] {
            begin(doc, w, baseDir);
            while (nextObject()) {
            }
            resolve();
        });
    }

    // The same in steps (SceneLoader::Steps), each under the document's guard: begin, then
    // nextObject until it says there are no more, then finish. `doc` must outlive them.
    void beginGuarded(const json& doc, const Where& w, const std::string& baseDir) {
        guarded(w, [&] { begin(doc, w, baseDir); });
    }
    // The guard uses docWhere_, so begin must have run first. An unexpected exception outside an
    // object's own guard is then reported at the document's root.
    bool nextObjectGuarded() {
        return guarded(docWhere_, [&] { return nextObject(); });
    }
    void finishGuarded() {
        guarded(docWhere_, [&] { resolve(); });
    }

    // Called while a setting is converted, when resolve() has pointed current_ at the scope of the
    // script concerned. The '@' is optional here, unlike in a component's reference field. Gives
    // null for an unknown id.
    SceneObject* object(const std::string& ref) override {
        const std::string id = ref.rfind('@', 0) == 0 ? ref.substr(1) : ref;
        return lookup(current_, id);
    }
    Sprite* sprite(const std::string& name) override { return scene_.sprite(name); }
    AudioClip* clip(const std::string& name) override { return scene_.clip(name); }

private:
    struct CachedPrefab {
        json doc;
        size_t bytes;
    };
    const Registry& reg_;
    const ComponentKinds& kinds_;
    Scene& scene_;
    const SceneLimits& limits_;
    Scope root_;
    // Points to a member of this object, so a Builder must stay at one address.
    Scope* current_ = &root_;
    std::vector<PendingSetting> settings_;
    std::vector<PendingRef> refs_;
    // The prefab files being built at this moment, outermost first. A file that turns up again
    // while it is on this stack contains itself.
    std::vector<std::string> prefabStack_;
    // Keyed by the normalised path. A std::map does not move its entries, so the reference
    // loadPrefab returns survives later insertions.
    std::map<std::string, CachedPrefab> prefabCache_;
    size_t objects_ = 0;      // objects made so far
    // Grows with each use, cached or not: three uses of a 2 MiB file count as 6 MiB. This bounds
    // the copying, which the cache does not save.
    size_t prefabBytes_ = 0;  // prefab text instantiated so far
    int depth_ = 0;           // objects nested above the one being made

    // The document being built: its objects list, the next of them, where it is and its folder.
    const json* docObjects_ = nullptr;
    size_t nextObject_ = 0;
    Where docWhere_;
    std::string baseDir_;

    void begin(const json& doc, const Where& w, const std::string& baseDir) {
        docWhere_ = w;
        baseDir_ = baseDir;
        if (!doc.is_object()) w.fail("a scene file must hold a JSON object");
        checkKeys(doc, w, {"assets", "objects"});
        // Assets come before the objects because components look sprites and clips up by name in
        // the scene as they are built.
        if (doc.contains("assets")) assets(doc["assets"], w.at("assets"));
        if (!doc.contains("objects")) w.fail("missing \"objects\"");
        // Only the address is kept, so the caller's document must stay alive and unchanged until
        // the last object has been built.
        docObjects_ = &doc["objects"];
        if (!docObjects_->is_array()) w.at("objects").fail("\"objects\" must be a list");
    }

    // Builds the next top-level object; false when there was none left.
    bool nextObject() {
        if (nextObject_ >= docObjects_->size()) return false;
        // The index moves on before the object is built, and also gives the position named in
        // errors, such as /objects/3.
        const size_t i = nextObject_++;
        node((*docObjects_)[i], docWhere_.at("objects").at(i), baseDir_, &root_, nullptr);
        return true;
    }

    // Refuses a key that is not on the list, so that a misspelt one stops the load instead of
    // being ignored.
    static void checkKeys(const json& j, const Where& w, std::initializer_list<const char*> allowed) {
        for (auto& [k, v] : j.items()) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || k == a;
            if (!ok) w.at(k).fail("unknown key \"" + k + "\"");
        }
    }

    // Runs for the scene file and again for each prefab use. Names are shared across the whole
    // scene, so the same name with an equal recipe is skipped quietly, which is what lets a prefab
    // be used twice, while a different recipe is an error.
    void assets(const json& a, const Where& w) {
        if (!a.is_object()) w.fail("\"assets\" must be an object");
        checkKeys(a, w, {"sprites", "clips"});
        if (a.contains("sprites")) {
            const Where ws = w.at("sprites");
            if (!a["sprites"].is_object()) ws.fail("\"sprites\" must be an object of recipes by name");
            for (auto& [name, recipe] : a["sprites"].items())
                guarded(ws.at(name), [&, &name = name, &recipe = recipe] {
                    if (!recipe.is_object()) ws.at(name).fail("a sprite recipe must be an object");
                    if (Sprite* s = scene_.sprite(name)) {
                        if (s->recipe() != recipe)
                            ws.at(name).fail("sprite '" + name + "' is defined twice, differently");
                        return;
                    }
                    // The checker's InputError is caught and thrown again with this path, because
                    // guarded() would pass it on unchanged and the message would not say which
                    // recipe was at fault.
                    try {
                        kinds_.checkSprite(recipe);  // a recipe the renderer could not draw stops the load
                    } catch (const InputError& e) {
                        ws.at(name).fail(e.what());
                    }
                    scene_.addSprite(std::make_unique<Sprite>(name, recipe));
                });
        }
        if (a.contains("clips")) {
            const Where wc = w.at("clips");
            if (!a["clips"].is_object()) wc.fail("\"clips\" must be an object of recipes by name");
            for (auto& [name, recipe] : a["clips"].items())
                guarded(wc.at(name), [&, &name = name, &recipe = recipe] {
                    if (!recipe.is_object()) wc.at(name).fail("a clip recipe must be an object");
                    // The order matters: indexing a const json object with a missing key is not
                    // allowed, so contains() must come first, and the type must be known before
                    // the value is compared.
                    if (!recipe.contains("seconds") || !recipe["seconds"].is_number() ||
                        recipe["seconds"].get<double>() <= 0)
                        wc.at(name).fail("a clip recipe needs \"seconds\", a positive number");
                    if (AudioClip* c = scene_.clip(name)) {
                        if (c->recipe() != recipe)
                            wc.at(name).fail("clip '" + name + "' is defined twice, differently");
                        return;
                    }
                    try {
                        kinds_.checkClip(recipe);  // likewise a clip the synthesiser could not make
                    } catch (const InputError& e) {
                        wc.at(name).fail(e.what());
                    }
                    scene_.addClip(std::make_unique<AudioClip>(name, recipe, recipe["seconds"].get<float>()));
                });
        }
    }

    // Trouble opening or reading the file is reported at the use, `w`. Bad JSON inside it is
    // reported with the prefab's own file and path. Only a file that parsed enters the cache.
    const CachedPrefab& loadPrefab(const std::string& file, const Where& w) {
        auto it = prefabCache_.find(file);
        if (it != prefabCache_.end()) return it->second;
        json doc;
        size_t bytes = 0;
        const std::string trouble = readJsonFile(file, limits_, doc, bytes);
        if (trouble == kUnreadable) w.fail("cannot read prefab file " + file);
        if (!trouble.empty()) w.fail("prefab file " + file + ": " + trouble);
        // The assignment yields the map's own entry, so the reference returned is not to a
        // temporary.
        return prefabCache_[file] = {std::move(doc), bytes};
    }

    // Tells whether `j` is an object whose `key` is a string equal to `want`. Other shapes give
    // false rather than an exception, so malformed entries are passed over here and refused when
    // they are built.
    static bool named(const json& j, const char* key, const std::string& want) {
        if (!j.is_object()) return false;
        auto it = j.find(key);
        return it != j.end() && it->is_string() && it->get_ref<const std::string&>() == want;
    }

    // Merges an override patch into a prefab object's JSON.
    static void mergeOverride(json& target, const json& patch, const Where& w) {
        if (!patch.is_object()) w.fail("an override must be an object");
        for (auto& [k, v] : patch.items()) {
            // "components" and "scripts" given as an object are patches keyed by type or class,
            // and each changes the first entry with that name. Given as a list, they fall to the
            // last branch and replace the prefab's list entirely.
            if ((k == "components" || k == "scripts") && v.is_object()) {
                const char* key = k == "components" ? "type" : "class";
                if (!target.contains(k) || !target[k].is_array())
                    w.at(k).fail("the prefab object has no " + k + " to override");
                for (auto& [which, sub] : v.items()) {
                    json* hit = nullptr;
                    for (auto& c : target[k])
                        if (named(c, key, which)) {
                            hit = &c;
                            break;
                        }
                    if (!hit)
                        w.at(k).at(which).fail("the prefab object has no " +
                                               std::string(k == "components" ? "component " : "script ") + which);
                    if (!sub.is_object()) w.at(k).at(which).fail("an override must be an object");
                    for (auto& [sk, sv] : sub.items()) {
                        // Settings are merged key by key, so those not mentioned keep the prefab's
                        // values, and a null removes one, as in a JSON merge patch. Any other key
                        // of the component or script is replaced as a whole.
                        if (sk == "settings" && sv.is_object() && hit->contains("settings"))
                            (*hit)["settings"].merge_patch(sv);
                        else
                            (*hit)[sk] = sv;
                    }
                }
            } else {
                target[k] = v;
            }
        }
    }

    // Walks down by the "name" of children, not by id, taking the first match at each level:
    // "arm/hand" finds the child "arm", then "hand" below it. An empty path gives the root. Nested
    // prefabs are not expanded yet, so a path can end at a nested use, where the patch acts as
    // that use's own root override, but cannot go into its file.
    static json* findPath(json& root, const std::string& path) {
        json* cur = &root;
        std::string rest = path;
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            if (!cur->contains("children") || !(*cur)["children"].is_array()) return nullptr;
            json* next = nullptr;
            for (auto& ch : (*cur)["children"])
                if (named(ch, "name", name)) {
                    next = &ch;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    SceneObject* node(const json& j, const Where& w, const std::string& baseDir, Scope* scope, SceneObject* parent) {
        // depth_ counts the objects above this one, so with a limit of 2 a child passes and a
        // grandchild fails. The check comes before the recursion and so bounds it.
        if (depth_ >= limits_.objectDepth)
            w.fail("objects nest deeper than " + std::to_string(limits_.objectDepth) + " levels");
        ++depth_;
        SceneObject* o = guarded(w, [&] { return nodeBody(j, w, baseDir, scope, parent); });
        --depth_;
        return o;
    }

    SceneObject* nodeBody(const json& j, const Where& w, const std::string& baseDir, Scope* scope,
                          SceneObject* parent) {
        if (!j.is_object()) w.fail("an object must be a JSON object");
        // This branch comes before checkKeys because a prefab use also takes "overrides" and
        // passes its remaining keys to the prefab's object, where they are checked after merging.
        if (j.contains("prefab")) return prefabUse(j, w, baseDir, scope, parent);
        checkKeys(
            j, w,
            {"id", "name", "tag", "active", "position", "rotation", "scale", "components", "scripts", "children"});
        std::string name = "Object";
        if (j.contains("name")) {
            if (!j["name"].is_string()) w.at("name").fail("\"name\" must be a string");
            name = j["name"].get<std::string>();
        }
        // Counted before the object is made, so with a limit of 2 the third one fails without
        // being created. A prefab use adds nothing itself; the object its file makes is counted
        // when that is built.
        if (++objects_ > limits_.objects)
            w.fail("the scene makes more than " + std::to_string(limits_.objects) +
                   " objects (prefab copies included)");
        SceneObject& o = scene_.create(name, parent);
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty())
                w.at("id").fail("\"id\" must be a non-empty string");
            const std::string id = j["id"].get<std::string>();
            // lookup() splits references at '/', so an id containing one could not be found.
            if (id.find('/') != std::string::npos) w.at("id").fail("an id may not contain '/'");
            if (!scope->ids.emplace(id, &o).second) w.at("id").fail("id '" + id + "' is used twice");
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) w.at("tag").fail("\"tag\" must be a string");
            o.setTag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) w.at("active").fail("\"active\" must be true or false");
            o.setActive(j["active"].get<bool>());
        }
        if (j.contains("position")) o.setLocalPosition(vec3(j["position"], w.at("position")));
        if (j.contains("rotation")) o.setLocalRotation(eulerToQuat(vec3(j["rotation"], w.at("rotation"))));
        if (j.contains("scale")) o.setLocalScale(vec3(j["scale"], w.at("scale")));
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) w.at("components").fail("\"components\" must be a list");
            for (size_t i = 0; i < cs.size(); ++i) component(o, cs[i], w.at("components").at(i), scope);
        }
        if (j.contains("scripts")) {
            const json& ss = j["scripts"];
            if (!ss.is_array()) w.at("scripts").fail("\"scripts\" must be a list");
            for (size_t i = 0; i < ss.size(); ++i) script(o, ss[i], w.at("scripts").at(i), scope);
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) w.at("children").fail("\"children\" must be a list");
            // Children share this object's id scope and base folder. Only a prefab use opens a new
            // scope and moves to another folder.
            for (size_t i = 0; i < ch.size(); ++i) node(ch[i], w.at("children").at(i), baseDir, scope, &o);
        }
        return &o;
    }

    SceneObject* prefabUse(const json& j, const Where& w, const std::string& baseDir, Scope* scope,
                           SceneObject* parent) {
        if (!j["prefab"].is_string()) w.at("prefab").fail("\"prefab\" must be a file name");
        const std::string rel = j["prefab"].get<std::string>();
        // The name is relative to the folder of the file that holds the use: with "scenes" as the
        // base, "../prefabs/door.json" gives "prefabs/door.json". Normalising makes different
        // spellings of one path equal, which both the cycle check and the cache depend on.
        const std::string file = (fs::path(baseDir) / rel).lexically_normal().string();
        for (auto& p : prefabStack_)
            if (p == file) w.at("prefab").fail("prefab " + rel + " contains itself");
        const CachedPrefab& cached = loadPrefab(file, w.at("prefab"));
        // Charged before the body is copied, so nested uses that multiply stop at the limit.
        prefabBytes_ += cached.bytes;
        if (prefabBytes_ > limits_.prefabBytes)
            w.at("prefab").fail("prefab uses copy more than " + std::to_string(limits_.prefabBytes >> 20) +
                                " MiB of prefab files in all");
        const json& doc = cached.doc;
        // Errors in the prefab's content name the prefab file and start from its root. `w` remains
        // the place of the use, for errors in what the use itself says.
        const Where pw{file, ""};
        if (!doc.is_object() || !doc.contains("object")) pw.fail("a prefab file must hold {\"object\": ...}");
        checkKeys(doc, pw, {"assets", "object"});
        if (doc.contains("assets")) assets(doc["assets"], pw.at("assets"));
        // A copy, since the overrides below change it while the cached document serves later uses.
        json body = doc["object"];
        if (!body.is_object()) pw.at("object").fail("the prefab's object must be a JSON object");
        // Root overrides: every key but the prefab's own.
        json rootPatch = json::object();
        // The use's "id" is left out because it belongs to the surrounding scope, where it is
        // registered below.
        for (auto& [k, v] : j.items())
            if (k != "prefab" && k != "overrides" && k != "id") rootPatch[k] = v;
        // Applied before the overrides by path, which therefore search the patched body: if the
        // use gives its own list of "children", the paths are looked up in that list.
        mergeOverride(body, rootPatch, w);
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_object()) w.at("overrides").fail("\"overrides\" must be an object of patches by child path");
            for (auto& [path, patch] : ov.items()) {
                json* target = findPath(body, path);
                if (!target) w.at("overrides").at(path).fail("the prefab has no child '" + path + "'");
                mergeOverride(*target, patch, w.at("overrides").at(path));
            }
        }
        auto use = std::make_unique<Scope>();
        // The parent link lets references inside the prefab reach ids of the file that uses it,
        // when the prefab has none of that name.
        use->parent = scope;
        // The raw pointer is taken before the move below, after which `use` is null.
        Scope* us = use.get();
        scope->owned.push_back(std::move(use));
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty())
                w.at("id").fail("\"id\" must be a non-empty string");
            const std::string id = j["id"].get<std::string>();
            if (scope->ids.count(id) || scope->uses.count(id)) w.at("id").fail("id '" + id + "' is used twice");
            scope->uses[id] = us;
        }
        prefabStack_.push_back(file);
        // The prefab root's own id is dropped. The object it makes is known by the use's id, in
        // the outer scope.
        body.erase("id");
        // The use and the object its file makes are one level: the object takes the use's. (A file
        // whose object is itself a use makes no object at that level, and its use keeps it.)
        const bool makesObject = !body.contains("prefab");
        // node() has already counted a level for this use. With a limit of 1 and a use at the top,
        // depth_ is 1 here, and the prefab's object would be refused without this step back to 0.
        if (makesObject) --depth_;
        // Nested prefab names are relative to this prefab's folder, not the scene's. The new scope
        // keeps the ids of two copies apart.
        SceneObject* o = node(body, pw.at("object"), fs::path(file).parent_path().string(), us, parent);
        if (makesObject) ++depth_;
        prefabStack_.pop_back();
        // Entered only now that the object exists. With the id "lamp1", a reference "@lamp1" gives
        // this object and "@lamp1/bulb" gives the one with the id "bulb" inside it.
        if (j.contains("id")) scope->ids[j["id"].get<std::string>()] = o;
        return o;
    }

    Vec3 vec3(const json& v, const Where& w) {
        // Uses the same conversion as script settings, so vectors are written alike in both. Its
        // error is thrown again here to add the file and path.
        try {
            return detail::Conv<Vec3>::fromJson(v, *this);
        } catch (const InputError& e) {
            w.fail(e.what());
        }
    }

    // Takes a hex string or a list of three or four numbers. A list's values are used as they are,
    // without scaling or clamping, and alpha is 1 when it has only three.
    glm::vec4 color(const json& v, const Where& w) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                unsigned long n = 0;
                try {
                    size_t used = 0;
                    n = std::stoul(s.substr(1), &used, 16);
                    // std::stoul stops quietly at the first character that is not a hex digit, so
                    // the number of characters used shows whether the rest was valid.
                    if (used != s.size() - 1) throw std::invalid_argument("x");
                } catch (const std::exception&) {
                    w.fail("'" + s + "' is not a colour #rrggbb or #rrggbbaa");
                }
                // Six digits are moved up and given full alpha, so both forms unpack alike:
                // "#ff8000" becomes 0xff8000ff, which gives (1, 128/255, 0, 1).
                if (s.size() == 7) n = (n << 8) | 0xFF;
                return glm::vec4(((n >> 24) & 0xFF) / 255.0f, ((n >> 16) & 0xFF) / 255.0f, ((n >> 8) & 0xFF) / 255.0f,
                                 (n & 0xFF) / 255.0f);
            }
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            glm::vec4 c(1.0f);
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) {
                ok = ok && v[i].is_number();
                if (ok) c[static_cast<int>(i)] = v[i].get<float>();
            }
            if (ok) return c;
        }
        w.fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }

    // The fields of one component, or of one entry of a list inside it, as the component kinds
    // read them: every key a read names is known, any other is an error once the reads are done.
    class Fields final : public ComponentFields {
    public:
        // Keeps references to the JSON and to `w`, so the arguments must outlive the reader. It is
        // meant for the length of one build call.
        Fields(Builder& b, const json& j, const Where& w, Scope* scope) : b_(b), j_(j), w_(w), scope_(scope) {}
        bool has(const char* k) override {
            // The key is recorded even when it is absent. Asking for a key is what makes it known
            // to done(), and the readers below get this by starting with has().
            seen_.insert(k);
            return j_.contains(k);
        }
        float number(const char* k, float current) override {
            if (!has(k)) return current;
            if (!j_[k].is_number()) fail(k, quoted(k) + " must be a number");
            return j_[k].get<float>();
        }
        int integer(const char* k, int current) override {
            if (!has(k)) return current;
            // A number written as 3.0 is stored as a float and refused. The bounds are tested
            // before the conversion, which would otherwise cut off a larger value silently.
            if (!j_[k].is_number_integer() || j_[k] < INT32_MIN || j_[k] > INT32_MAX)
                fail(k, quoted(k) + " must be an integer");
            return j_[k].get<int>();
        }
        bool flag(const char* k, bool current) override {
            if (!has(k)) return current;
            if (!j_[k].is_boolean()) fail(k, quoted(k) + " must be true or false");
            return j_[k].get<bool>();
        }
        std::string text(const char* k, const std::string& current) override {
            if (!has(k)) return current;
            if (!j_[k].is_string()) fail(k, quoted(k) + " must be a string");
            return j_[k].get<std::string>();
        }
        Vec3 vec3(const char* k, Vec3 current) override { return has(k) ? b_.vec3(j_[k], w_.at(k)) : current; }
        Quat euler(const char* k, Quat current) override {
            return has(k) ? eulerToQuat(b_.vec3(j_[k], w_.at(k))) : current;
        }
        glm::vec2 vec2(const char* k, glm::vec2 current) override {
            if (!has(k)) return current;
            const json& v = j_[k];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                fail(k, quoted(k) + " must be two numbers [x, y]");
            return {v[0].get<float>(), v[1].get<float>()};
        }
        glm::vec4 color(const char* k, glm::vec4 current) override {
            return has(k) ? b_.color(j_[k], w_.at(k)) : current;
        }
        void flags3(const char* k, bool out[3]) override {
            // Without the key, `out` keeps the caller's values.
            if (!has(k)) return;
            const json& v = j_[k];
            if (!v.is_array() || v.size() != 3) fail(k, quoted(k) + " must be three booleans [x, y, z]");
            for (size_t i = 0; i < 3; ++i) {
                if (!v[i].is_boolean()) w_.at(k).at(i).fail("expected true or false");
                out[i] = v[i].get<bool>();
            }
        }
        // A missing key keeps `current`, while an empty name clears it to null. A name must
        // already be in the scene, which is why assets are loaded first.
        Sprite* sprite(const char* k, Sprite* current) override {
            if (!has(k)) return current;
            const std::string n = text(k, "");
            if (n.empty()) return nullptr;
            Sprite* s = b_.scene_.sprite(n);
            if (!s) fail(k, "unknown sprite '" + n + "'");
            return s;
        }
        AudioClip* clip(const char* k, AudioClip* current) override {
            if (!has(k)) return current;
            const std::string n = text(k, "");
            if (n.empty()) return nullptr;
            AudioClip* c = b_.scene_.clip(n);
            if (!c) fail(k, "unknown clip '" + n + "'");
            return c;
        }
        // `set` is not called here but in resolve(), after the whole document is built. Whatever
        // it captures must still be alive by then.
        void object(const char* k, std::function<void(SceneObject*)> set) override {
            if (!has(k)) return;
            const json& v = j_[k];
            if (!v.is_string() || v.get<std::string>().rfind('@', 0) != 0) fail(k, "expected a reference \"@id\"");
            b_.refs_.push_back({std::move(set), v.get<std::string>().substr(1), scope_, w_.at(k)});
        }
        void list(const char* k, const char* what, const std::function<void(ComponentFields&)>& each) override {
            if (!has(k)) return;
            const json& v = j_[k];
            if (!v.is_array()) fail(k, quoted(k) + " must be a list");
            for (size_t i = 0; i < v.size(); ++i) {
                const Where wi = w_.at(k).at(i);
                if (!v[i].is_object()) wi.fail(std::string(what) + " must be an object");
                // A reader of its own gives each entry a separate record of known keys and its own
                // path, so a stray key is reported as, say, .../1/key. The reader ends with the
                // round, so `each` must not keep the reference.
                Fields entry(b_, v[i], wi, scope_);
                each(entry);
                entry.done();
            }
        }
        void group(const char* k, const char* what, const std::function<void(ComponentFields&)>& each) override {
            if (!has(k)) return;
            const json& v = j_[k];
            const Where wk = w_.at(k);
            if (!v.is_object()) wk.fail(quoted(k) + " must be an object with " + what);
            Fields inner(b_, v, wk, scope_);
            each(inner);
            inner.done();
        }
        // Returns the error for the caller to throw. A null `k` puts it on the component as a
        // whole rather than on one key.
        InputError error(const char* k, const std::string& reason) const override {
            return (k ? w_.at(k) : w_).error(reason);
        }
        // Every key was read by the kind.
        void done() const {
            for (auto& [k, v] : j_.items())
                if (!seen_.count(k)) w_.at(k).fail("unknown key \"" + k + "\" for this component");
        }

    private:
        Builder& b_;
        const json& j_;
        const Where& w_;
        Scope* scope_;
        // Counted as known from the start, in nested lists and groups as well, since this class
        // serves those too.
        std::set<std::string> seen_{"type", "enabled", "id"};  // the loader's own keys
        static std::string quoted(const char* k) { return std::string("\"") + k + "\""; }
    };

    void component(SceneObject& o, const json& j, const Where& w, Scope* scope) {
        guarded(w, [&] { componentBody(o, j, w, scope); });
    }

    void componentBody(SceneObject& o, const json& j, const Where& w, Scope* scope) {
        if (!j.is_object()) w.fail("a component must be an object");
        if (!j.contains("type") || !j["type"].is_string()) w.fail("a component needs a \"type\"");
        Fields f(*this, j, w, scope);
        // "enabled" is every component's: checked first, applied over the new component's own.
        const bool givesEnabled = f.has("enabled");
        // The false is only a filler: `enabled` is used only when the key was given.
        const bool enabled = f.flag("enabled", false);
        const ComponentKind* kind = kinds_.find(j["type"].get<std::string>());
        if (!kind) w.at("type").fail("unknown component type '" + j["type"].get<std::string>() + "'");
        Component& made = kind->build(o, f);
        // Has to follow build(), because the set of known keys is complete only once the kind has
        // done its reads.
        f.done();
        // Comes after build(), so the file's choice wins over any state the kind gave the
        // component.
        if (givesEnabled) made.setEnabledQuiet(enabled);
    }

    void script(SceneObject& o, const json& j, const Where& w, Scope* scope) {
        guarded(w, [&] { scriptBody(o, j, w, scope); });
    }

    void scriptBody(SceneObject& o, const json& j, const Where& w, Scope* scope) {
        if (!j.is_object()) w.fail("a script must be an object");
        checkKeys(j, w, {"class", "enabled", "settings"});
        if (!j.contains("class") || !j["class"].is_string()) w.fail("a script needs a \"class\"");
        const std::string cls = j["class"].get<std::string>();
        const ClassInfo* info = reg_.find(cls);
        if (!info) w.at("class").fail("unknown script class '" + cls + "'");
        std::unique_ptr<Script> s = info->make();
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) w.at("enabled").fail("\"enabled\" must be true or false");
            s->setEnabledQuiet(j["enabled"].get<bool>());
        }
        // The raw pointer is taken before ownership moves to the object, because the pending
        // settings need it later.
        Script* sp = s.get();
        o.attach(std::move(s));
        if (j.contains("settings")) {
            const json& st = j["settings"];
            if (!st.is_object()) w.at("settings").fail("\"settings\" must be an object");
            for (auto& [k, v] : st.items()) {
                // The setting's name is checked now and its value converted later in resolve(),
                // since it may refer to an object that is not built yet.
                const FieldAccess* f = info->field(k);
                if (!f) w.at("settings").at(k).fail(cls + " has no setting '" + k + "'");
                if (!f->isSetting())
                    w.at("settings").at(k).fail("'" + k + "' of " + cls + " is private state, not a setting");
                settings_.push_back({sp, f, v, scope, w.at("settings").at(k)});
            }
        }
    }

    // Needs the complete set of objects and ids, so it runs once, after the last top-level object.
    // Component references are settled first, then script settings, each in the order they were
    // read.
    void resolve() {
        for (auto& r : refs_) {
            SceneObject* o = lookup(r.scope, r.ref);
            if (!o) r.where.fail("unknown reference '@" + r.ref + "'");
            r.apply(o);
        }
        for (auto& s : settings_) {
            // Conversion calls back into object(), which searches from current_. A reference
            // written in a prefab thus finds that copy's own ids first.
            current_ = s.scope;
            try {
                s.field->fromJson(*s.script, s.value, *this);
            } catch (const std::exception& e) {
                // Unlike guarded(), this wraps InputError too, because the converter does not know
                // the path of the setting.
                s.where.fail(e.what());
            }
        }
        current_ = &root_;
    }
};

}  // namespace

const ComponentKinds& engineComponentKinds() {
    // Filled once, on the first call, and shared afterwards. Initialising a local static is
    // thread-safe.
    static const ComponentKinds kinds = [] {
        ComponentKinds k;
        registerPhysicsKinds(k);
        registerAudioKinds(k);
        registerUiKinds(k);
        registerRenderKinds(k);
        registerServicesKinds(k);
        return k;
    }();
    return kinds;
}

void SceneLoader::build(const std::string& path, Scene& scene) {
    json doc;
    size_t bytes = 0;
    const std::string trouble = readJsonFile(path, limits_, doc, bytes);
    if (trouble == kUnreadable) throw InputError(path + ": cannot read the scene file");
    if (!trouble.empty()) throw InputError(path + ": " + trouble);
    Builder b(registry_, kinds_, scene, limits_);
    // Prefab names in the scene are relative to the scene file's own folder.
    b.document(doc, Where{path, ""}, fs::path(path).parent_path().string());
}

void SceneLoader::buildJson(const json& doc, const std::string& fileLabel, const std::string& baseDir, Scene& scene) {
    // This document did not come through BoundedParser, so depth and number range are checked
    // here, before any other recursive walk. `fileLabel` only names it in errors, and prefabs are
    // looked up from `baseDir`.
    checkTree(doc, Where{fileLabel, ""}, 0, limits_);
    Builder b(registry_, kinds_, scene, limits_);
    b.document(doc, Where{fileLabel, ""}, baseDir);
}

struct SceneLoader::Steps::State {
    State(const SceneLoader& l, std::string p, Scene& s) : loader(l), path(std::move(p)), scene(s) {}
    enum class Phase { read, parse, build, done };
    // The loader and the scene are held by reference, so both must outlive the steps.
    const SceneLoader& loader;
    std::string path;
    Scene& scene;
    Phase phase = Phase::read;
    std::string text;  // the file's, while its pieces are parsed
    // Offsets into `text`, which is why the text is kept until the last piece has been parsed.
    ObjectPieces split;
    size_t nextPiece = 0;
    // Declared before `builder`, which points into it, so that it is destroyed after it.
    json doc;
    std::unique_ptr<Builder> builder;

    // The whole text parsed at once, as build() parses it: the error it throws is build()'s.
    void parseWhole() {
        // The assignment discards any pieces already collected in `doc`. If the parse throws, the
        // phase is left as it was.
        doc = parseLimited(text, path, loader.limits_);
        text.clear();
        phase = Phase::build;
    }

    // One piece of work; false when the scene is built.
    bool work() {
        switch (phase) {
            case Phase::read: {
                const std::string trouble = readLimitedFile(path, loader.limits_, text);
                if (trouble == kUnreadable) throw InputError(path + ": cannot read the scene file");
                if (!trouble.empty()) throw InputError(path + ": " + trouble);
                if (!splitObjects(text, split)) {
                    parseWhole();
                    return true;
                }
                // The file without its objects: `"objects": []`, filled piece by piece.
                try {
                    // Joins the text up to and including '[' with the text from ']' on, which
                    // leaves an empty list and everything around it. Faults outside the list show
                    // up here, but at shifted positions, so the whole text is parsed to report
                    // them properly.
                    doc = parseLimited(text.substr(0, split.open + 1) + text.substr(split.close), path, loader.limits_);
                } catch (const InputError&) {
                    parseWhole();
                    return true;
                }
                phase = Phase::parse;
                return true;
            }
            case Phase::parse: {
                // An empty list arrives here on the first call and goes straight on to building.
                if (nextPiece == split.pieces.size()) {
                    text.clear();
                    phase = Phase::build;
                    return true;
                }
                const auto [b, e] = split.pieces[nextPiece++];
                // An element of the list lies two levels down: the file's object, then the list.
                BoundedParser parser(path, loader.limits_.jsonDepth, 2);
                try {
                    json::sax_parse(text.substr(b, e - b), &parser);
                } catch (const InputError&) {
                    // The piece's own error would lack the /objects/i prefix and count positions
                    // from the piece's start. Parsing the whole text gives the true place.
                    parseWhole();
                    return true;
                }
                doc["objects"].push_back(parser.take());
                return true;
            }
            case Phase::build:
                // The first call in this phase only loads the assets. Each later call builds one
                // top-level object with everything below it, and the call that finds none left
                // resolves references and settings in a single go.
                if (!builder) {
                    builder = std::make_unique<Builder>(loader.registry_, loader.kinds_, scene, loader.limits_);
                    builder->beginGuarded(doc, Where{path, ""}, fs::path(path).parent_path().string());
                    return true;
                }
                if (builder->nextObjectGuarded()) return true;
                builder->finishGuarded();
                phase = Phase::done;
                return false;
            case Phase::done:
                break;
        }
        return false;
    }
};

SceneLoader::Steps::Steps(const SceneLoader& loader, std::string path, Scene& scene)
    : s_(std::make_unique<State>(loader, std::move(path), scene)) {}

// Defined here, where State is a complete type, as the unique_ptr needs in order to delete it.
SceneLoader::Steps::~Steps() = default;

// Returns true while work remains and false once the scene is built, also if called again
// afterwards. Errors come out of whichever call meets them, the first of which reads the file.
bool SceneLoader::Steps::step(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    // The clock is read only between pieces, so even a zero budget makes progress, and one large
    // object can run past the budget.
    do {
        if (!s_->work()) return false;
    } while (std::chrono::steady_clock::now() < until);
    return true;
}

}  // namespace zy
