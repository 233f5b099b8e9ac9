// Reading the reference's Markdown tables, for the tests that check them against the code's tables.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zy::test {

// A row's cells, between its bars (an escaped bar \| stays in its cell).
inline std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|' && row[i - 1] != '\\') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += row[i];
        }
    }
    return out;
}

// The texts in backticks, in order.
inline std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> out;
    for (size_t a = text.find('`'); a != std::string::npos; a = text.find('`', a)) {
        const size_t b = text.find('`', a + 1);
        if (b == std::string::npos) break;
        out.push_back(text.substr(a + 1, b - a - 1));
        a = b + 1;
    }
    return out;
}

// The lines of the Markdown table whose header row is `header`, as written.
inline std::vector<std::string> tableLines(const std::string& doc, const std::string& header) {
    std::vector<std::string> rows;
    std::istringstream in(doc);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == header) {
            inside = true;
            std::getline(in, line);  // |---|---|
            continue;
        }
        if (!inside) continue;
        if (line.rfind('|', 0) != 0) break;
        rows.push_back(line);
    }
    return rows;
}

// The same rows, split into cells.
inline std::vector<std::vector<std::string>> table(const std::string& doc, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : tableLines(doc, header)) rows.push_back(cells(line));
    return rows;
}

}  // namespace zy::test
