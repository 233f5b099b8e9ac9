// Recorder: the timeline of a run, written as it goes.
#include "app/session/recorder.h"

#include "app/session/timeline.h"
#include "platform/foundation/errors.h"
#include "platform/scene/registry.h"  // formatFloat: shortest text that reads back to the same float

namespace zy::app {

namespace {

constexpr size_t kFramesField = 12;  // room for the frame count in the header, blank-padded

// The file's path as a shell takes it.
std::string shellWord(const std::string& s) {
    if (!s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+=:,") ==
                          std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

Recorder::Recorder(const std::string& path, const std::string& program)
    : path_(path), program_(program), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw InputError("cannot write the recording " + path);
}

Recorder::~Recorder() {
    if (!finished_ && out_.is_open()) out_.flush();
}

void Recorder::begin(uint64_t seed, char decimalSeparator, const Prefs& store) {
    const std::string replay = "zirhli-sim --timeline " + shellWord(path_) +
                               (decimalSeparator == '.' ? "" : std::string(" --decimal ") + decimalSeparator);
    out_ << "# What one run of " << program_ << " received, recorded with --record: its seed, the store it\n"
         << "# started with, every frame's real duration and every input. Replay it headless, to the same\n"
         << "# engine log and the same final preferences, without --prefs (the startint and startstr lines\n"
         << "# give the store the run started with):\n"
         << "#   " << replay << " --frames ";
    framesAt_ = out_.tellp();
    out_ << std::string(kFramesField, ' ') << "\n"
         << "# (--frames is filled in when the run ends; a run that died ran to the last frame written.)\n"
         << "0 seed " << seed << "\n";
    auto entry = [&](const char* verb, const std::string& key, const std::string& value) {
        const auto k = quoteArgument(key), v = quoteArgument(value);
        if (k && v)
            out_ << "0 " << verb << ' ' << *k << ' ' << *v << "\n";
        else
            out_ << "# the store's " << (k ? *k : std::string("key")) << " holds a quote or a line break: left out\n";
    };
    for (const auto& [key, value] : store.ints()) entry("startint", key, std::to_string(value));
    for (const auto& [key, value] : store.strings()) entry("startstr", key, value);
    out_.flush();
}

void Recorder::action(int64_t frame, const std::string& text) { out_ << frame << ' ' << text << "\n"; }

void Recorder::note(const std::string& text) { out_ << "# " << text << "\n"; }

void Recorder::frameTime(int64_t frame, float dt) {
    if (!lastDt_ || *lastDt_ != dt) out_ << frame << " dt " << formatFloat(dt) << "\n";
    lastDt_ = dt;
    out_.flush();  // a run that dies keeps what it recorded
}

void Recorder::finish(int64_t frames, const std::string& end) {
    if (finished_) return;
    finished_ = true;
    out_ << "# end: " << end << "\n";
    if (framesAt_ != std::streampos(-1)) {
        out_.seekp(framesAt_);
        out_ << std::to_string(frames);
        out_.seekp(0, std::ios::end);
    }
    out_.flush();
    if (!out_) throw InputError("cannot write the recording " + path_);
}

}  // namespace zy::app
