// ObjectPool in scene files: its template object by reference, its size and whether it grows.
#include "platform/services/services_kinds.h"

#include "platform/services/object_pool.h"

namespace zy {

void registerServicesKinds(ComponentKinds& kinds) {
    kinds.add<ObjectPool>([](ObjectPool& p, ComponentFields& f) {
        p.size = f.integer("size", p.size);
        p.grow = f.flag("grow", p.grow);
        f.object("prefab", [&p](SceneObject* t) { p.prefab = t; });
    });
}

}  // namespace zy
