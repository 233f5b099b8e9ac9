// Prefs: a JSON file {"ints": {...}, "strings": {...}} replaced atomically on every change.
#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zy {

namespace fs = std::filesystem;

// The body runs after log_ is set, so load can report an unreadable file. With an empty path
// neither load nor save touches the disk.
Prefs::Prefs(std::string path, Logger log) : path_(std::move(path)), log_(std::move(log)) {
    if (!path_.empty()) load();
}

std::string Prefs::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the
    // base is /home/u/.local/share. With neither, the path is relative to the working directory.
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/zirhli-yol/prefs.json";
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

// The two maps are independent, so one key can hold an integer and a string at once.
bool Prefs::hasKey(const std::string& key) const { return ints_.count(key) || strings_.count(key); }

void Prefs::setInt(const std::string& key, int32_t v) {
    auto it = ints_.find(key);
    // The key must be present as well as equal: storing 0 under a new key is still written, since
    // a later getInt would otherwise return its caller's fallback.
    if (it != ints_.end() && it->second == v) return;
    ints_[key] = v;
    save();
}

void Prefs::setString(const std::string& key, const std::string& v) {
    auto it = strings_.find(key);
    if (it != strings_.end() && it->second == v) return;
    // Memory changes before the write, so a value whose write failed still reads back and goes out
    // with the next successful save, which writes both maps whole.
    strings_[key] = v;
    save();
}

void Prefs::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: an empty store
    std::stringstream buf;
    buf << in.rdbuf();
    in.close();
    std::string reason;
    try {
        const auto j = nlohmann::json::parse(buf.str());
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        // Filled apart from the members and moved in only once everything has passed, so a bad
        // entry near the end leaves no half-loaded store.
        std::map<std::string, int32_t> ints;
        std::map<std::string, std::string> strings;
        if (j.contains("ints")) {
            if (!j["ints"].is_object()) throw std::runtime_error("\"ints\" is not an object");
            for (auto& [k, v] : j["ints"].items()) {
                if (!v.is_number_integer()) throw std::runtime_error("\"ints\"/\"" + k + "\" is not an integer");
                // Read wide so the range can be checked before narrowing: 2147483648 fits here and
                // is refused, not wrapped to a negative number.
                const auto i = v.get<int64_t>();
                if (i < INT32_MIN || i > INT32_MAX) throw std::runtime_error("\"ints\"/\"" + k + "\" is out of range");
                ints[k] = static_cast<int32_t>(i);
            }
        }
        if (j.contains("strings")) {
            if (!j["strings"].is_object()) throw std::runtime_error("\"strings\" is not an object");
            for (auto& [k, v] : j["strings"].items()) {
                if (!v.is_string()) throw std::runtime_error("\"strings\"/\"" + k + "\" is not a string");
                strings[k] = v.get<std::string>();
            }
        }
        ints_ = std::move(ints);
        strings_ = std::move(strings);
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Unreadable: keep the file for a person to look at and start empty.
    std::string aside = path_ + ".corrupt";
    // Takes the first free name (.corrupt, .corrupt.1, .corrupt.2), because rename would replace a
    // file set aside earlier.
    for (int n = 1; fs::exists(aside); ++n) aside = path_ + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (log_) {
        log_("prefs: " + path_ + " is unreadable (" + reason + "); set aside as " + aside +
             (ec ? " failed: " + ec.message() : "") + "; starting with an empty store");
    }
}

void Prefs::save() {
    if (path_.empty()) return;
    nlohmann::json j;
    // Both sections are created up front, so an empty map is written as {}.
    j["ints"] = nlohmann::json::object();
    j["strings"] = nlohmann::json::object();
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    const std::string text = j.dump(2) + "\n";

    std::error_code ec;
    const fs::path p(path_);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Beside the target, so the rename stays within one directory.
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t done = 0;
        while (ok && done < text.size()) {
            // A write may be partial: if 60 of 100 bytes go out, the next call starts at 60 with
            // 40 left. An interrupted call is repeated from the same place, and a return of 0 ends
            // the loop as a failure.
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file.
        ok = ok && ::fsync(fd) == 0;
        // The close stands first so that it runs even when a write or the flush failed.
        ok = (::close(fd) == 0) && ok;
    }
    ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        // Read before unlink, which may change errno.
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        if (log_) log_("prefs: could not write " + path_ + ": " + why);
        return;
    }
    // Make the rename itself durable.
    if (p.has_parent_path()) {
        const int dfd = ::open(p.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    // Counts completed replacements only; failed writes and in-memory stores return earlier.
    ++writes_;
}

}  // namespace zy
