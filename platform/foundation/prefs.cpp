// Prefs: a JSON document {"ints": {...}, "strings": {...}}, replaced atomically on every change.
#include "platform/foundation/prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace zy {

namespace fs = std::filesystem;

namespace {

// A preferences document is a few hundred bytes; anything this large is not one of ours.
constexpr size_t kMaxDocumentBytes = kMaxPrefsDocumentBytes;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF (what JSON may carry).
bool validUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p++;
        if (c < 0x80) continue;
        // The lead byte fixes how many bytes follow (`more`) and the top bits of the code point
        // (`cp`). 0xC0 and 0xC1 could only begin overlong forms and bytes above 0xF4 only values
        // past U+10FFFF, so the ranges below leave them out.
        int more;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused here, before the loop reads past
        // it.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += more;
        // Range checks that the lead byte alone cannot settle: E0 80 80 decodes to 0, which is
        // overlong, and F4 90 80 80 to 0x110000, which is too high. Two-byte forms need no check,
        // as C2 already gives at least 0x80.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

std::string errnoText() { return std::strerror(errno); }

// Temporary files are "<name>.tmp.<pid>.<n>": unique to one write of one process.
std::string tempPrefix(const fs::path& p) { return p.filename().string() + ".tmp."; }

// Removes temporary files left by writers that were killed (their process is gone).
void removeStaleTemps(const fs::path& p) {
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be listed, so the current directory
    // stands in.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string prefix = tempPrefix(p);
    // The error_code forms do not report failures by throwing: a directory that cannot be listed
    // just ends the cleaning.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(prefix, 0) != 0) continue;
        // strtol stops at the dot after the process id: "prefs.json.tmp.4211.3" gives 4211. A name
        // with no number there gives 0 and is left alone below.
        const long pid = std::strtol(n.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; EPERM means
        // it lives under another user, so its file stays. The test for pid > 0 matters because
        // kill takes 0 and negative numbers as process groups.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

}  // namespace

void removeStaleTemporaries(const std::string& path) { removeStaleTemps(path); }

void PrefsStorage::notice(const std::string& line) { std::cerr << line << '\n'; }

FilePrefsStorage::FilePrefsStorage(std::string path) : path_(std::move(path)) {
    // A write over the file size limit (ulimit -f) then fails as a write error, the old file
    // staying, instead of ending the program; and so does every other file the program writes.
    ::signal(SIGXFSZ, SIG_IGN);
}

// Ends in one of three ways: no file, a file that is blocked (with the reason), or the whole text.
// Only ENOENT counts as no file, because an existing document taken for an empty store would be
// replaced by the next save.
PrefsStorage::Loaded FilePrefsStorage::load() {
    Loaded out;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT) return out;  // no file yet: an empty store
        out.status = Loaded::Blocked;
        out.reason = errnoText();
        return out;
    }
    // Set ahead of the checks so that each early return below reports Blocked; it becomes Found
    // only once the whole file has been read.
    out.status = Loaded::Blocked;
    if (S_ISDIR(st.st_mode)) {
        out.reason = "it is a directory";
        return out;
    }
    // Checked before opening, since opening a FIFO for reading would wait for a writer.
    if (!S_ISREG(st.st_mode)) {
        out.reason = "it is not a regular file";
        return out;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.reason = errnoText();
        return out;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is taken before ::close, which may change errno.
            out.reason = errnoText();
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // Tested after each block, so the text outgrows the limit by one buffer at most. A
        // document of exactly the limit passes, as it does in Prefs::save.
        if (text.size() > kMaxDocumentBytes) {
            out.reason = "it is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB";
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    removeStaleTemps(path_);
    out.status = Loaded::Found;
    out.text = std::move(text);
    return out;
}

// Writes the whole text to a temporary file in the same directory, then renames it over the old
// one, so a reader finds either the old document or the new one. On failure the temporary file is
// removed and the old document stays.
bool FilePrefsStorage::save(const std::string& text, std::string& why) {
    std::error_code ec;
    const fs::path p(path_);
    // The error is not looked at here: without the directory, the open below fails and reports it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // A name of its own: two instances never share a temporary file, so neither can rename the
    // other's half-written one into place.
    const std::string tmp = (p.has_parent_path() ? p.parent_path() / tempPrefix(p) : fs::path(tempPrefix(p))).string() +
                            std::to_string(::getpid()) + "." + std::to_string(++serial_);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t done = 0;
        // write may take fewer bytes than it is given, so the loop goes on from `done` until the
        // text is out.
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // final name on a file with missing contents.
        ok = ok && ::fsync(fd) == 0;
        // close stands first in the expression so that it runs even after an earlier failure.
        ok = (::close(fd) == 0) && ok;
    }
    ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        why = errnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(p.has_parent_path() ? p.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new document is already in place, so a directory that cannot be opened or synced does
    // not make the save fail.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Tries ".corrupt", then ".corrupt.1", ".corrupt.2" and so on until a name is free, because a
// rename onto an existing name would replace a document set aside earlier.
bool FilePrefsStorage::setAside(std::string& where, std::string& why) {
    where = path_ + ".corrupt";
    std::error_code ec;
    for (int n = 1; fs::exists(where, ec); ++n) where = path_ + ".corrupt." + std::to_string(n);
    fs::rename(path_, where, ec);
    if (ec) why = ec.message();
    return !ec;
}

// An empty path gives no storage at all: the store then lives in memory only, and load and save
// are skipped.
Prefs::Prefs(std::string path, Logger log)
    : Prefs(path.empty() ? nullptr : std::make_unique<FilePrefsStorage>(path), std::move(log)) {
    path_ = std::move(path);
}

Prefs::Prefs(std::unique_ptr<PrefsStorage> storage, Logger log) : storage_(std::move(storage)), log_(std::move(log)) {
    if (storage_) load();
}

// A variable that is set but empty counts as unset. With only HOME=/home/u the base is
// /home/u/.local/share; with neither variable it is the current directory.
std::string Prefs::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/zirhli-yol/prefs.json";
}

// Integers and strings are looked up apart, with no conversion: a key stored only as a string
// gives the fallback here.
int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

bool Prefs::hasKey(const std::string& key) const { return ints_.count(key) || strings_.count(key); }

// Runs before a map is changed, because the JSON library's dump throws on invalid UTF-8: one bad
// entry kept in a map would break each later encode. `text` is null when the value is an integer.
bool Prefs::acceptable(const std::string& key, const std::string* text) {
    if (validUtf8(key) && (!text || validUtf8(*text))) return true;
    if (log_)
        log_(std::string("prefs: ") + (validUtf8(key) ? "the text for a key" : "a key") +
             " is not valid UTF-8; not stored");
    return false;
}

void Prefs::setInt(const std::string& key, int32_t v) {
    auto it = ints_.find(key);
    // Setting the value already stored is no change and costs no write.
    if (it != ints_.end() && it->second == v) return;
    if (!acceptable(key, nullptr)) return;
    // The map changes before save, so the value can be read back in this run even when the write
    // is held, refused or fails.
    ints_[key] = v;
    save();
}

void Prefs::setString(const std::string& key, const std::string& v) {
    auto it = strings_.find(key);
    if (it != strings_.end() && it->second == v) return;
    if (!acceptable(key, &v)) return;
    strings_[key] = v;
    save();
}

// Both sections are made as objects first, so an empty map is written as {}. The library sorts
// object keys, so equal contents give equal text.
std::string Prefs::encode() const {
    nlohmann::json j;
    j["ints"] = nlohmann::json::object();
    j["strings"] = nlohmann::json::object();
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    return j.dump(2) + "\n";
}

// Fills local maps and moves them into place only after both sections have passed, so a broken
// document never leaves half its values behind. A missing section counts as empty.
bool Prefs::decode(const std::string& text, std::string& why) {
    try {
        const auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        std::map<std::string, int32_t> ints;
        std::map<std::string, std::string> strings;
        if (j.contains("ints")) {
            if (!j["ints"].is_object()) throw std::runtime_error("\"ints\" is not an object");
            for (auto& [k, v] : j["ints"].items()) {
                if (!v.is_number_integer()) throw std::runtime_error("\"ints\"/\"" + k + "\" is not an integer");
                // Above INT64_MAX the value is unsigned: read as signed it would wrap into range.
                const bool inRange = v.is_number_unsigned()
                                         ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                                         : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
                // For example, 2147483648 is parsed as unsigned and fails against INT32_MAX, while
                // -2147483648 is signed and just fits.
                if (!inRange) throw std::runtime_error("\"ints\"/\"" + k + "\" is out of range");
                ints[k] = static_cast<int32_t>(v.get<int64_t>());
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
        return true;
    } catch (const std::exception& e) {
        // Syntax errors from the parser arrive here too, so `why` explains both kinds of failure.
        why = e.what();
        return false;
    }
}

// Needs a storage: it is called from load, which the constructor runs only when there is one.
void Prefs::warn(const std::string& line) {
    if (log_) log_(line);
    storage_->notice(line);
}

void Prefs::load() {
    const PrefsStorage::Loaded got = storage_->load();
    const std::string name = storage_->name();
    if (got.status == PrefsStorage::Loaded::Missing) return;
    if (got.status == PrefsStorage::Loaded::Blocked) {
        // From here on save returns at once, so the document that could not be read is not
        // overwritten.
        memoryOnly_ = true;
        warn("prefs: " + name + " cannot be read (" + got.reason +
             "); it is left as it is and this run's preferences are kept in memory only");
        return;
    }
    std::string reason;
    if (decode(got.text, reason)) return;
    // Broken: keep the document for a person to look at and start empty.
    std::string aside, why;
    // The broken document must be out of the way before any save, which would rename a new one
    // over it.
    if (!storage_->setAside(aside, why)) {
        memoryOnly_ = true;
        warn("prefs: " + name + " is unreadable (" + reason + ") and could not be set aside (" + why +
             "); it is left as it is and this run's preferences are kept in memory only");
        return;
    }
    warn("prefs: " + name + " is unreadable (" + reason + "); set aside as " + aside +
         "; starting with an empty store");
}

// held_ is cleared first, or save would only note the change again. However many changes were made
// while writes were held, they go out as one document with the latest values.
void Prefs::releaseWrites() {
    held_ = false;
    if (heldChange_) save();
    heldChange_ = false;
}

void Prefs::save() {
    if (!storage_ || memoryOnly_) return;
    if (held_) {
        heldChange_ = true;
        return;
    }
    std::string why;
    const std::string doc = encode();
    if (doc.size() > kMaxDocumentBytes) {
        // It could not be read back: the stored document stays as it was (this run keeps the
        // values in memory).
        const std::string line = "prefs: not writing " + storage_->name() + ": the document would be " +
                                 std::to_string(doc.size()) + " bytes, more than the " +
                                 std::to_string(kMaxDocumentBytes >> 20) + " MiB a store reads";
        if (log_) log_(line);
        // The logger gets each failure, the storage's notice only the first; the flag is shared
        // with failed writes below.
        if (!writeFailureSaid_) storage_->notice(line);
        writeFailureSaid_ = true;
        return;
    }
    if (!storage_->save(doc, why)) {
        const std::string line = "prefs: could not write " + storage_->name() + ": " + why;
        if (log_) log_(line);
        if (!writeFailureSaid_) storage_->notice(line);  // once a run: a full disk fails every write
        writeFailureSaid_ = true;
        return;
    }
    // Counts only the documents the storage accepted, not held or failed saves.
    ++writes_;
}

}  // namespace zy
