// The engine's log: plain lines, no levels. Sinks receive each line as written.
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
    void addSink(Sink s) { sinks_.push_back(std::move(s)); }
    // Keeps every line in memory (tests read them back).
    void keep(bool on) { keep_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<Sink> sinks_;
    std::vector<std::string> lines_;
    bool keep_ = false;
};

}  // namespace zy
