// Shapes: outlines as values (a circle, a rounded rectangle, a path of moves and curves), so that a
// picture says what it draws as data; Draw.h's path builders do the tracing.
#pragma once

#include "art/generator/Draw.h"

#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

namespace art {

// Path steps, as cairo takes them. Angles in radians, clockwise from the x axis (y points down).
struct MoveTo {
    double x = 0, y = 0;
};
struct LineTo {
    double x = 0, y = 0;
};
struct CurveTo {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
struct Arc {
    double cx = 0, cy = 0, r = 0, from = 0, to = 0;
};
struct ArcNegative { // runs anticlockwise from `from` to `to`
    double cx = 0, cy = 0, r = 0, from = 0, to = 0;
};
struct Close {};
// A move to (x0, y0) and a line to (x1, y1).
struct Line {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Closed shapes, each its own sub-path.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};
struct RoundRect {
    double x = 0, y = 0, w = 0, h = 0, r = 0;
};
struct TopRoundRect { // rounded at the top corners only
    double x = 0, y = 0, w = 0, h = 0, r = 0;
};
struct Circle {
    double cx = 0, cy = 0, r = 0;
};
struct Ellipse {
    double cx = 0, cy = 0, rx = 0, ry = 0;
};
struct Star {
    double cx = 0, cy = 0, outer = 0, inner = 0;
    int points = 5;
};
struct Cloud {
    double x = 0, y = 0, w = 0, h = 0;
};
struct Polygon {
    Polygon(std::initializer_list<double> corners)
        : xy(corners) {}
    explicit Polygon(std::vector<double> corners)
        : xy(std::move(corners)) {}
    std::vector<double> xy; // x0, y0, x1, y1, ...
};

using Segment = std::variant<MoveTo, LineTo, CurveTo, Arc, ArcNegative, Close, Line, Rect, RoundRect,
                             TopRoundRect, Circle, Ellipse, Star, Cloud, Polygon>;

// An outline: its segments traced in order into one path, so several shapes fill as one.
class Outline {
public:
    Outline() = default;
    template <typename S>
    requires std::is_constructible_v<Segment, S>
    Outline(S segment) // NOLINT(google-explicit-constructor): a lone shape is an outline
        : _segments{Segment(std::move(segment))} {}
    Outline(std::initializer_list<Segment> segments)
        : _segments(segments) {}

    Outline& add(Segment segment) {
        _segments.push_back(std::move(segment));
        return *this;
    }
    void trace(cairo_t* cr) const; // adds the segments to the current path

private:
    std::vector<Segment> _segments;
};

// Draw.h's painting operations, taking an outline.
void fill(cairo_t* cr, const Outline& outline, Rgba c);
void fillVertical(cairo_t* cr, const Outline& outline, Rgba top, Rgba bottom, double y0, double y1);
void stroke(cairo_t* cr, const Outline& outline, Rgba c, double width);
void fillStroke(cairo_t* cr, const Outline& outline, Rgba fillColor, Rgba strokeColor, double width);
void shadow(cairo_t* cr, const Outline& outline, double dy = 4, double blur = 8, double alpha = 0.18);

} // namespace art
