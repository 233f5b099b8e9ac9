// ObjectPool: hands out inactive copies of a template object. take() activates the next free one
// at a pose; with none free it makes a new copy when allowed to grow, otherwise it lays nothing.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace zy {

class ObjectPool : public Component {
public:
    static constexpr const char* kType = "ObjectPool";
    const char* typeName() const override { return kType; }

    Ref<SceneObject> prefab;  // the template (kept inactive)
    int size = 4;             // copies made when the pool first fills
    bool grow = false;

    // The object placed and activated, or nullptr when the pool could neither supply nor grow.
    SceneObject* take(Vec3 position, Quat rotation);
    const std::vector<SceneObject*>& members() const { return members_; }

private:
    std::vector<SceneObject*> members_;
    bool filled_ = false;
    void fill();
};

}  // namespace zy
