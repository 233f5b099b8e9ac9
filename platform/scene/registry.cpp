// Script-class registry and the value conversions of settings.
#include "platform/scene/registry.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/foundation/number_text.h"

namespace zy {

// Looks up script classes by name, makes their scripts, and turns setting values from scene JSON
// or timeline text into typed values and back into text. MemberField hands a value to the Conv of
// its type, which returns it or throws InputError with the reason; in a JSON list that reason gets
// the entry's index in front. Object references go through a RefResolver: JSON null or empty text
// leaves one unset, an unknown name is an error.
std::string formatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return shortestText(v);
}

namespace {
// "(a, b, ...)" built by appending (GCC 12 misreads the chained operator+ form as overlapping).
std::string tuple(std::initializer_list<float> values) {
    std::string s = "(";
    bool first = true;
    for (float v : values) {
        if (!first) s += ", ";
        s += formatFloat(v);
        first = false;
    }
    s += ')';
    return s;
}
}  // namespace

std::string formatVec3(Vec3 v) { return tuple({v.x, v.y, v.z}); }

const FieldAccess* ClassInfo::field(const std::string& n) const {
    // Searches in the order describe() added the fields, so the first of two equal names wins.
    for (auto& f : fields_)
        if (f->name() == n) return f.get();
    return nullptr;
}

const ClassInfo::Method* ClassInfo::method(const std::string& n) const {
    auto it = methods_.find(n);
    return it == methods_.end() ? nullptr : &it->second;
}

std::unique_ptr<Script> ClassInfo::make() const {
    std::unique_ptr<Script> s = factory_();
    s->info_ = this;
    // Each Ref setting keeps a bare pointer to the name text inside its FieldAccess, so this
    // ClassInfo must outlive the script.
    for (auto& f : fields_) f->bindName(*s);
    return s;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : classes_) out.push_back(k);
    return out;
}

void Registry::insert(std::unique_ptr<ClassInfo> info) {
    std::string name = info->name_;
    // A name added again replaces and destroys the earlier ClassInfo, which ends any pointer
    // find() gave out for it.
    classes_[name] = std::move(info);
}

namespace detail {

std::string jsonKind(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        // nlohmann::json parses 5 as unsigned and -5 as signed, so both types count as an integer.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

namespace {
template <class N>
N parseNumber(const std::string& t, const char* what) {
    N v{};
    std::string_view s = t;
    // One leading plus is dropped, so "+5" reaches readNumber as "5"; the error still quotes the
    // text as given.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (!readNumber(s, v)) throw InputError("'" + t + "' is not " + what);
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(v)) throw InputError("'" + t + "' is not " + what);  // nan, inf
    return v;
}
}  // namespace

int32_t Conv<int32_t>::fromJson(const nlohmann::json& v, RefResolver&) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) throw InputError("integer out of range");
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float without a fraction is taken as an integer: 3.0 gives 3, while 3.5 falls through
        // to the error. The strict bound keeps the cast within int32_t.
        if (d == std::floor(d) && std::fabs(d) < 2147483648.0) return static_cast<int32_t>(d);
    }
    throw InputError("expected an integer, found " + jsonKind(v));
}
int32_t Conv<int32_t>::fromText(const std::string& t, RefResolver&) { return parseNumber<int32_t>(t, "an integer"); }

float Conv<float>::fromJson(const nlohmann::json& v, RefResolver&) {
    if (!v.is_number()) throw InputError("expected a number, found " + jsonKind(v));
    return v.get<float>();
}
float Conv<float>::fromText(const std::string& t, RefResolver&) { return parseNumber<float>(t, "a number"); }

bool Conv<bool>::fromJson(const nlohmann::json& v, RefResolver&) {
    if (!v.is_boolean()) throw InputError("expected true or false, found " + jsonKind(v));
    return v.get<bool>();
}
bool Conv<bool>::fromText(const std::string& t, RefResolver&) {
    // Text may also say 1 or 0; fromJson takes JSON booleans only.
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    throw InputError("'" + t + "' is not true or false");
}

std::string Conv<std::string>::fromJson(const nlohmann::json& v, RefResolver&) {
    if (!v.is_string()) throw InputError("expected a string, found " + jsonKind(v));
    return v.get<std::string>();
}

Vec3 Conv<Vec3>::fromJson(const nlohmann::json& v, RefResolver&) {
    // The array and size checks must come first, since indexing a const json array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw InputError("expected three numbers [x, y, z], found " + jsonKind(v));
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}
Vec3 Conv<Vec3>::fromText(const std::string& t, RefResolver&) {
    std::string s;
    // Brackets and commas become spaces, so "(1, 2, 3)", "1,2,3" and "1 2 3" all split into the
    // same three words; a fourth word is an error.
    for (char c : t) s += (c == '(' || c == ')' || c == ',') ? ' ' : c;
    std::istringstream in(s);
    std::string a, b, c, extra;
    if (!(in >> a >> b >> c) || (in >> extra)) throw InputError("'" + t + "' is not three numbers x y z");
    return Vec3(parseNumber<float>(a, "a number"), parseNumber<float>(b, "a number"),
                parseNumber<float>(c, "a number"));
}

Quat Conv<Quat>::fromJson(const nlohmann::json& v, RefResolver& r) { return eulerToQuat(Conv<Vec3>::fromJson(v, r)); }
Quat Conv<Quat>::fromText(const std::string& t, RefResolver& r) { return eulerToQuat(Conv<Vec3>::fromText(t, r)); }
// Prints the quaternion's own x, y, z, w, not the three Euler degrees the two readers take.
std::string Conv<Quat>::print(Quat q) { return tuple({q.x, q.y, q.z, q.w}); }

SceneObject* resolveObject(const nlohmann::json& v, RefResolver& r) {
    if (v.is_null()) return nullptr;
    // rfind from position 0 can match only at the start, so this tests for a leading '@', which
    // stays on the id handed to the resolver.
    if (!v.is_string() || v.get<std::string>().rfind('@', 0) != 0)
        throw InputError("expected a reference \"@id\", found " + jsonKind(v));
    const std::string id = v.get<std::string>();
    SceneObject* o = r.object(id);
    if (!o) throw InputError("unknown reference '" + id + "'");
    return o;
}

SceneObject* resolveObjectText(const std::string& t, RefResolver& r) {
    if (t.empty()) return nullptr;
    SceneObject* o = r.object(t);
    if (!o) throw InputError("no object named '" + t + "'");
    return o;
}

// Called by Conv<Ref<T>>::pick when the object exists but lacks the component. It is declared
// [[noreturn]], so it must throw on every path.
void missingComponent(const SceneObject& o, const char* type) {
    throw InputError("object '" + o.name() + "' has no " + type);
}

// The outer brackets are optional. Commas split before the entries are converted, so a vector in a
// list needs spaces: "[1 2 3, 4 5 6]" gives "1 2 3" and "4 5 6".
std::vector<std::string> splitList(const std::string& t) {
    std::string s = t;
    if (!s.empty() && s.front() == '[') s.erase(0, 1);
    if (!s.empty() && s.back() == ']') s.pop_back();
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, ',')) {
        const auto b = cur.find_first_not_of(' ');
        const auto e = cur.find_last_not_of(' ');
        // Entries that are empty or all spaces are skipped, so "[]" gives an empty list. Otherwise
        // only the outer spaces go: for " ab ", b is 1 and e is 2, and two characters are kept.
        if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
    }
    return out;
}

}  // namespace detail
}  // namespace zy
