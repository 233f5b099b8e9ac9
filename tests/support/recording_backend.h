// A render backend that draws nothing and keeps what it was handed, frame by frame: what a GPU
// backend would submit (instances by shape, billboards, UI quads by texture, the pictures they
// name), so a test checks a frame's draw data without a GPU.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/render_backend.h"

namespace zy::test {

class RecordingBackend : public RenderBackend {
public:
    struct Frame {
        int width = 0, height = 0, sceneLoads = 0;
        bool world = false, adCard = false;
        std::array<size_t, kShapeCount> instances{};  // opaque and see-through, by shape
        size_t sprites = 0, particles = 0;
        std::vector<std::string> spritePictures;  // the world's sprites, by their pictures' names
        size_t whiteQuads = 0, fontQuads = 0;
        std::vector<std::string> uiPictures;  // the UI's sprite quads, by their pictures' names
        std::vector<UiQuad> ui;
    };
    std::vector<Frame> frames;

    void render(const FrameData& data) override {
        Frame f;
        f.width = data.width;
        f.height = data.height;
        f.sceneLoads = data.sceneLoads;
        f.world = data.drawsWorld;
        f.adCard = data.adCard;
        if (data.drawsWorld) {
            for (auto* lists : {&data.world.opaque, &data.world.blended})
                for (size_t k = 0; k < lists->size(); ++k) f.instances[k / 2] += (*lists)[k].size();
            f.sprites = data.world.sprites.size();
            f.particles = data.world.particles.size();
            for (const BillboardInstance& b : data.world.sprites) f.spritePictures.push_back(nameOf(data, b.picture));
        }
        for (const UiQuad& q : data.ui.quads) {
            if (q.texture == UiTexture::Font)
                ++f.fontQuads;
            else if (q.texture == UiTexture::Sprite)
                f.uiPictures.push_back(nameOf(data, q.picture));
            else
                ++f.whiteQuads;
        }
        f.ui = data.ui.quads;
        frames.push_back(std::move(f));
    }

private:
    static std::string nameOf(const FrameData& data, PictureId id) {
        return id == 0 ? "" : data.pictures->at(id).name;  // throws for a number the book never gave
    }
};

}  // namespace zy::test
