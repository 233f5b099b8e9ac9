// Sprite rasteriser: turns a sprite recipe (shapes drawn in order on a transparent canvas, see
// scene/README.md) into RGBA pixels. Pure: no GL, no files; the renderer uploads the result.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zy {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

// Largest side a recipe may ask for.
constexpr int kMaxSpriteSide = 2048;

// Draws the recipe. Throws InputError naming the JSON path within the recipe ("shapes/2/circle:
// needs 3 numbers [cx, cy, r]") when the recipe is malformed.
Bitmap rasteriseSprite(const nlohmann::json& recipe);
// The same checks without drawing (the scene loader calls it so a bad recipe stops the load).
void checkSpriteRecipe(const nlohmann::json& recipe);

}  // namespace zy
