// Affine: a 2D affine transform (x' = a*x + c*y + tx, y' = b*x + d*y + ty), used for node
// transforms from local space to the stage and to device pixels.
#pragma once

#include "engine/core/Geometry.h"

#include <cmath>

namespace engine {

struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    friend bool operator==(const Affine&, const Affine&) = default;
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies this after `inner`: (this * inner)(p) == this(inner(p)).
    [[nodiscard]] Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] float determinant() const { return a * d - b * c; }
    [[nodiscard]] Affine inverted() const {
        float det = determinant();
        if (det == 0.0f)
            return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Average length of a unit vector under the transform: how many target units one unit becomes.
    [[nodiscard]] float meanScale() const { return std::sqrt(std::abs(determinant())); }
    [[nodiscard]] bool isAxisAligned() const { return b == 0.0f && c == 0.0f; }
    // Bounding box of a rectangle after the transform.
    [[nodiscard]] Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                     apply({r.right(), r.bottom()})};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

} // namespace engine
