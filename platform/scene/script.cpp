// Script: its class's name and the start of a script that becomes live. The engine services a
// script reaches through its base are the loop's (engine/script_services.cpp).
#include "platform/scene/script.h"

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace zy {

const char* Script::typeName() const { return info_ ? info_->name().c_str() : "Script"; }

void Script::onLiveChanged(bool live) {
    if (live && created_ && !started_) object().scene().host().queueStart(*this);
}

}  // namespace zy
