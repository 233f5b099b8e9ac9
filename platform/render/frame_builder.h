// Frame builder: the render model's one step from the scene to a frame's draw data
// (frame_data.h). It gathers the 3D draw list, lays out the canvases (or the advertisement card
// over everything) and gives the sprites their picture numbers; a backend draws what it made.
#pragma once

#include "platform/render/frame_data.h"
#include "platform/render/scene_view.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_draw.h"

namespace zy {

class Scene;

class FrameBuilder {
public:
    FrameBuilder() = default;
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;

    // The frame of `scene` (null: none loaded yet, nothing but black) at `time` (game time) for a
    // target of width × height pixels. `sceneLoads` tells a new scene; `font` lays out the texts
    // (null: they are left out), the same font the backend draws them from. The data stays
    // valid until the next build.
    const FrameData& build(const Scene* scene, double time, int sceneLoads, const FrameOverlay& overlay, int width,
                           int height, const FontAtlas* font);
    const FrameData& data() const { return data_; }
    const PictureBook& pictures() const { return book_; }

private:
    PictureBook book_;
    ScenePictures scenePictures_{book_};
    int sceneLoads_ = -1;
    bool built_ = false;
    FrameData data_;
};

}  // namespace zy
