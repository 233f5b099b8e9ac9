// Frame data: the picture book and the draw list's reset.
#include "platform/render/frame_data.h"

#include <stdexcept>

namespace zy {

// Numbers pictures from 1 in the order their keys first arrive, which leaves 0 for none, and
// empties a draw list; a known key keeps its first recipe and name.
PictureId PictureBook::add(const std::string& key, const nlohmann::json& recipe, const std::string& name) {
    if (auto it = byRecipe_.find(key); it != byRecipe_.end()) return it->second;
    pictures_.push_back(Picture{recipe, name});
    const auto id = static_cast<PictureId>(pictures_.size());
    byRecipe_.emplace(key, id);
    return id;
}

const Picture& PictureBook::at(PictureId id) const {
    if (id == 0 || id > pictures_.size()) throw std::out_of_range("no picture " + std::to_string(id));
    return pictures_[id - 1];
}

// The view and the light keep their values; the vectors keep their capacity for the next fill.
void SceneDraw::clear() {
    for (auto& v : opaque) v.clear();
    opaqueFine.fill(0);
    for (auto& v : blended) v.clear();
    sprites.clear();
    particles.clear();
    culled = 0;
}

}  // namespace zy
