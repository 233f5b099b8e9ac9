// Players' names on the board: checked and normalised before anything is stored.
#pragma once

#include <optional>
#include <string>

namespace zy::board {

constexpr int kMaxNameLength = 16;  // characters (code points), after normalisation

// The name as the board keeps it: NFC, spaces at the ends dropped and runs of spaces made one.
// 1-16 characters, each a letter (with the marks that follow it), a digit, a space or one of
// "-_."; nullopt with `why` set for anything else (bad UTF-8, control characters, bidi overrides,
// an empty name, too long).
std::optional<std::string> normaliseName(const std::string& raw, std::string& why);

}  // namespace zy::board
