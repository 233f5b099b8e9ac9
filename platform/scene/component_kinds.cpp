// The table of component kinds: lookup by name and the wording of a choice's names.
#include "platform/scene/component_kinds.h"

#include <stdexcept>

namespace zy {

// Keeps component kinds in a map sorted by name, where a second kind of the same name throws
// instead of replacing the first, and words a list of allowed names for error messages.
void ComponentKinds::insert(const char* name, ComponentKind::Build build) {
    if (kinds_.count(name)) throw std::logic_error(std::string("component kind ") + name + " is registered twice");
    kinds_[name] = std::make_unique<ComponentKind>(name, std::move(build));
}

const ComponentKind* ComponentKinds::find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentKinds::names() const {
    std::vector<std::string> out;
    for (auto& [name, kind] : kinds_) out.push_back(name);
    return out;
}

namespace detail {

std::string choiceList(const std::vector<const char*>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // The separator goes before every name but the first: two names give "a or b", three give
        // "a, b or c".
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace detail

}  // namespace zy
