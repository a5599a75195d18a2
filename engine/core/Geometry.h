// Value types shared by every subsystem: points, rectangles, colours.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Plain float values for positions, areas and colours, combined by value with no shared state. A
// rectangle is stored as a corner and a size; its right and bottom edges are derived, and the hit
// test, overlap and union all work from those edges. Colours stay floats while they are multiplied
// and are packed into 24 bits by rgb(), which leaves alpha out.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] float left() const { return x; }
    [[nodiscard]] float top() const { return y; }
    [[nodiscard]] float right() const { return x + width; }
    [[nodiscard]] float bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    [[nodiscard]] bool contains(Vec2 p) const {
        // Right and bottom edges are outside, so a point on the border between two adjoining
        // rectangles belongs to one of them.
        return p.x >= x && p.y >= y && p.x < right() && p.y < bottom();
    }
    [[nodiscard]] Rect intersection(const Rect& o) const {
        float l = std::max(x, o.x);
        float t = std::max(y, o.y);
        float r = std::min(right(), o.right());
        float b = std::min(bottom(), o.bottom());
        // Rectangles that only touch count as apart: spans 0 to 10 and 10 to 20 give l = r = 10,
        // hence a zero size.
        if (r <= l || b <= t)
            return {l, t, 0.0f, 0.0f};
        return {l, t, r - l, b - t};
    }
    [[nodiscard]] Rect united(const Rect& o) const {
        // An empty rectangle adds nothing, so a default one does not stretch the union to the
        // origin.
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        float l = std::min(x, o.x);
        float t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour with components in [0, 1]. Tints multiply: white is "no tint".
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color fromRgb(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    [[nodiscard]] std::uint32_t rgb() const {
        auto c = [](float v) {
            // Adding a half rounds to nearest: 0.5 becomes 127.5, then 128.
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return (c(r) << 16) | (c(g) << 8) | c(b);
    }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
