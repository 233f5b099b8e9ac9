// GL renderer, in pass order: the shadow map, instanced opaque mesh parts (lambert, hemisphere
// ambient and a touch of specular per vertex, shadow and fog into the sky colour per pixel), the
// sky where nothing was drawn, camera-facing sprites, see-through parts, particles, then the UI.
// Every colour a fragment shader writes is premultiplied by its alpha; blending is
// (ONE, ONE_MINUS_SRC_ALPHA) throughout.
#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <tuple>

#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_util.h"
#include "platform/render/sprite_raster.h"

namespace zy {

namespace {

using namespace gl;  // the shader sources

// The strides bindInstances, drawBillboards and drawUi use, in floats. They must match what is
// written into scratch_ and the attribute offsets: an instance is 12 + 9 + 4 = 25 floats, so 100
// bytes. Changing one means changing the writer, the pointers and the shader inputs together.
constexpr GLsizei kInstanceFloats = 25;   // 3 model rows (12), 3 normal rows (9), colour (4)
constexpr GLsizei kBillboardFloats = 10;  // position 3, uv 2, colour 4, glow 1
constexpr GLsizei kUiFloats = 12;         // position 2, uv 2, colour 4, outline colour 4

// GL gives -1 for a uniform the linked program does not use, and setting location -1 is silently
// ignored, so a name dropped by the shader compiler is harmless here.
GLint loc(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

// Linear filtering (through the mipmaps when the bound texture has them), clamped at the edges.
void setSampling(bool mipmapped) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Uniform locations by program, looked up once in createResources and looked up again after a lost
// context. The groups are filled there by position, not by name, so the order of the members must
// stay the order of the loc() calls; swapping two would compile and send values to the wrong
// uniforms.
struct GlRenderer::Uniforms {
    struct {
        GLint viewProj, eye, sky, fog, lightDir, lightColor, ambient, flip, shadowMatrix, shadowMap, shadows;
    } mesh;
    struct {
        GLint lightViewProj;
    } shadow;
    struct {
        GLint invViewProj, eye, sky, sunDir, sunColor, grid;
    } sky;
    struct {
        GLint viewProj, eye, sky, fog, tex, mode;
    } board;
    // One entry for each UI mode, indexed like uiPrograms_ and by Run::mode in drawUi.
    struct {
        GLint screen, tex;
    } ui[kUiModes];
};

// Needs a current GL context, since everything is created here, and throws when the setup leaves a
// GL error. The font is borrowed and may be null; no font texture is made then.
GlRenderer::GlRenderer(const FontAtlas* font, std::function<void(const std::string&)> errors)
    : font_(font), errors_(std::move(errors)), u_(std::make_unique<Uniforms>()) {
    createResources();
}

GlRenderer::~GlRenderer() { releaseResources(); }

// Rebuilds everything after the GL context was lost and given back. The bookkeeping that says
// "already uploaded" or "already drawn" has to be reset along with the names, or the new, empty
// objects would be taken for filled ones.
void GlRenderer::contextRestored() {
    // The old names died with the old context: they are forgotten, not deleted.
    namesLost_ = true;
    // With namesLost_ set this clears the sprite, atlas and scene target records and returns
    // before the fixed objects, whose names createResources overwrites.
    releaseResources();
    namesLost_ = false;
    // Drains errors left from the lost context. createResources ends by checking for an error and
    // throws on one, so an old one would look like a failed setup.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Shapes without a coarse mesh are not made again by createResources, so their entries must
    // not keep values from before.
    for (Mesh* list : {meshes_, coarse_})
        for (int s = 0; s < kShapeCount; ++s) list[s] = Mesh{};
    // Stays 0 when there is no font, and drawUi then falls back to the white texture.
    fontTexture_ = 0;
    // Otherwise ensureQuadIndices would believe the new index buffer already holds the old
    // capacity and skip filling it.
    quadIndexCapacity_ = 0;
    shadowKey_ = 0;  // the shadow map is drawn again
    framesSinceShadow_ = 0;
    book_ = nullptr;  // the sprites' pictures are made again
    createResources();
}

// Creates every fixed GL object: programs and their uniform locations, meshes, vertex layouts,
// small textures and the shadow map. Sprite textures, atlas pages and the scene target are made
// later on demand. Called by the constructor and by contextRestored, so it must not rely on any
// earlier GL object.
void GlRenderer::createResources() {
    meshProgram_ = gl::program("mesh", kMeshVs, std::string(kFog) + kMeshFs);  // uEye, uSky in both stages
    skyProgram_ = gl::program("sky", kSkyVs, kSkyFs);
    billboardProgram_ = gl::program("billboard", kBillboardVs, std::string(kFog) + kBillboardFs);
    // One shader source compiled once per mode, with MODE fixed by the define. The index m is the
    // mode number drawUi uses: 0 solid, 1 font, 2 sprite.
    for (int m = 0; m < kUiModes; ++m) {
        uiPrograms_[m] = gl::program("ui", kUiVs, "#define MODE " + std::to_string(m) + "\n" + kUiFs);
        u_->ui[m] = {loc(uiPrograms_[m], "uScreen"), loc(uiPrograms_[m], "uTex")};
    }
    upscaleProgram_ = gl::program("upscale", kUpscaleVs, kUpscaleFs);
    upscaleTex_ = loc(upscaleProgram_, "uTex");
    u_->mesh = {loc(meshProgram_, "uViewProj"),  loc(meshProgram_, "uEye"),      loc(meshProgram_, "uSky"),
                loc(meshProgram_, "uFog"),       loc(meshProgram_, "uLightDir"), loc(meshProgram_, "uLightColor"),
                loc(meshProgram_, "uAmbient"),   loc(meshProgram_, "uFlip"),     loc(meshProgram_, "uShadowMatrix"),
                loc(meshProgram_, "uShadowMap"), loc(meshProgram_, "uShadows")};
    shadowProgram_ = gl::program("shadow", kShadowVs, kShadowFs);
    u_->shadow = {loc(shadowProgram_, "uLightViewProj")};
    u_->sky = {loc(skyProgram_, "uInvViewProj"), loc(skyProgram_, "uEye"),      loc(skyProgram_, "uSky"),
               loc(skyProgram_, "uSunDir"),      loc(skyProgram_, "uSunColor"), loc(skyProgram_, "uGrid")};
    u_->board = {loc(billboardProgram_, "uViewProj"), loc(billboardProgram_, "uEye"), loc(billboardProgram_, "uSky"),
                 loc(billboardProgram_, "uFog"),      loc(billboardProgram_, "uTex"), loc(billboardProgram_, "uMode")};

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &shadowBuffer_);
    // Builds one vertex array: attributes 0 and 1 come from the mesh's own buffer, three floats
    // each with a stride of 6 floats (24 bytes), the second starting at byte 12. Indices are 16
    // bit, which the draw calls rely on with GL_UNSIGNED_SHORT.
    auto makeMesh = [&](const MeshData& d, Mesh& m) {
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.ibo);
        // The element buffer binding is recorded in the bound vertex array, so this must come
        // after glBindVertexArray; the draws then need to bind only m.vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Attributes 2 to 8 are the instance data. Divisor 1 advances them once per instance
        // instead of once per vertex. Their pointers are not set here: bindInstances sets them
        // before each draw, because the start in the buffer changes.
        for (GLuint a = 2; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    };
    for (int s = 0; s < kShapeCount; ++s) {
        const Shape shape = static_cast<Shape>(s);
        makeMesh(primitiveMesh(shape), meshes_[s]);
        // Where a shape has no coarse mesh its entry stays empty with vao 0, which
        // releaseResources skips.
        if (hasCoarseMesh(shape)) makeMesh(primitiveMesh(shape, Detail::Coarse), coarse_[s]);
    }

    // Sprites and particles share this layout. A vertex is 10 floats (40 bytes): position at float
    // 0, uv at 3, colour at 5, glow at 9, in the order drawBillboards writes them.
    glGenVertexArrays(1, &billboardVao_);
    glBindVertexArray(billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kBillboardFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kBillboardFloats * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kBillboardFloats * sizeof(float),
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kBillboardFloats * sizeof(float),
                          reinterpret_cast<const void*>(9 * sizeof(float)));

    // A UI vertex is 12 floats (48 bytes): position at float 0, uv at 2, colour at 4, outline
    // colour at 8, in the order emit writes them in drawUi.
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float),
                          reinterpret_cast<const void*>(8 * sizeof(float)));

    // No attributes are ever enabled on this one. The sky and the upscale draw from gl_VertexID
    // alone, but a core profile still wants a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    // A sampler object overrides the filter stored in a texture. drawUi binds this one to read a
    // mipmapped page or the font at its full size only, without changing the texture's own
    // parameters back and forth.
    glGenSamplers(1, &flatSampler_);
    glSamplerParameteri(flatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(flatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(flatSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(flatSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(0);
    // Shared by the billboard and UI passes; ensureQuadIndices gives it its contents when the
    // first quads are drawn.
    glGenBuffers(1, &quadIndices_);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter reads mipmaps, which this texture does not have, so it would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (font_) {
        // Empty at first: the rows the atlas has baked go up in uploadFontRows, and the rest as
        // texts need more sizes.
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
#ifdef __EMSCRIPTEN__
        // WebGL gives a texture made without pixels zeros: no 8 MB of them made and sent along.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, font_->side(), font_->side(), 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
#else
        // Two bytes a texel, coverage and outline. Zeros are sent because desktop GL leaves a
        // texture made from a null pointer undefined, and filtering or mipmaps could read rows
        // that are not baked yet.
        const std::vector<uint8_t> empty(static_cast<size_t>(font_->side()) * font_->side() * 2, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, font_->side(), font_->side(), 0, GL_RG, GL_UNSIGNED_BYTE, empty.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#endif
        setSampling(true);
        // Restarting at 0 makes uploadFontRows send every row baked so far, not just the newest:
        // after a lost context the atlas still has its rows but this texture is blank.
        fontRows_ = 0;
        uploadFontRows();
    }
    // The shadow map: a depth texture compared in the lookup, filtered for soft 2 × 2 edges.
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    shadowSize_ = settings_.shadowMapSize;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    setSampling(false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // The framebuffer in use is saved and put back rather than assumed to be 0, since the host may
    // have its own bound. drawShadowMap and ensureSceneTarget do the same.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; some desktop
    // versions of GL call a depth-only framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // When this is false drawShadowMap leaves shadows off and the rest of the renderer works as
    // usual, so an unsupported depth target is not a setup failure.
    shadowsWork_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::string err = gl::lastError();
    if (!err.empty()) throw std::runtime_error("setting up the renderer failed: " + err);
}

// The first two calls come before the namesLost_ check because they also reset records that must
// be cleared after a lost context. The remaining deletions need living names; deleting the name 0,
// as for a missing font texture, is ignored by GL.
void GlRenderer::releaseResources() {
    forgetSprites();
    ensureSceneTarget(0, 0);
    if (namesLost_) return;
    for (Mesh* list : {meshes_, coarse_})
        for (int s = 0; s < kShapeCount; ++s) {
            Mesh& m = list[s];
            if (!m.vao) continue;
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    GLuint buffers[] = {instanceBuffer_, billboardVbo_, uiVbo_, quadIndices_, shadowBuffer_};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {billboardVao_, uiVao_, skyVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint textures[] = {whiteTexture_, fontTexture_, shadowTexture_};
    glDeleteTextures(3, textures);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteSamplers(1, &flatSampler_);
    for (GLuint p : {meshProgram_, skyProgram_, billboardProgram_, shadowProgram_, upscaleProgram_}) glDeleteProgram(p);
    for (GLuint p : uiPrograms_) glDeleteProgram(p);
}

// Drops every texture made from the current picture book, both the single sprites of the 3D passes
// and the UI atlas. Picture numbers mean something only within one book, so render calls this
// whenever the book changes.
void GlRenderer::forgetSprites() {
    if (!namesLost_)
        for (GLuint t : textures_)
            if (t) glDeleteTextures(1, &t);
    textures_.clear();
    if (!atlasTextures_.empty() && !namesLost_)
        glDeleteTextures(static_cast<GLsizei>(atlasTextures_.size()), atlasTextures_.data());
    atlasTextures_.clear();
    atlas_.clear();
}

// Rasterises the picture on the CPU. A recipe that throws is reported and replaced by one pixel,
// so a bad sprite does not end the frame; both callers keep the result, so it is neither
// rasterised nor reported again by the same caller until the sprites are forgotten. Needs book_
// set, as render does first.
Bitmap GlRenderer::spritePicture(PictureId id) {
    const Picture& p = book_->at(id);
    try {
        return rasteriseSprite(p.recipe);
    } catch (const std::exception& e) {
        if (errors_) errors_("error: sprite '" + p.name + "': " + e.what());
        // Drawn in plain magenta so the broken sprite is seen, once reported.
        Bitmap b;
        b.width = b.height = 1;
        b.rgba = {255, 0, 255, 255};
        return b;
    }
}

// Gives the texture for a picture of the 3D passes, made at its first use and kept in textures_ at
// the index id, where 0 marks one not made yet. Picture 0 means no picture and gives plain white.
// A first use also changes the texture bound to the active unit, so callers bind the result
// themselves.
GLuint GlRenderer::spriteTexture(PictureId id) {
    if (id == 0) return whiteTexture_;
    if (id < textures_.size() && textures_[id]) return textures_[id];
    Bitmap b = spritePicture(id);
    // Premultiplied, so filtering never bleeds the colour of transparent pixels into edges.
    for (size_t i = 0; i + 3 < b.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            b.rgba[i + c] = static_cast<uint8_t>((b.rgba[i + c] * b.rgba[i + 3] + 127) / 255);
    // The 127 added above rounds to nearest: a channel of 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100. The mipmaps below must be made after that step, since they average the texels as
    // stored.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    setSampling(true);
    if (textures_.size() <= id) textures_.resize(id + 1, 0);
    textures_[id] = t;
    return t;
}

// Call with the target vertex array bound: the element buffer binding belongs to it, which is why
// the bind comes before the early return. Two vertex arrays use this buffer, and each needs the
// binding even when no growth is needed.
void GlRenderer::ensureQuadIndices(size_t quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    if (quads <= quadIndexCapacity_) return;
    // Capacity starts at 1024 quads and doubles, so the buffer is rarely rebuilt: 1500 quads give
    // 2048. The pattern never changes, so a larger buffer also serves every smaller draw.
    size_t cap = std::max<size_t>(1024, quadIndexCapacity_);
    while (cap < quads) cap *= 2;
    std::vector<uint32_t> idx;
    idx.reserve(cap * 6);
    for (uint32_t q = 0; q < cap; ++q) {
        // Four vertices a quad, corners in order around it, cut along the diagonal from corner 0
        // to corner 2. Quad 1 gives 4, 5, 6, 4, 6, 7.
        const uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity_ = cap;
}

namespace {
// The steady clock, so a change of the system time cannot produce a negative or huge frame time.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Adds the time since the last mark to pass p and moves the mark on. glFinish waits for the GPU,
// without which only the time to queue the commands would be measured; it also stalls the
// pipeline, so it runs only while profiling.
void GlRenderer::passDone(RenderStats::Pass p, double& since) {
    if (!profiling_) return;
    glFinish();
    const double t = nowMs();
    stats_.passMs[p] += t - since;
    since = t;
}

// Takes new settings within their limits. The automatic scale starts over only when one of its own
// inputs changed; resetting it on every call would throw away what it has learned from the frames
// so far. A new shadow map size takes effect in the next drawShadowMap.
void GlRenderer::setSettings(const RenderSettings& s) {
    const bool restart = s.autoScale != settings_.autoScale || s.minScale != settings_.minScale ||
                         s.frameBudgetMs != settings_.frameBudgetMs;
    settings_ = s;
    settings_.scale = std::clamp(s.scale, kMinRenderScale, 1.0f);
    settings_.shadowMapSize = std::clamp(s.shadowMapSize, 64, 4096);
    settings_.shadowInterval = std::max(s.shadowInterval, 1);
    if (restart) autoScale_ = RenderScaleController(s.minScale, s.frameBudgetMs);
}

float GlRenderer::frameScale(double startMs) {
    // In auto the scale follows the time from one frame's start to the next one's.
    if (!settings_.autoScale) return settings_.scale;
    // The first frame has no predecessor, so nothing is measured. The interval covers the whole
    // loop, including work outside the renderer and any waiting for the display.
    if (lastFrameStart_ > 0.0) autoScale_.onFrame(startMs - lastFrameStart_);
    lastFrameStart_ = startMs;
    return autoScale_.scale();
}

// Makes the smaller picture the 3D pass is drawn into, replacing it only when the size changes. A
// size of 0 by 0 just frees it, which is how releaseResources uses it. After a lost context the
// names are zeroed without being deleted.
void GlRenderer::ensureSceneTarget(int w, int h) {
    if (w == sceneW_ && h == sceneH_) return;
    if (sceneFbo_) {
        if (!namesLost_) {
            glDeleteFramebuffers(1, &sceneFbo_);
            glDeleteTextures(1, &sceneColor_);
            glDeleteRenderbuffers(1, &sceneDepth_);
        }
        sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    }
    sceneW_ = w;
    sceneH_ = h;
    if (w <= 0 || h <= 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &sceneColor_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The linear filter set here is what smooths the picture when upscale stretches it.
    setSampling(false);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn at full size instead; said once.
        if (errors_)
            errors_("error: the renderer cannot draw the scene smaller (framebuffer status " + std::to_string(status) +
                    "); it draws at full size");
        settings_.scale = 1.0f;
        settings_.autoScale = false;
    }
}

// Stretches the scene picture over the target with one triangle. Depth testing and blending are
// off so every pixel is simply replaced; that is why render need not clear the screen framebuffer
// when it draws scaled.
void GlRenderer::upscale(GLuint to, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(upscaleProgram_);
    glUniform1i(upscaleTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(skyVao_);  // no attributes: the triangle comes from gl_VertexID
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws one frame into the framebuffer bound by the caller. The order matters: instances are
// uploaded before the shadow map, which copies from them; opaque parts and sky come before
// anything blended; the UI goes last at full size, so it stays sharp whatever the scene's scale.
// Without a world only the clear and the UI remain.
void GlRenderer::render(const FrameData& frame) {
    const double start = nowMs();
    stats_ = RenderStats{};
    // Compared by address: the same book object is taken to hold the same pictures under the same
    // numbers.
    if (frame.pictures != book_) {
        forgetSprites();  // numbers of another book
        book_ = frame.pictures;
    }
    // Valid only during this call and cleared at its end; the pass methods read the frame through
    // these two pointers.
    frame_ = &frame;
    draw_ = &frame.world;
    const bool world = frame.drawsWorld;
    // A minimised window may report 0, which would give an empty viewport and divide by zero in
    // the scale below.
    const int width = std::max(frame.width, 1), height = std::max(frame.height, 1);
    const float scale = frameScale(start);
    GLint screenFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    double since = profiling_ ? start : 0.0;
    if (world) {
        stats_.culled = draw_->culled;
        uploadInstances();
        drawShadowMap();
        passDone(RenderStats::Shadows, since);
    }
    // The 3D pass into its own smaller picture, or straight onto the screen at full scale.
    const int sw = scaledSide(width, scale), sh = scaledSide(height, scale);
    // Without a world there is nothing to gain from a smaller picture, so the UI goes straight to
    // the screen.
    const bool scaled = world && (sw < width || sh < height);
    if (scaled) {
        ensureSceneTarget(sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sw, sh);
        // The scale really used after rounding to whole pixels, which can differ a little from the
        // one asked for.
        stats_.scale = static_cast<float>(sw) / static_cast<float>(width);
    } else {
        glViewport(0, 0, width, height);
    }
    // glClear obeys both the scissor and the depth mask, so a scissor left by the caller or a mask
    // left off would leave parts of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (world) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        drawMeshes(false);
        passDone(RenderStats::Opaque, since);
        drawSky();
        passDone(RenderStats::Sky, since);
        glEnable(GL_BLEND);
        // Fragments arrive multiplied by their alpha, so the source factor is ONE.
        // Half-transparent white is written as 0.5 with alpha 0.5; over a background of 0.2 it
        // gives 0.5 + 0.5 × 0.2 = 0.6.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are still tested against the opaque depth but do not write their own, so
        // a nearly clear sprite cannot hide what is drawn after it.
        glDepthMask(GL_FALSE);
        drawBillboards(draw_->sprites, false);
        passDone(RenderStats::Sprites, since);
        drawMeshes(true);
        passDone(RenderStats::Blended, since);
        drawBillboards(draw_->particles, true);
        passDone(RenderStats::Particles, since);
        glDepthMask(GL_TRUE);
    }
    if (scaled) {
        upscale(static_cast<GLuint>(screenFbo), width, height);
        passDone(RenderStats::Upscale, since);
    }

    drawUi(width, height);
    passDone(RenderStats::Ui, since);
    glBindVertexArray(0);
    frame_ = nullptr;
    draw_ = nullptr;
}

// Runs after the opaque parts so that the depth test rejects the sky wherever they cover it. The
// inverse of the view-projection lets the shader turn screen positions back into view directions.
// Depth writes stay off while it draws and are switched on again at the end, so render turns them
// off once more for the blended passes.
void GlRenderer::drawSky() {
    const ViewSetup& v = draw_->view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    const glm::mat4 inv = glm::inverse(v.viewProj);
    glUniformMatrix4fv(u_->sky.invViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(u_->sky.eye, 1, &v.eye[0]);
    glUniform3fv(u_->sky.sky, 1, &v.sky[0]);
    // The light's direction is the way the light travels, so the sun is seen the opposite way.
    const glm::vec3 sun = -draw_->light.direction;
    glUniform3fv(u_->sky.sunDir, 1, &sun[0]);
    glUniform3fv(u_->sky.sunColor, 1, &draw_->light.color[0]);
    glUniform2f(u_->sky.grid, static_cast<float>(kSkyColumns), static_cast<float>(kSkyRows));
    glBindVertexArray(skyVao_);
    // Six vertices, two triangles, for each cell of the grid, with positions worked out from
    // gl_VertexID.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Fills scratch_ and the instance buffer. The order made here is relied on elsewhere: drawMeshes
// finds a list by adding up the sizes of those before it, and drawShadowMap picks casters by their
// index in this order. scratch_ is reused by the sprite and UI passes, so the shadow pass has to
// run before them.
void GlRenderer::uploadInstances() {
    // Every mesh instance of the frame in one buffer: opaque lists first, then see-through.
    size_t total = 0;
    for (auto* lists : {&draw_->opaque, &draw_->blended})
        for (auto& l : *lists) total += l.size();
    scratch_.resize(total * kInstanceFloats);
    size_t at = 0;
    for (auto* lists : {&draw_->opaque, &draw_->blended})
        for (auto& l : *lists)
            for (const MeshInstance& i : l) {
                float* f = &scratch_[at * kInstanceFloats];
                // glm stores matrices by column, so [c][r] turns them into rows. The fourth row of
                // the model matrix is left out, as it is 0, 0, 0, 1 for an affine transform; that
                // saves four floats an instance.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) *f++ = i.model[c][r];
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) *f++ = i.normal[c][r];
                for (int c = 0; c < 4; ++c) *f++ = i.color[c];
                ++at;
            }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
}

// Points the instance attributes at instance number `first`. OpenGL ES 3.0 and WebGL 2 have no
// draw call with a base instance, so the pointers move instead: for first = 10 the base is 1000
// bytes and attribute 5 starts at 1000 + 12 × 4 = 1048. Buffer 0 means the frame's own instance
// buffer.
void GlRenderer::bindInstances(const Mesh& m, size_t first, GLuint buffer) {
    glBindVertexArray(m.vao);
    // glVertexAttribPointer takes its buffer from this binding at the time of the call, so it must
    // come before the pointers below.
    glBindBuffer(GL_ARRAY_BUFFER, buffer ? buffer : instanceBuffer_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = first * static_cast<size_t>(stride);
    auto ptr = [&](GLuint attr, GLint comps, size_t floatOffset) {
        glVertexAttribPointer(attr, comps, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
    };
    ptr(2, 4, 0);
    ptr(3, 4, 4);
    ptr(4, 4, 8);
    ptr(5, 3, 12);
    ptr(6, 3, 15);
    ptr(7, 3, 18);
    ptr(8, 4, 21);
}

// Decides whether shadows apply this frame and whether the map must be drawn again, and sets
// shadowsOn_ and shadowMatrix_ for drawMeshes. A shadowKey_ of 0 means the map holds nothing
// usable; turning shadows off, a new size and a lost context all set it.
void GlRenderer::drawShadowMap() {
    shadowsOn_ = false;
    if (!settings_.shadows || !shadowsWork_ || !draw_->view.fromCamera) {
        shadowKey_ = 0;  // drawn again when shadows come back
        return;
    }
    if (shadowSize_ != settings_.shadowMapSize) {
        shadowSize_ = settings_.shadowMapSize;
        shadowKey_ = 0;
        // New storage has undefined contents, which is why the key was cleared first: the test
        // further down then cannot reuse the map.
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    planShadows(*draw_, shadowSize_, kShadowReach, shadowPlan_);
    const glm::mat4& lightViewProj = shadowPlan_.lightViewProj;
    const auto& casters = shadowPlan_.casters;
    // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes -0.5 +
    // 0.5 = 0 and 1 becomes 1. glm takes the values by column, so the last four are the shift.
    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    // The map is drawn again only when a caster moved by a texel or turned, or the light's view
    // moved; and, when asked, at most every shadowEvery-th frame (in between, the last map is
    // used with the light's view it was drawn with, so shadows stay where their casters were).
    ++framesSinceShadow_;
    const bool same = shadowPlan_.key == shadowKey_;
    // In auto, at the scale's floor and still over budget, the map is drawn every other frame.
    const int interval = std::max(settings_.shadowInterval, settings_.autoScale && autoScale_.strained() ? 2 : 1);
    // With an interval of 2 the frame after a redraw counts 1 and reuses the map, and the next
    // counts 2 and may draw. An interval of 1 never holds back a changed plan. A key of 0
    // overrides the interval, as there is no map to fall back on.
    if (same || (shadowKey_ != 0 && framesSinceShadow_ < interval)) {
        shadowsOn_ = true;
        return;
    }
    shadowKey_ = shadowPlan_.key;
    framesSinceShadow_ = 0;
    // Updated only together with the map, so a reused map is always read with the matrix it was
    // drawn with.
    shadowMatrix_ = bias * lightViewProj;

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // The depth mask also governs glClear, so it must be on before the clear or old depths would
    // stay in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // both faces: planes and open shapes cast too
    // Pushes the stored depths slightly away from the light, so a lit surface does not shadow
    // itself in stripes through rounding. Larger values would detach shadows from the foot of
    // their casters.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(u_->shadow.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    // With no casters the cleared map is kept as it is, and everything then counts as lit.
    if (!casters.empty()) {
        // The casters' instance data, copied from the frame's and grouped by shape (already in order).
        shadowScratch_.resize(casters.size() * kInstanceFloats);
        for (size_t j = 0; j < casters.size(); ++j)
            std::copy_n(&scratch_[casters[j].second * kInstanceFloats], kInstanceFloats,
                        &shadowScratch_[j * kInstanceFloats]);
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowScratch_.size() * sizeof(float)),
                     shadowScratch_.data(), GL_STREAM_DRAW);
    }
    size_t j = 0;
    // One instanced draw for each run of casters of the same shape: shapes 0, 0, 3 give a draw of
    // two and a draw of one. j is also the position in shadowBuffer_, since the copies were made
    // in the same order.
    while (j < casters.size()) {
        size_t end = j + 1;
        while (end < casters.size() && casters[end].first == casters[j].first) ++end;
        const int shape = casters[j].first;
        // The coarse mesh: at a world unit a texel the map cannot tell them apart.
        const Mesh& m = meshFor(shape, true);
        bindInstances(m, j, shadowBuffer_);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(end - j));
        ++stats_.drawCalls;
        j = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    shadowsOn_ = true;
    stats_.shadowRedrawn = true;
}

// Draws either the opaque or the see-through lists from the buffer uploadInstances filled. Depth
// and blend state are the caller's; culling and winding are set here for each list and put back to
// the defaults at the end. Must follow drawShadowMap, whose results go into the uniforms.
void GlRenderer::drawMeshes(bool blended) {
    auto& lists = blended ? draw_->blended : draw_->opaque;
    size_t total = 0;
    for (auto& l : lists) total += l.size();
    if (total == 0) return;
    // See-through instances follow the opaque ones in the buffer.
    size_t first = 0;
    if (blended)
        for (auto& l : draw_->opaque) first += l.size();

    const ViewSetup& v = draw_->view;
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(u_->mesh.viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform3fv(u_->mesh.eye, 1, &v.eye[0]);
    glUniform3fv(u_->mesh.sky, 1, &v.sky[0]);
    glUniform4f(u_->mesh.fog, v.fogStart, v.fogEnd, v.fogBase, v.fogHeight);
    glUniform3fv(u_->mesh.lightDir, 1, &draw_->light.direction[0]);
    glUniform3fv(u_->mesh.lightColor, 1, &draw_->light.color[0]);
    glUniform3fv(u_->mesh.ambient, 1, &draw_->light.ambient[0]);
    glUniformMatrix4fv(u_->mesh.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform1f(u_->mesh.shadows, shadowsOn_ ? 1.0f : 0.0f);
    glUniform1i(u_->mesh.shadowMap, 1);
    // The map has unit 1 to itself. Unit 0 is made active again because the later passes bind
    // their textures to the active unit, and spriteTexture does so without choosing one.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    for (size_t k = 0; k < lists.size(); ++k) {
        const size_t n = lists[k].size();
        if (n == 0) continue;
        // Lists come in pairs for each shape, plain then mirrored: list 7 is shape 3, mirrored.
        const int shape = static_cast<int>(k / 2);
        const bool mirrored = (k % 2) == 1;
        const bool twoSided = shape == shapeIndex(Shape::Plane);
        // The view mirrors z, so outward faces wind clockwise on screen (once more mirrored
        // by a negative scale: counter-clockwise again).
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Parts drawn large first with the fine mesh, the small ones after with the coarse.
        const size_t fine = blended ? n : std::min(n, draw_->opaqueFine[k]);
        for (const auto& [at, count, coarse] : {std::tuple{first, fine, false}, {first + fine, n - fine, true}}) {
            if (count == 0) continue;
            const Mesh& m = meshFor(shape, coarse);
            glUniform1f(u_->mesh.flip, 1.0f);
            bindInstances(m, at);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(count));
            if (twoSided) {
                // A plane is seen from below too: its back faces, lit as facing down.
                glCullFace(GL_FRONT);
                glUniform1f(u_->mesh.flip, -1.0f);
                glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                        static_cast<GLsizei>(count));
                glCullFace(GL_BACK);
                ++stats_.drawCalls;
            }
            ++stats_.drawCalls;
        }
        stats_.meshInstances += static_cast<int>(n);
        // Advances past the whole list, fine and coarse together, to where uploadInstances put the
        // next one.
        first += n;
    }
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
}

// Draws sprites, or particles when `particles` is set; particles use the white texture and the
// shader's other mode. The items are drawn in the order given, which matters for blending, so only
// neighbours with the same picture are joined.
void GlRenderer::drawBillboards(const std::vector<BillboardInstance>& items, bool particles) {
    if (items.empty()) return;
    scratch_.clear();
    scratch_.reserve(items.size() * 4 * kBillboardFloats);
    for (const BillboardInstance& b : items) {
        // Corners: bottom-left, bottom-right, top-right, top-left; v runs down the picture.
        const Vec3 corners[4] = {b.centre - b.right - b.up, b.centre + b.right - b.up, b.centre + b.right + b.up,
                                 b.centre - b.right + b.up};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            scratch_.insert(scratch_.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], b.color.r,
                                             b.color.g, b.color.b, b.color.a, b.glow});
        }
    }
    // Bound before ensureQuadIndices, which attaches the index buffer to whichever vertex array is
    // bound.
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    ensureQuadIndices(items.size());
    const ViewSetup& v = draw_->view;
    glUseProgram(billboardProgram_);
    glUniformMatrix4fv(u_->board.viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform3fv(u_->board.eye, 1, &v.eye[0]);
    glUniform3fv(u_->board.sky, 1, &v.sky[0]);
    glUniform4f(u_->board.fog, v.fogStart, v.fogEnd, v.fogBase, v.fogHeight);
    glUniform1i(u_->board.tex, 0);
    glUniform1i(u_->board.mode, particles ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    // Runs of the same picture share one draw call.
    size_t start = 0;
    while (start < items.size()) {
        size_t end = start + 1;
        while (end < items.size() && items[end].picture == items[start].picture) ++end;
        glBindTexture(GL_TEXTURE_2D, particles ? whiteTexture_ : spriteTexture(items[start].picture));
        // The offset is in bytes into the shared indices: a run starting at quad 3 begins at 3 × 6
        // × 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(start * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        start = end;
    }
    stats_.billboards += static_cast<int>(items.size());
    glEnable(GL_CULL_FACE);
}

// Brings the GL textures in line with the atlas: texture i holds page i. A changed page is sent
// whole and its mipmaps made again, so this runs once a frame after all of the frame's pictures
// have been added, not once for each picture.
void GlRenderer::uploadAtlas() {
    auto& pages = atlas_.pages();
    while (atlasTextures_.size() < pages.size()) {
        GLuint t = 0;
        glGenTextures(1, &t);
        atlasTextures_.push_back(t);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].changed) continue;
        pages[i].changed = false;
        glBindTexture(GL_TEXTURE_2D, atlasTextures_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pages[i].side, pages[i].side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pages[i].rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        setSampling(true);
    }
}

// Sends only the rows added since the last call; with 60 rows sent and 100 baked it sends 40,
// starting at row 60. This assumes rows already sent do not change. Without a font, or with
// nothing new, it does nothing.
void GlRenderer::uploadFontRows() {
    if (!font_ || font_->rows() <= fontRows_) return;
    // The rows baked since the last upload, coverage and outline side by side.
    const size_t side = static_cast<size_t>(font_->side()), first = static_cast<size_t>(fontRows_);
    const size_t count = static_cast<size_t>(font_->rows()) - first;
    std::vector<uint8_t> rg(side * count * 2);
    const uint8_t* coverage = &font_->coverage()[first * side];
    const uint8_t* outline = &font_->outline()[first * side];
    for (size_t i = 0; i < side * count; ++i) {
        rg[i * 2] = coverage[i];
        rg[i * 2 + 1] = outline[i];
    }
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows are tightly packed, two bytes a texel, while GL expects each to start on a multiple of
    // 4 by default. The default is restored afterwards because the other uploads rely on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fontRows_, font_->side(), static_cast<GLsizei>(count), GL_RG, GL_UNSIGNED_BYTE,
                    rg.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    fontRows_ = font_->rows();
}

// Works in two steps: first all quads become pieces in scratch_ and runs, adding missing pictures
// to the atlas, then the textures and vertices are uploaded and the runs drawn in order. The order
// of the quads is kept, since later ones lie over earlier ones.
void GlRenderer::drawUi(int width, int height) {
    const UiDrawList& ui = frame_->ui;
    if (ui.quads.empty()) return;
    uploadFontRows();  // sizes the frame's texts were the first to need
    // Every quad becomes pieces: images by their sprite's cover (nothing where the picture is
    // empty, no blending where it and the colour are opaque), solid images whole, glyphs whole
    // and blended. A quad's opaque pieces go before its blended ones (they do not overlap), and
    // runs of pieces of one kind that blend alike and read the same texture share a draw call.
    struct Run {
        size_t first, count;
        bool opaque;
        int mode;   // 0 solid, 1 font, 2 sprite
        int page;   // of the atlas, for sprites
        bool mips;  // drawn smaller than its picture: read from the mipmaps
    };
    std::vector<Run> runs;
    scratch_.clear();
    size_t pieces = 0;
    // Appends one piece as four corners and extends the last run when all of its state matches,
    // else starts a new one. The page is -1 for solids and glyphs, so it never splits those.
    auto emit = [&](const UiPiece& p, const UiQuad& q, int mode, int page) {
        const float corners[4][4] = {
            {p.x0, p.y1, p.u0, p.v1}, {p.x1, p.y1, p.u1, p.v1}, {p.x1, p.y0, p.u1, p.v0}, {p.x0, p.y0, p.u0, p.v0}};
        for (const auto& k : corners)
            scratch_.insert(scratch_.end(), {k[0], k[1], k[2], k[3], q.color.r, q.color.g, q.color.b, q.color.a,
                                             q.outline.r, q.outline.g, q.outline.b, q.outline.a});
        // A picture drawn at its size or larger is read without its mipmaps: the same texels, and a
        // software renderer spares working out the level at every pixel.
        bool mips = false;
        if (mode != 0) {
            const float side = mode == 1 ? static_cast<float>(font_ ? font_->side() : 1)
                                         : static_cast<float>(atlas_.pages()[static_cast<size_t>(page)].side);
            // Glyphs may be baked wider than they are drawn (the atlas's oversampling across).
            const float across = mode == 1 ? static_cast<float>(FontAtlas::kOversampleX) : 1.0f;
            // Compares the texels covered with the pixels drawn, with a quarter to spare. A
            // stretch of 0.125 on a page 1024 wide is 128 texels: drawn 64 wide, 128 > 80 selects
            // the mipmaps; drawn 110 wide, 128 < 137.5 does not. abs() allows for flipped quads.
            mips = std::abs(p.u1 - p.u0) * side > 1.25f * across * std::abs(p.x1 - p.x0) ||
                   std::abs(p.v1 - p.v0) * side > 1.25f * std::abs(p.y1 - p.y0);
        }
        if (!runs.empty() && runs.back().opaque == p.opaque && runs.back().mode == mode && runs.back().page == page &&
            runs.back().mips == mips)
            ++runs.back().count;
        else
            runs.push_back(Run{pieces, 1, p.opaque, mode, page, mips});
        ++pieces;
    };
    std::vector<UiPiece>& parts = uiPieces_;
    for (const UiQuad& q : ui.quads) {
        if (q.texture == UiTexture::Font) {
            // Never opaque, because a glyph's edges are partly covered even when its colour is
            // solid.
            emit(UiPiece{q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, false}, q, 1, -1);
        } else if (q.texture == UiTexture::White || q.picture == 0) {
            emit(UiPiece{q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, q.color.a >= 1.0f}, q, 0, -1);
        } else {
            // Keyed by the picture's number (never 0 here) as the atlas takes its keys.
            const void* key = reinterpret_cast<const void*>(static_cast<uintptr_t>(q.picture));
            const UiAtlas::Place* place = atlas_.find(key);
            // The picture is rasterised only the first time the UI shows it. The place is used
            // only within this turn of the loop, before another picture is added.
            if (!place) place = &atlas_.add(key, spritePicture(q.picture));
            parts.clear();
            piecesOf(q, place->cover, parts);
            // Opaque first, then the blended rest; each mapped into the atlas page.
            for (int pass = 0; pass < 2; ++pass)
                for (UiPiece p : parts) {
                    if (p.opaque != (pass == 0)) continue;
                    // Piece coordinates run over the picture and are moved into its rectangle on
                    // the page: with u from 0.25 to 0.5, a piece's 0.5 becomes 0.25 + 0.5 × 0.25 =
                    // 0.375.
                    const float du = place->u1 - place->u0, dv = place->v1 - place->v0;
                    p.u0 = place->u0 + p.u0 * du;
                    p.u1 = place->u0 + p.u1 * du;
                    p.v0 = place->v0 + p.v0 * dv;
                    p.v1 = place->v0 + p.v1 * dv;
                    emit(p, q, 2, place->page);
                }
        }
    }
    // After the loop, when all pages are known, and before the drawing, which looks up
    // atlasTextures_ by page. It also changes the texture binding, so the tracking of `bound`
    // starts only after it.
    uploadAtlas();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    ensureQuadIndices(pieces);
    glActiveTexture(GL_TEXTURE0);
    int program = -1;
    GLuint bound = 0, sampler = 0;
    // Program, sampler and texture are changed only where a run differs from the one before. The
    // uniforms are set at each switch, as the window size may have changed since the last frame.
    for (const Run& r : runs) {
        const GLuint wanted = r.mips ? 0 : flatSampler_;  // 0: the texture's own mipmapped filter
        if (r.mode != 0 && wanted != sampler) {
            glBindSampler(0, wanted);
            sampler = wanted;
        }
        if (r.mode != program) {
            program = r.mode;
            glUseProgram(uiPrograms_[program]);
            glUniform2f(u_->ui[program].screen, static_cast<float>(width), static_cast<float>(height));
            glUniform1i(u_->ui[program].tex, 0);
        }
        // A solid run keeps whatever is bound, so it neither costs a bind nor breaks up the
        // sequence of textures around it.
        const GLuint tex = r.mode == 1   ? (fontTexture_ ? fontTexture_ : whiteTexture_)
                           : r.mode == 2 ? atlasTextures_[static_cast<size_t>(r.page)]
                                         : bound;
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
            ++stats_.textureBinds;
        }
        if (r.opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(r.first * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    // A sampler left on unit 0 would override the filters of the sprite and scene textures in the
    // next frame and switch off their mipmaps.
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE0);
    stats_.uiQuads = static_cast<int>(pieces);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace zy
