// Offscreen render target: renderbuffers, multisample resolve by blit, read-back.
#include "platform/gl/gl_target.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zy {

namespace {

// Draws into renderbuffers instead of a window and hands the picture back as RGB bytes.
// framebuffer() makes and checks one framebuffer; GlTarget builds a drawing one with colour and
// depth and, when multisampled, a second plain one that readRgb() blits into before reading. The
// calls act on the current GL context, and the constructor and readRgb() both leave the drawing
// framebuffer bound.
GLuint framebuffer(int w, int h, int samples, GLuint& color, GLuint* depth) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depth) {
        glGenRenderbuffers(1, depth);
        glBindRenderbuffer(GL_RENDERBUFFER, *depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("offscreen framebuffer " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is incomplete (status " + std::to_string(status) + ")");
    return fbo;
}

}  // namespace

GlTarget::GlTarget(int width, int height, int samples) : w_(width), h_(height), samples_(0) {
    if (w_ < 1 || h_ < 1) throw std::runtime_error("offscreen framebuffer needs a positive size");
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request above the driver's limit is lowered, not refused: 16 with a limit of 4 gives 4.
    // Zero means no multisampling and no resolve framebuffer.
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    fbo_ = framebuffer(w_, h_, samples_, color_, &depth_);
    if (samples_ > 0) resolveFbo_ = framebuffer(w_, h_, 0, resolveColor_, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

GlTarget::~GlTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint fbos[] = {fbo_, resolveFbo_};
    // Without multisampling the resolve names are still 0, which GL ignores when deleting.
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {color_, depth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
}

void GlTarget::bind() { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<uint8_t> GlTarget::readRgb() {
    GLuint from = fbo_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // glReadPixels cannot read a multisampled framebuffer, so this blit first reduces the
        // samples to one per pixel. GL ES wants identical rectangles for such a resolve.
        glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolveFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    std::vector<uint8_t> rgba(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 3);
    // Drops alpha: pixel 2 copies bytes 8 to 10 of rgba to bytes 6 to 8 of rgb and skips byte 11.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return rgb;
}

}  // namespace zy
