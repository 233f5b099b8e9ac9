// Prefs: the durable preferences store of integer and string values by key.
// Reads come from memory. Every write that changes a value is made durable at once by an atomic
// replace (a temporary file of its own, flush, rename), so a crash never loses a stored value or
// leaves a broken file. A document that does not parse is set aside (renamed) with a log line and
// the store starts empty; one that exists but cannot be read, or is not a file, is left alone and
// the store runs in memory. Both are said on the log and to the storage's notice (stderr natively).
// Texts and keys must be UTF-8.
// Where the document lives is a PrefsStorage: a file natively (FilePrefsStorage), the page's
// storage in the browser; the JSON document {"ints": {...}, "strings": {...}} is the same.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zy {

// The place that holds the store's JSON document.
class PrefsStorage {
public:
    struct Loaded {
        enum Status { Missing, Found, Blocked } status = Missing;
        std::string text;    // Found: the document
        std::string reason;  // Blocked: why it cannot be used (it is then kept and never written)
    };
    virtual ~PrefsStorage() = default;
    virtual std::string name() const = 0;  // for messages: the file, the storage key
    virtual Loaded load() = 0;
    // Replaces the document atomically; false with `why` when it could not.
    virtual bool save(const std::string& text, std::string& why) = 0;
    // Keeps a broken document under another name; false with `why` when it could not.
    virtual bool setAside(std::string& where, std::string& why) = 0;
    // Where a person hears of the store's troubles (besides the log): stderr, the browser's console.
    virtual void notice(const std::string& line);
};

// The native storage: one file, replaced by renaming a temporary file unique to this write. Making
// one sets SIGXFSZ aside for the program, so that a write over the file size limit fails as a
// write (the old file stays) rather than ending it.
class FilePrefsStorage : public PrefsStorage {
public:
    explicit FilePrefsStorage(std::string path);
    std::string name() const override { return path_; }
    Loaded load() override;
    bool save(const std::string& text, std::string& why) override;
    bool setAside(std::string& where, std::string& why) override;

private:
    std::string path_;
    uint64_t serial_ = 0;
};

// Removes the temporary files "<name>.tmp.<pid>.<n>" beside `path` that writers which were
// killed left behind (their process is gone); a live writer's stay.
void removeStaleTemporaries(const std::string& path);

// The largest document a store reads (and so writes): 4 MiB.
constexpr size_t kMaxPrefsDocumentBytes = size_t{4} << 20;

class Prefs {
public:
    using Logger = std::function<void(const std::string&)>;
    // An empty path keeps the store in memory only (tests).
    explicit Prefs(std::string path = {}, Logger log = {});
    explicit Prefs(std::unique_ptr<PrefsStorage> storage, Logger log = {});

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int32_t v);                // a key that is not UTF-8 is refused with a log line
    void setString(const std::string& key, const std::string& v);  // likewise a key or text

    const std::string& path() const { return path_; }
    // Everything stored, by key (a recording writes the store a run starts with).
    const std::map<std::string, int32_t>& ints() const { return ints_; }
    const std::map<std::string, std::string>& strings() const { return strings_; }
    // The default file: $XDG_DATA_HOME/zirhli-yol/prefs.json, or ~/.local/share/zirhli-yol/prefs.json.
    static std::string defaultPath();
    // Keeps every write in memory until releaseWrites(), which makes the store durable once if
    // anything changed meanwhile: a program that may still fail to start (no display, a refused
    // argument) then leaves the stored file as it was.
    void holdWrites() { held_ = true; }
    void releaseWrites();
    // Number of durable writes so far (a value written again unchanged costs nothing).
    uint64_t writeCount() const { return writes_; }
    // True when the stored document could not be used and left alone: nothing is written this run.
    bool memoryOnly() const { return memoryOnly_; }

    // The document format, shared by every storage.
    std::string encode() const;
    // Fills the store from a document; false with `why` (the store is then unchanged).
    bool decode(const std::string& text, std::string& why);

private:
    std::string path_;
    std::unique_ptr<PrefsStorage> storage_;
    Logger log_;
    std::map<std::string, int32_t> ints_;
    std::map<std::string, std::string> strings_;
    uint64_t writes_ = 0;
    bool memoryOnly_ = false;
    bool writeFailureSaid_ = false;
    bool held_ = false;
    bool heldChange_ = false;  // a write came while held
    void load();
    void save();
    void warn(const std::string& line);
    bool acceptable(const std::string& key, const std::string* text);
};

}  // namespace zy
