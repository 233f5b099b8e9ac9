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

// The keys the game shares through the store.
namespace keys {
inline const std::string Yürü = "Yürü";            // run flag: 1 while a run goes on
inline const std::string Koruma = "Koruma";        // shield mode when non-zero (nothing writes it)
inline const std::string RESET = "RESET";          // position resets when 1 (nothing writes it)
inline const std::string tags = "tags";            // tag a missile last struck, "1" at a missile's start
inline const std::string YOL = "YOL";              // index of the next segment of the list generator
inline const std::string Onay = "Onay";            // written 1 by each segment at its start
inline const std::string Rekor = "Rekor";          // best total
inline const std::string SesKapalı = "SesKapalı";  // 1: the player turned the sound off (missing: on)
}  // namespace keys

}  // namespace zy
