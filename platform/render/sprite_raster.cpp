// Sprite rasteriser: each shape is a signed distance to its outline, sampled once at every pixel
// centre; the distance gives a one-pixel soft edge, so shapes come out anti-aliased without
// supersampling. Shapes are composited "over" in order.
#include "platform/render/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/foundation/errors.h"

namespace zy {

namespace {

using json = nlohmann::json;
using glm::vec2;
using glm::vec4;

// Turns a JSON recipe into pixels in two stages. parse reads it through parseShape, recipeColor
// and numbers into shapes with bounding boxes, and a fault they find ends in fail, which throws
// InputError with the JSON path. rasteriseSprite then takes the shapes in recipe order, asks
// distanceTo for the distance at the pixel centres in each box, and blends the colours into a
// float canvas that becomes bytes at the end. distanceTo indexes Shape::v without a check, so the
// count read in parseShape must fit the shape's kind.
[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw InputError((path.empty() ? std::string("sprite recipe") : path) + ": " + why);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
vec4 recipeColor(const json& v, const std::string& path) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The number of digits after the '#'. On an empty string this wraps to a huge value, which
        // does no harm because the next test asks for a non-empty string first.
        const size_t n = s.size() - 1;
        if (!s.empty() && s[0] == '#' && (n == 3 || n == 4 || n == 6 || n == 8)) {
            std::vector<int> d;
            for (size_t i = 1; i < s.size(); ++i) d.push_back(hexDigit(s[i]));
            if (std::none_of(d.begin(), d.end(), [](int x) { return x < 0; })) {
                vec4 c(1.0f);
                const bool shortForm = n <= 4;
                const size_t channels = shortForm ? n : n / 2;
                for (size_t i = 0; i < channels; ++i) {
                    // Times 17 doubles a hex digit: f is 15 × 17 = 255 and 8 is 136, or 0x88. So
                    // "#f80" reads as 1, 0.533, 0, and alpha keeps the 1 it started with.
                    const int byte = shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
                    c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
                }
                return c;
            }
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        vec4 c(1.0f);
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            ok = ok && v[i].is_number();
            if (ok) c[static_cast<int>(i)] = std::clamp(v[i].get<float>(), 0.0f, 1.0f);
        }
        if (ok) return c;
    }
    fail(path, "expected a colour \"#rgb\", \"#rgba\", \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

std::vector<float> numbers(const json& v, size_t count, const std::string& path, const char* form) {
    if (!v.is_array() || v.size() != count) fail(path, "needs " + std::to_string(count) + " numbers " + form);
    std::vector<float> out;
    for (const json& x : v) {
        if (!x.is_number()) fail(path, std::string("needs ") + std::to_string(count) + " numbers " + form);
        const float f = x.get<float>();
        if (!std::isfinite(f)) fail(path, "numbers must be finite");
        out.push_back(f);
    }
    return out;
}

enum class Kind { Rect, Circle, Ring, Tri, Line };

// v holds the numbers in the recipe's order, so their meaning hangs on kind: v[2] is a width for a
// rect, a radius for a circle and the second point's x for a line.
struct Shape {
    Kind kind = Kind::Rect;
    std::vector<float> v;
    float radius = 0.0f;
    vec4 color{1.0f};
    vec4 color2{1.0f};
    bool gradient = false;
    // Bounding box, for the gradient and to skip pixels the shape cannot touch.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Recipe {
    int width = 0, height = 0;
    std::vector<Shape> shapes;
};

Shape parseShape(const json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "a shape must be an object such as {\"rect\": [x, y, w, h], \"color\": \"#fff\"}");
    Shape s;
    int found = 0;
    for (auto& [key, val] : j.items()) {
        const std::string p = path + "/" + key;
        if (key == "rect") {
            s.kind = Kind::Rect;
            s.v = numbers(val, 4, p, "[x, y, w, h]");
            ++found;
        } else if (key == "circle") {
            s.kind = Kind::Circle;
            s.v = numbers(val, 3, p, "[cx, cy, r]");
            ++found;
        } else if (key == "ring") {
            s.kind = Kind::Ring;
            s.v = numbers(val, 4, p, "[cx, cy, r, width]");
            ++found;
        } else if (key == "tri") {
            s.kind = Kind::Tri;
            s.v = numbers(val, 6, p, "[x1, y1, x2, y2, x3, y3]");
            ++found;
        } else if (key == "line") {
            s.kind = Kind::Line;
            s.v = numbers(val, 5, p, "[x1, y1, x2, y2, width]");
            ++found;
        } else if (key == "color")
            s.color = recipeColor(val, p);
        else if (key == "color2") {
            s.color2 = recipeColor(val, p);
            s.gradient = true;
        } else if (key == "radius") {
            if (!val.is_number() || val.get<float>() < 0) fail(p, "must be a number of 0 or more");
            s.radius = val.get<float>();
        } else
            fail(p, "unknown key (a shape has one of rect, circle, ring, tri, line, and color, color2, radius)");
    }
    // Counted rather than flagged, because a second shape key would overwrite kind and v. With
    // exactly one, v is known to have the length that the switch below reads.
    if (found != 1)
        fail(path, found == 0 ? "a shape needs one of rect, circle, ring, tri, line"
                              : "a shape has only one of rect, circle, ring, tri, line");
    // Checked after the loop, since the radius key may come before the key that sets the kind. A
    // radius of 0 passes on the other kinds.
    if (s.radius > 0 && s.kind != Kind::Rect) fail(path + "/radius", "only a rect has a radius");
    const auto& v = s.v;
    switch (s.kind) {
        case Kind::Rect:
            if (v[2] < 0 || v[3] < 0) fail(path + "/rect", "width and height must be 0 or more");
            s.x0 = v[0];
            s.y0 = v[1];
            s.x1 = v[0] + v[2];
            s.y1 = v[1] + v[3];
            break;
        case Kind::Circle:
            if (v[2] < 0) fail(path + "/circle", "the radius must be 0 or more");
            s.x0 = v[0] - v[2];
            s.y0 = v[1] - v[2];
            s.x1 = v[0] + v[2];
            s.y1 = v[1] + v[2];
            break;
        case Kind::Ring:
            // The ring's width goes inwards from r, so its box is that of a circle of radius r.
            if (v[2] < 0 || v[3] < 0) fail(path + "/ring", "the radius and width must be 0 or more");
            s.x0 = v[0] - v[2];
            s.y0 = v[1] - v[2];
            s.x1 = v[0] + v[2];
            s.y1 = v[1] + v[2];
            break;
        case Kind::Tri:
            s.x0 = std::min({v[0], v[2], v[4]});
            s.x1 = std::max({v[0], v[2], v[4]});
            s.y0 = std::min({v[1], v[3], v[5]});
            s.y1 = std::max({v[1], v[3], v[5]});
            break;
        case Kind::Line: {
            if (v[4] < 0) fail(path + "/line", "the width must be 0 or more");
            const float h = v[4] * 0.5f;
            s.x0 = std::min(v[0], v[2]) - h;
            s.x1 = std::max(v[0], v[2]) + h;
            s.y0 = std::min(v[1], v[3]) - h;
            s.y1 = std::max(v[1], v[3]) + h;
            break;
        }
    }
    return s;
}

Recipe parse(const json& r) {
    if (!r.is_object()) fail("", "a sprite recipe must be an object {\"size\": [w, h], \"shapes\": [...]}");
    Recipe out;
    for (auto& [key, val] : r.items())
        if (key != "size" && key != "shapes") fail(key, "unknown key (a sprite recipe has size and shapes)");
    if (!r.contains("size")) fail("", "a sprite recipe needs \"size\": [w, h]");
    const json& size = r["size"];
    // A number written as 32.0 is refused too: JSON keeps it as a floating-point value, not an
    // integer.
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
        fail("size", "needs two whole numbers [w, h]");
    out.width = size[0].get<int>();
    out.height = size[1].get<int>();
    if (out.width < 1 || out.height < 1 || out.width > kMaxSpriteSide || out.height > kMaxSpriteSide)
        fail("size", "each side must be 1 to " + std::to_string(kMaxSpriteSide) + " pixels");
    // Shapes are optional; without them the sprite is a fully transparent canvas of the given
    // size.
    if (r.contains("shapes")) {
        const json& shapes = r["shapes"];
        if (!shapes.is_array()) fail("shapes", "must be a list of shapes");
        for (size_t i = 0; i < shapes.size(); ++i)
            out.shapes.push_back(parseShape(shapes[i], "shapes/" + std::to_string(i)));
    }
    return out;
}

float dot2(vec2 v) { return glm::dot(v, v); }

// Signed distance from p to the shape's outline: negative inside.
float distanceTo(const Shape& s, vec2 p) {
    const auto& v = s.v;
    switch (s.kind) {
        case Kind::Rect: {
            const vec2 half(v[2] * 0.5f, v[3] * 0.5f);
            const vec2 c(v[0] + half.x, v[1] + half.y);
            // The corner radius is held to half the shorter side. For [0, 0, 10, 4] with radius 5
            // it is 2, and at the centre (5, 2) q is (-3, 0), which gives a distance of -2: the
            // nearest edge is 2 away.
            const float r = std::min({s.radius, half.x, half.y});
            const vec2 q = glm::abs(p - c) - half + vec2(r);
            return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        }
        case Kind::Circle:
            return glm::length(p - vec2(v[0], v[1])) - v[2];
        case Kind::Ring: {
            const float d = glm::length(p - vec2(v[0], v[1]));
            // The larger of two distances keeps what is inside the outer circle and outside the
            // inner one. With r 10 and width 3, d = 8.5 gives -1.5 and d = 5 gives 2, in the hole.
            // A width above r fills the hole.
            return std::max(d - v[2], (v[2] - v[3]) - d);
        }
        case Kind::Tri: {
            const vec2 p0(v[0], v[1]), p1(v[2], v[3]), p2(v[4], v[5]);
            const vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
            const vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
            // Vector from the nearest point of the edge to p. The clamp holds that point between
            // the two corners, and the floor avoids dividing by 0 when the corners coincide.
            const vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / std::max(dot2(e0), 1e-12f), 0.0f, 1.0f);
            const vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / std::max(dot2(e1), 1e-12f), 0.0f, 1.0f);
            const vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / std::max(dot2(e2), 1e-12f), 0.0f, 1.0f);
            // The sign of the winding, so that corners listed clockwise or anticlockwise both give
            // positive side values inside.
            const float sgn = (e0.x * e2.y - e0.y * e2.x) >= 0 ? 1.0f : -1.0f;
            const vec2 d = glm::min(glm::min(vec2(dot2(pq0), sgn * (v0.x * e0.y - v0.y * e0.x)),
                                             vec2(dot2(pq1), sgn * (v1.x * e1.y - v1.y * e1.x))),
                                    vec2(dot2(pq2), sgn * (v2.x * e2.y - v2.y * e2.x)));
            // d.x is the smallest squared distance to an edge and d.y the smallest side value. d.y
            // is positive only if p is on the inner side of all three edges, and then the distance
            // comes out negative.
            return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : (d.y < 0 ? -1.0f : 0.0f));
        }
        case Kind::Line: {
            const vec2 a(v[0], v[1]), b(v[2], v[3]);
            const vec2 pa = p - a, ba = b - a;
            // Where p falls along the line, held to its ends, which makes the caps round. If both
            // ends are the same point this is 0 and the line becomes a dot as wide as its width.
            const float h = std::clamp(glm::dot(pa, ba) / std::max(dot2(ba), 1e-12f), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - v[4] * 0.5f;
        }
    }
    return 1e9f;
}

}  // namespace

// Runs the same parse as rasteriseSprite and drops the result, so a new rule added there holds for
// both.
void checkSpriteRecipe(const nlohmann::json& recipe) { (void)parse(recipe); }

Bitmap rasteriseSprite(const nlohmann::json& recipe) {
    const Recipe r = parse(recipe);
    const size_t n = static_cast<size_t>(r.width) * static_cast<size_t>(r.height);
    // Floats, so that stacked soft edges do not gather rounding errors from layer to layer.
    std::vector<vec4> acc(n, vec4(0.0f));  // premultiplied
    for (const Shape& s : r.shapes) {
        // One pixel is added on each side because the soft edge reaches half a pixel past the
        // outline. A shape wholly off the canvas gives an end before the start, and the loops do
        // nothing.
        const int xa = std::max(0, static_cast<int>(std::floor(s.x0 - 1))),
                  xb = std::min(r.width - 1, static_cast<int>(std::ceil(s.x1 + 1)));
        const int ya = std::max(0, static_cast<int>(std::floor(s.y0 - 1))),
                  yb = std::min(r.height - 1, static_cast<int>(std::ceil(s.y1 + 1)));
        // Keeps the gradient from dividing by 0 for a shape of no height.
        const float gh = std::max(s.y1 - s.y0, 1e-6f);
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // An outline through the pixel centre (distance 0) covers half of it; half a pixel
                // inside gives 1 and half a pixel outside gives 0.
                const float cover = std::clamp(0.5f - distanceTo(s, p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                // The gradient runs down the shape's own box, from color at y0 to color2 at y1,
                // and is mixed before alpha is multiplied in.
                const vec4 c =
                    s.gradient ? glm::mix(s.color, s.color2, std::clamp((p.y - s.y0) / gh, 0.0f, 1.0f)) : s.color;
                const float a = c.a * cover;
                vec4& dst = acc[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)];
                // Half-covered opaque white over opaque red: (0.5, 0.5, 0.5, 0.5) plus half of (1,
                // 0, 0, 1) is (1, 0.5, 0.5, 1).
                dst = vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
            }
        }
    }
    Bitmap out;
    out.width = r.width;
    out.height = r.height;
    out.rgba.resize(n * 4);
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < n; ++i) {
        const vec4 c = acc[i];
        // Undoes the premultiplying, since Bitmap holds straight colour. A pixel with almost no
        // alpha has no colour to recover and becomes black instead of being divided by about 0.
        const float inv = c.a > 1e-6f ? 1.0f / c.a : 0.0f;
        out.rgba[i * 4 + 0] = byte(c.r * inv);
        out.rgba[i * 4 + 1] = byte(c.g * inv);
        out.rgba[i * 4 + 2] = byte(c.b * inv);
        out.rgba[i * 4 + 3] = byte(c.a);
    }
    return out;
}

}  // namespace zy
