// Recorder: the timeline of a run, written as it goes.
#include "app/session/recorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/session/board_client.h"
#include "app/session/build_id.h"
#include "app/session/timeline.h"
#include "platform/foundation/errors.h"
#include "platform/scene/registry.h"  // formatFloat: shortest text that reads back to the same float

namespace zy::app {

namespace {

constexpr size_t kFramesField = 12;     // room for the frame count in the header, blank-padded
constexpr size_t kFramesPerLine = 600;  // a `frames` line holds at most this many (10 s at 60 Hz)

// The file's path as a shell takes it; "FILE" for one that holds a control character (a line
// break would start a line of the recording's head).
std::string shellWord(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return "FILE";
    if (!s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+=:,") ==
                          std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int codedBit(Key k) {
    switch (k) {
        case Key::Left:
            return 1;
        case Key::Right:
            return 2;
        case Key::Space:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

Recorder::Recorder(const std::string& path, const std::string& program)
    : path_(path), partPath_(path + ".part"), program_(program) {
    auto file = std::make_unique<std::ofstream>(partPath_, std::ios::binary | std::ios::trunc);
    if (!*file) throw InputError("cannot write the recording " + path);
    out_ = std::move(file);
}

Recorder::Recorder(const std::string& program) : program_(program) {
    auto text = std::make_unique<std::ostringstream>();
    memory_ = text.get();
    out_ = std::move(text);
}

Recorder::~Recorder() {
    if (!finished_) out_->flush();
}

void Recorder::begin(uint64_t seed, char decimalSeparator, const std::string& device, const Prefs& store,
                     const std::vector<std::string>& head, int64_t firstFrame, bool run) {
    base_ = firstFrame;
    const bool printable = decimalSeparator > ' ' && decimalSeparator < 0x7f;
    const std::string replay =
        "zirhli-sim --timeline " + (path_.empty() ? std::string("FILE") : shellWord(path_)) +
        (decimalSeparator == '.' || !printable ? "" : std::string(" --decimal ") + decimalSeparator);
    *out_ << recordingFirstLine() << "\n";
    if (run)
        *out_ << "# One run of " << program_ << ", from the scene load that began it: what the game carried into\n"
              << "# it (the carry lines), the store it started with, every frame's real duration and every input.\n";
    else
        *out_ << "# What one run of " << program_ << " received, recorded with --record: its seed, the store it\n"
              << "# started with, every frame's real duration and every input.\n";
    *out_ << "# Replay it headless, to the same engine log and the same final preferences, without --prefs\n"
          << "# (the startint and startstr lines give the store the run started with):\n"
          << "#   " << replay << " --frames ";
    framesAt_ = out_->tellp();
    *out_ << std::string(kFramesField, ' ') << "\n"
          << "# (--frames is filled in when the run ends; a run that died ran to the last frame written.)\n"
          << "# A frames line holds the frame times and the arrow and Space keys of many frames.\n"
          << "0 seed " << seed << "\n"
          << "0 " << device << "\n";
    for (const std::string& line : head) *out_ << "0 " << line << "\n";
    auto entry = [&](const char* verb, const std::string& key, const std::string& value) {
        const auto k = quoteArgument(key), v = quoteArgument(value);
        if (k && v)
            *out_ << "0 " << verb << ' ' << *k << ' ' << *v << "\n";
        else
            *out_ << "# the store's " << (k ? *k : std::string("key")) << " holds a quote or a line break: left out\n";
    };
    for (const auto& [key, value] : store.ints()) entry("startint", key, std::to_string(value));
    for (const auto& [key, value] : store.strings())
        if (key != kDeviceKeyPref) entry("startstr", key, value);  // the device's own key stays on the device
    out_->flush();
}

void Recorder::action(int64_t frame, const std::string& text) {
    *out_ << std::max<int64_t>(frame - base_, 0) << ' ' << text << "\n";
    textInFrame_ = true;
}

void Recorder::key(int64_t frame, Key key, bool down) {
    const int bit = codedBit(key);
    // Coded changes apply before the frame's lines: a change after a line, or a key's second
    // change in one frame, keeps its place as a line of its own.
    if (bit && !textInFrame_ && !(toggles_ & bit))
        toggles_ |= bit;
    else
        action(frame, std::string(down ? "keydown " : "keyup ") + keyName(key));
}

void Recorder::note(const std::string& text) { *out_ << "# " << text << "\n"; }

void Recorder::frameTime(int64_t frame, float dt) {
    // A line holds consecutive frames: one after a gap (frames the game waited) starts another.
    if (coded_ && (coded_->frames() >= kFramesPerLine || frame != codedFrom_ + static_cast<int64_t>(coded_->frames())))
        flushCoded();
    if (!coded_ || !coded_->add(dt, toggles_)) {
        flushCoded();
        coded_.emplace(dt);
        codedFrom_ = frame;
        coded_->add(dt, toggles_);  // the line's first frame is its base: always on its grid
    }
    toggles_ = 0;
    textInFrame_ = false;
    if (!memory_) out_->flush();  // a run that dies keeps what it recorded
}

void Recorder::flushCoded() {
    if (!coded_) return;
    *out_ << std::max<int64_t>(codedFrom_ - base_, 0) << " frames " << formatFloat(coded_->base()) << ' '
          << coded_->code() << "\n";
    coded_.reset();
}

void Recorder::finish(int64_t frames, const std::string& end) {
    if (finished_) return;
    finished_ = true;
    flushCoded();
    *out_ << "# end: " << end << "\n";
    if (framesAt_ != std::streampos(-1)) {
        out_->seekp(framesAt_);
        *out_ << std::to_string(frames);
        out_->seekp(0, std::ios::end);
    }
    out_->flush();
    if (memory_) return;
    auto& file = static_cast<std::ofstream&>(*out_);
    const bool written = static_cast<bool>(file);
    file.close();
    if (!written) throw InputError("cannot write the recording " + partPath_);
    std::error_code ec;
    std::filesystem::rename(partPath_, path_, ec);
    if (ec)
        throw InputError("cannot put the recording in place as " + path_ + " (it is in " + partPath_ +
                         "): " + ec.message());
}

std::string Recorder::snapshot(int64_t frames, const std::string& end) {
    // The frames so far go into a line of their own; the next frames start another.
    flushCoded();
    std::string text = memory_ ? memory_->str() : std::string();
    if (framesAt_ != std::streampos(-1) && static_cast<size_t>(framesAt_) + kFramesField <= text.size())
        text.replace(static_cast<size_t>(framesAt_), std::to_string(frames).size(), std::to_string(frames));
    return text + "# end: " + end + "\n";
}

namespace {

// Two paths that name the same file: the same file when both exist, else the same absolute
// path once every link and dot of the part that exists is resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        const bool same = fs::equivalent(a, b, ec);
        return !ec && same;
    }
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && ca == cb;
}

}  // namespace

void checkRecordTarget(const std::string& recordPath, const std::vector<std::pair<std::string, std::string>>& inputs,
                       const std::string& option, bool withPart) {
    if (recordPath.empty()) return;
    for (const auto& [what, path] : inputs) {
        if (path.empty() || path == "-") continue;
        if (sameFile(recordPath, path))
            throw InputError(option + " " + recordPath + " names the " + what + " " + path +
                             ": writing it would replace it; write to another file");
        if (withPart && sameFile(recordPath + ".part", path))
            throw InputError(option + " " + recordPath + " would write " + recordPath + ".part, which is the " + what +
                             " " + path + "; write to another file");
    }
}

}  // namespace zy::app
