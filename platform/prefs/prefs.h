// Prefs: the durable preferences store of integer and string values by key.
// Reads come from memory. Every write that changes a value is made durable at once by an atomic
// replace (temporary file, flush, rename), so a crash never loses a stored value or leaves a
// broken file. An unreadable file is set aside (renamed) with a log line and the store starts empty.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zy {

class Prefs {
public:
    using Logger = std::function<void(const std::string&)>;
    // An empty path keeps the store in memory only (tests).
    explicit Prefs(std::string path = {}, Logger log = {});

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int32_t v);
    void setString(const std::string& key, const std::string& v);

    const std::string& path() const { return path_; }
    // Everything stored, by key (a recording writes the store a run starts with).
    const std::map<std::string, int32_t>& ints() const { return ints_; }
    const std::map<std::string, std::string>& strings() const { return strings_; }
    // The default file: $XDG_DATA_HOME/zirhli-yol/prefs.json, or ~/.local/share/zirhli-yol/prefs.json.
    static std::string defaultPath();
    // Number of durable writes so far (a value written again unchanged costs nothing).
    uint64_t writeCount() const { return writes_; }

private:
    std::string path_;
    Logger log_;
    std::map<std::string, int32_t> ints_;
    std::map<std::string, std::string> strings_;
    uint64_t writes_ = 0;
    void load();
    void save();
};

}  // namespace zy
