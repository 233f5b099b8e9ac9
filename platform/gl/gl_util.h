// Small GL ES 3.0 helpers for the renderer: shader programs and error text. Only the desktop
// and web backends include this (the engine core never sees GL).
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace zy::gl {

// One shader body serves GL ES 3.0 and WebGL2: the version line and precision come first.
// Throws std::runtime_error with the compiler's log when a stage fails.
GLuint program(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
// "GL_INVALID_ENUM" etc. for the last error, or empty when there is none.
std::string lastError();

}  // namespace zy::gl
