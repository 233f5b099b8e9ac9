// Script: its class's name and the start of a script that becomes live. The helpers of its base
// that forward to the engine's services are in engine/script_services.cpp.
#include "platform/scene/script.h"

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace zy {

const char* Script::typeName() const { return info_ ? info_->name().c_str() : "Script"; }

void Script::onLiveChanged(bool live) {
    if (live && created_ && !started_) object().scene().host().queueStart(*this);
}

}  // namespace zy
