// Rendering parts: the state the engine keeps for the renderer.
#include "platform/render/components.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace zy {

void ParticleSystem::play() {
    ++plays_;
    startTime_ = object().scene().host().time();
    origin_ = object().position();
    seed_ = plays_ * 2654435761u + static_cast<uint32_t>(object().sceneIndex());
}

void Camera::onAttached() { object().scene().registry<Camera>().push_back(this); }
void Camera::onDetached() {
    auto& r = object().scene().registry<Camera>();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zy
