// ObjectPool in scene files: its template object by reference, its size and whether it grows.
#include "platform/services/services_kinds.h"

#include "platform/services/object_pool.h"

namespace zy {

void registerServicesKinds(ComponentKinds& kinds) {
    kinds.add<ObjectPool>("pool")
        .field("size", &ObjectPool::size)
        .field("grow", &ObjectPool::grow)
        .object("prefab", &ObjectPool::prefab);
}

}  // namespace zy
