// Script: its class's name and the start of a script that becomes live. The engine services a
// script reaches through its base are the loop's (loop/script_services.cpp).
#include "platform/core/script.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace zy {

const char* Script::typeName() const { return info_ ? info_->name().c_str() : "Script"; }

void Script::onLiveChanged(bool live) {
    if (live && created_ && !started_) object().scene().host().queueStart(*this);
}

}  // namespace zy
