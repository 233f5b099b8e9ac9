// The table of component kinds: lookup, the walks over a kind's properties (build, clone, probe)
// and how their values print.
#include "platform/scene/component_kinds.h"

#include <stdexcept>

#include "platform/scene/registry.h"  // formatFloat, formatVec3

namespace zy {

const ComponentProperty* ComponentKind::property(const std::string& name) const {
    for (auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

Component& ComponentKind::build(SceneObject& o, ComponentFields& fields) const {
    // Taken before the move empties `made`, `c` stays usable for the reads and checks. Attaching
    // comes first, so a property's setter already runs on a component handed to its object.
    std::unique_ptr<Component> made = make_();
    Component& c = *made;
    o.attach(std::move(made));
    for (auto& p : properties_)
        if (p.read) p.read(c, fields);
    // Checks wait until every property is read, so one may weigh several keys against each other
    // whatever their order.
    for (auto& check : checks_) check(c, fields);
    return c;
}

std::unique_ptr<Component> ComponentKind::clone(const Component& original, const ObjectMap& map) const {
    std::unique_ptr<Component> copy = make_();
    // A property without `copy`, such as one added by `state`, keeps the value `make_` gave it.
    for (auto& p : properties_)
        if (p.copy) p.copy(*copy, original, map);
    return copy;
}

std::optional<std::string> ComponentKind::probe(const Component& c, const std::string& property) const {
    // Answered ahead of the table, so a property registered as "enabled" would not be reached from
    // here.
    if (property == "enabled") return detail::printValue(c.enabled());
    const ComponentProperty* p = this->property(property);
    // An unknown name and a property that does not print both give nullopt; an empty string is a
    // real answer, as for an unset reference.
    if (!p || !p->print) return std::nullopt;
    return p->print(c);
}

ComponentKind& ComponentKinds::insert(const char* name, const char* probeName) {
    // Both names are tested before anything is stored, so a throw leaves the table as it was.
    if (kinds_.count(name)) throw std::logic_error(std::string("component kind ") + name + " is registered twice");
    if (findByProbeName(probeName))
        throw std::logic_error(std::string("component kinds share the probe name ") + probeName);
    auto k = std::make_unique<ComponentKind>();
    k->name_ = name;
    k->probeName_ = probeName;
    // The kind lives on the heap, so this address survives the move into the map and later
    // insertions; `order_` and the KindBuilder rely on that.
    ComponentKind& ref = *k;
    kinds_[name] = std::move(k);
    order_.push_back(&ref);
    return ref;
}

const ComponentKind* ComponentKinds::find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

const ComponentKind* ComponentKinds::findByProbeName(const std::string& word) const {
    // Searches in the order of registration; insert() keeps probe names unique, so at most one
    // kind matches.
    for (const ComponentKind* k : order_)
        if (k->probeName() == word) return k;
    return nullptr;
}

std::vector<std::string> ComponentKinds::names() const {
    std::vector<std::string> out;
    // The map iterates by key, which is what sorts the result.
    for (auto& [name, kind] : kinds_) out.push_back(name);
    return out;
}

void ComponentKinds::runFrameHooks(Scene& scene, const FrameTick& tick) const {
    for (const ComponentKind* k : order_)
        if (k->frameHook()) k->frameHook()(scene, tick);
}

void ComponentKinds::checkSprite(const nlohmann::json& recipe) const {
    // With no check set, every recipe passes.
    if (spriteCheck_) spriteCheck_(recipe);
}

void ComponentKinds::checkClip(const nlohmann::json& recipe) const {
    if (clipCheck_) clipCheck_(recipe);
}

namespace detail {

namespace {
// "(a, b, ...)", appended piece by piece as formatVec3 does.
std::string tuple(std::initializer_list<float> values) {
    std::string s = "(";
    for (float v : values) {
        // The size is still 1 on the first pass, when only "(" is there, so no comma leads.
        if (s.size() > 1) s += ", ";
        s += formatFloat(v);
    }
    s += ')';
    return s;
}
}  // namespace

std::string choiceList(const std::vector<const char*>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // With three names, i = 1 adds ", " and i = 2 adds " or ", giving "a, b or c"; a single
        // name stands alone.
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

std::string printValue(float v) { return formatFloat(v); }
std::string printValue(int v) { return std::to_string(v); }
std::string printValue(bool v) { return v ? "true" : "false"; }
std::string printValue(const std::string& v) { return v; }
std::string printValue(Vec3 v) { return formatVec3(v); }
std::string printValue(Quat v) { return formatVec3(quatToEuler(v)); }
std::string printValue(glm::vec2 v) { return tuple({v.x, v.y}); }
std::string printValue(glm::vec4 v) { return tuple({v.x, v.y, v.z, v.w}); }
std::string printValue(const Ref<Sprite>& v) { return v ? v.get()->name() : ""; }
std::string printValue(const Ref<AudioClip>& v) { return v ? v.get()->name() : ""; }
// Ref tests false once its object is destroyed, so a probe then prints "" just as for an unset
// reference.
std::string printValue(const Ref<SceneObject>& v) { return v ? v.get()->name() : ""; }

}  // namespace detail

}  // namespace zy
