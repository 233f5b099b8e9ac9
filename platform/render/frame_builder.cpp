// Frame builder: the scene's draw list, then the UI's, both in the data's own buffers (kept from
// frame to frame, so a frame allocates nothing once they have grown).
#include "platform/render/frame_builder.h"

#include <algorithm>

namespace zy {

const FrameData& FrameBuilder::build(const Scene* scene, double time, int sceneLoads, const FrameOverlay& overlay,
                                     int width, int height, const FontAtlas* font) {
    if (!built_ || sceneLoads != sceneLoads_) {
        scenePictures_.sceneChanged();
        sceneLoads_ = sceneLoads;
        built_ = true;
    }
    FrameData& d = data_;
    d.width = std::max(width, 1);
    d.height = std::max(height, 1);
    d.sceneLoads = sceneLoads;
    d.pictures = &book_;
    d.adCard = overlay.adShowing;
    d.drawsWorld = scene && !overlay.adShowing;
    if (d.drawsWorld)
        gatherScene(*scene, time, static_cast<float>(d.width) / static_cast<float>(d.height), d.world, &scenePictures_);
    else
        d.world.clear();

    d.ui.clear();
    const UiScreen screen{static_cast<float>(d.width), static_cast<float>(d.height), overlay.safe};
    if (overlay.adShowing)
        drawAdCard(screen, overlay.adProgress, overlay.adText, font, d.ui);
    else if (scene)
        drawCanvases(*scene, screen, font, overlay.held, d.ui);
    // The data names pictures by number and nothing of the scene.
    for (UiQuad& q : d.ui.quads) {
        if (q.texture == UiTexture::Sprite) q.picture = scenePictures_.of(q.sprite);
        q.sprite = nullptr;
        q.element = nullptr;
    }
    return d;
}

}  // namespace zy
