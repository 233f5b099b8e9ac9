// The engine's log: plain lines, no levels. Sinks receive each line as written; lines written
// before the first sink is added (while the engine starts, opening the preferences) are held and
// handed to that sink, so a front end that listens after start-up still hears them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    void write(std::string_view line);
    void addSink(Sink s);
    // Keeps every line in memory (tests read them back).
    void keep(bool on) { keep_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<Sink> sinks_;
    std::vector<std::string> lines_;
    std::vector<std::string> early_;  // written before any sink listened (a few at most)
    bool keep_ = false;
};

}  // namespace zy
