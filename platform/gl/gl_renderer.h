// GL renderer: draws a frame's data (the 3D draw list and the UI's, render/frame_data.h) on the
// OpenGL ES 3.0 subset that WebGL2 also has (GLSL ES 300; no buffer mapping, no texture
// swizzles, no desktop-only calls). Mesh parts are drawn instanced, one draw call per shape;
// sprites, particles and the UI are batched quads. It sees nothing of the scene: the render model
// builds the data, and the pictures it names come from their recipes.
#pragma once

#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_scale.h"
#include "platform/render/render_stats.h"
#include "platform/render/shadow_key.h"
#include "platform/render/sprite_raster.h"
#include "platform/render/ui_atlas.h"
#include "platform/ui/font_atlas.h"

namespace zy {

class GlRenderer : public RenderBackend {
public:
    // Needs a current GL ES 3.0 context. Throws std::runtime_error when a shader fails.
    // `font` is the one the frames' texts are laid out with (null: there are none); `errors`
    // hears one line per bad sprite picture.
    GlRenderer(const FontAtlas* font, std::function<void(const std::string&)> errors = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the bound framebuffer of frame.width × frame.height pixels.
    void render(const FrameData& frame) override;
    const RenderStats& stats() const { return stats_; }
    void setSettings(const RenderSettings& s);
    const RenderSettings& settings() const { return settings_; }
    // Shadows cost about a third more per frame in a software renderer; they can be turned off.
    void setShadows(bool on) { settings_.shadows = on; }
    // Times each pass with glFinish after it (slower: for finding where the time goes).
    void setProfiling(bool on) { profiling_ = on; }
    // The context was lost and is back (a browser may take a page's away): every buffer,
    // texture, shader, the shadow map and the render-scale target are made again in it.
    // Throws std::runtime_error as the constructor does.
    void contextRestored();

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    const FontAtlas* font_;
    std::function<void(const std::string&)> errors_;
    GLuint meshProgram_ = 0, skyProgram_ = 0, billboardProgram_ = 0, shadowProgram_ = 0;
    static constexpr int kUiModes = 3;  // solid, font, sprite: a program each
    GLuint uiPrograms_[kUiModes] = {};
    // Shadows of the opaque parts from the light, over kShadowReach units of road ahead.
    static constexpr float kShadowReach = 420.0f;
    int shadowSize_ = 0;  // of the shadow map's texture as it is allocated
    int framesSinceShadow_ = 0;
    uint64_t shadowKey_ = 0;  // what the map was drawn from (0: nothing yet)
    std::vector<float> shadowScratch_;
    GLuint shadowTexture_ = 0, shadowFbo_ = 0, shadowBuffer_ = 0;
    ShadowPlan shadowPlan_;  // this frame's light view, casters and key
    bool shadowsWork_ = false, shadowsOn_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    Mesh meshes_[kShapeCount];
    Mesh coarse_[kShapeCount];  // only for shapes that have a coarse mesh
    const Mesh& meshFor(int shape, bool coarse) const {
        return coarse && coarse_[shape].vao ? coarse_[shape] : meshes_[shape];
    }
    GLuint instanceBuffer_ = 0;
    GLuint billboardVao_ = 0, billboardVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint quadIndices_ = 0;  // shared 0 1 2 0 2 3 pattern for quad batches
    size_t quadIndexCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint whiteTexture_ = 0, fontTexture_ = 0;
    int fontRows_ = 0;        // of the font atlas's rows, how many the texture has
    GLuint flatSampler_ = 0;  // linear without mipmaps, for UI pictures drawn at their size or larger
    // Sprite pictures live as long as the renderer, by their number in the frames' picture book:
    // a reloaded scene's sprites are the same pictures, so a restart draws them without making
    // them again. A frame from another book starts them afresh.
    const PictureBook* book_ = nullptr;
    std::vector<GLuint> textures_;       // for sprites in the world, by picture number (0: not made)
    UiAtlas atlas_;                      // for sprites in the UI, keyed by picture number
    std::vector<GLuint> atlasTextures_;  // one a page
    std::vector<UiPiece> uiPieces_;
    const FrameData* frame_ = nullptr;  // while a frame is drawn
    const SceneDraw* draw_ = nullptr;   // its 3D draw list
    std::vector<float> scratch_;
    RenderStats stats_;
    bool profiling_ = false;
    RenderSettings settings_;
    RenderScaleController autoScale_;
    double lastFrameStart_ = 0.0;  // ms on the steady clock; 0 before the first frame
    // The 3D pass's own picture when it is drawn smaller than the screen.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, upscaleProgram_ = 0;
    GLint upscaleTex_ = -1;
    int sceneW_ = 0, sceneH_ = 0;
    float frameScale(double startMs);
    void ensureSceneTarget(int w, int h);
    void createResources();   // what the constructor makes, in the current context
    void releaseResources();  // what the destructor deletes
    bool namesLost_ = false;  // while releasing after a lost context: forget the names, delete nothing
    void upscale(GLuint to, int width, int height);
    void passDone(RenderStats::Pass p, double& since);

    struct Uniforms;
    std::unique_ptr<Uniforms> u_;

    GLuint spriteTexture(PictureId id);
    Bitmap spritePicture(PictureId id);  // magenta, once reported, when the recipe fails
    void uploadAtlas();
    void uploadFontRows();  // the font atlas's rows baked since the last upload
    void ensureQuadIndices(size_t quads);
    void drawSky();
    void uploadInstances();
    void bindInstances(const Mesh& m, size_t first, GLuint buffer = 0);
    void drawShadowMap();
    void drawMeshes(bool blended);
    void drawBillboards(const std::vector<BillboardInstance>& items, bool particles);
    void drawUi(int width, int height);
    void forgetSprites();
};

}  // namespace zy
