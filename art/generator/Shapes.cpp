/*
 * Paints outlines by turning them into cairo paths. Each painting overload wraps its outline with
 * pathOf and passes the result to the overload of the same name that takes a path. When that path
 * is run, trace walks the segments in order, and Tracer picks the cairo call or path builder by
 * segment type.
 */
#include "art/generator/Shapes.h"

namespace art {

namespace {

// Each segment issues exactly the cairo calls of the path builder it stands for.
struct Tracer {
    // std::visit needs a call for every alternative of Segment, so a shape added to that variant
    // needs an overload here too, or trace does not compile.
    cairo_t* cr;
    void operator()(const MoveTo& s) const { cairo_move_to(cr, s.x, s.y); }
    void operator()(const LineTo& s) const { cairo_line_to(cr, s.x, s.y); }
    void operator()(const CurveTo& s) const { cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3); }
    void operator()(const Arc& s) const { cairo_arc(cr, s.cx, s.cy, s.r, s.from, s.to); }
    void operator()(const ArcNegative& s) const { cairo_arc_negative(cr, s.cx, s.cy, s.r, s.from, s.to); }
    void operator()(const Close&) const { cairo_close_path(cr); }
    void operator()(const Line& s) const {
        cairo_move_to(cr, s.x0, s.y0);
        cairo_line_to(cr, s.x1, s.y1);
    }
    void operator()(const Rect& s) const { cairo_rectangle(cr, s.x, s.y, s.w, s.h); }
    void operator()(const RoundRect& s) const { roundRect(cr, s.x, s.y, s.w, s.h, s.r); }
    void operator()(const TopRoundRect& s) const { topRoundRect(cr, s.x, s.y, s.w, s.h, s.r); }
    void operator()(const Circle& s) const { circle(cr, s.cx, s.cy, s.r); }
    void operator()(const Ellipse& s) const { ellipse(cr, s.cx, s.cy, s.rx, s.ry); }
    void operator()(const Star& s) const { star(cr, s.cx, s.cy, s.outer, s.inner, s.points); }
    void operator()(const Cloud& s) const { cloud(cr, s.x, s.y, s.w, s.h); }
    void operator()(const Polygon& s) const { polygon(cr, s.xy); }
};

// The path refers to the outline and does not copy it, so it must not outlive it. The callers
// below build it as a temporary for a single call.
Path pathOf(const Outline& outline) {
    return [&outline](cairo_t* cr) {
        outline.trace(cr);
    };
}

} // namespace

void Outline::trace(cairo_t* cr) const {
    // Nothing clears the path first. An Arc after a segment that leaves a current point is joined
    // to it by a line, unless a MoveTo to the start of the arc comes between.
    for (const Segment& segment : _segments) {
        std::visit(Tracer{cr}, segment);
    }
}

void fill(cairo_t* cr, const Outline& outline, Rgba c) {
    fill(cr, pathOf(outline), c);
}

void fillVertical(cairo_t* cr, const Outline& outline, Rgba top, Rgba bottom, double y0, double y1) {
    fillVertical(cr, pathOf(outline), top, bottom, y0, y1);
}

void stroke(cairo_t* cr, const Outline& outline, Rgba c, double width) {
    stroke(cr, pathOf(outline), c, width);
}

void fillStroke(cairo_t* cr, const Outline& outline, Rgba fillColor, Rgba strokeColor, double width) {
    fillStroke(cr, pathOf(outline), fillColor, strokeColor, width);
}

void shadow(cairo_t* cr, const Outline& outline, double dy, double blur, double alpha) {
    shadow(cr, pathOf(outline), dy, blur, alpha);
}

} // namespace art
