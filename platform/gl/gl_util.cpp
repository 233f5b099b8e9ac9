// GL helpers: shader compilation with readable errors.
#include "platform/gl/gl_util.h"

#include <stdexcept>
#include <vector>

namespace zy::gl {

namespace {

// Builds linked shader programs from source bodies and turns GL errors into text. program()
// compiles both stages through compile(), which puts this prelude before the body, then links
// them; a failure at either step throws with the driver's log. The version directive must come
// first in GLSL ES source, so a body must not carry its own.
const char* kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

GLuint compile(const char* name, GLenum stage, const std::string& body) {
    const std::string src = std::string(kPrelude) + body;
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A reported length of 0 still gives a one-byte buffer holding a zero, so log.data() is a
        // valid empty string in the message.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader '") + name + "' (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log.data());
    }
    return s;
}

}  // namespace

GLuint program(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails, and nothing else would
        // delete it.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log.data());
    }
    return p;
}

std::string lastError() {
    // glGetError also clears the flag it returns, so a second call reports the next one or none.
    switch (glGetError()) {
        case GL_NO_ERROR:
            return {};
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "GL error";
    }
}

}  // namespace zy::gl
