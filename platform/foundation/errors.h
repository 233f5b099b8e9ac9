// Error types the engine catches around every script hook.
// A script never checks its scene data: touching a missing reference throws one of these, the
// engine logs one line naming the script, the object and the field, and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace zy {

// A reference setting that is unset, or a lookup that found nothing, was used.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// Bad input from outside: a scene file, a timeline, an argument. Carries a message a person can act on.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zy
