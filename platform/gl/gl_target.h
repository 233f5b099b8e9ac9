// Offscreen render target: a framebuffer of a chosen size (optionally multisampled, resolved
// before reading) for screenshots that do not depend on the window or the screen.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace zy {

class GlTarget {
public:
    // Throws std::runtime_error when the framebuffer cannot be made.
    GlTarget(int width, int height, int samples = 0);
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    void bind();  // draw into it
    // Resolves and reads the picture: RGB rows from the bottom (as GL reads them).
    std::vector<uint8_t> readRgb();
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_, samples_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace zy
