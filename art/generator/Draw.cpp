/*
 * Builds pictures from cairo paths in three layers. Path builders such as roundRect append an
 * outline; painters such as fill, stroke and shadow take a builder as a callback, start a fresh
 * path, run it and paint the result; the composite pieces stack those painters from back to front.
 * Passing the shape as a callback lets one outline be replayed for its shadow, fill and stroke,
 * since painting consumes the path. In the composites the order of calls decides what covers what,
 * and sizes are mostly fractions of the piece's own size, so it scales as a whole.
 */
#include "art/generator/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <pango/pangocairo.h>

namespace art {

// Splits 0xRRGGBB into channels from 0 to 1: 0xFFB135 gives red 1.0, green 177 / 255 and blue 53 /
// 255.
Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is blended as well, and t is not clamped: 0 gives a, 1 gives b, and values beyond that
// range extrapolate.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, double amount) {
    // The target carries the colour's own alpha, so mix leaves the transparency as it was. A
    // channel of 0.5 becomes 0.55 for amount 0.1 and 0.44 for -0.12.
    Rgba target = amount > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::fabs(amount));
}

Rgba withAlpha(Rgba c, double alpha) {
    c.a = alpha;
    return c;
}

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so opposite corners cannot overlap, and to zero
    // from below: a 100 x 20 box with r = 30 gets 10.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path the first arc would be joined by a line to whatever point came
    // before. The straight sides need no calls, because cairo links consecutive arcs itself.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void topRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Just one corner lies on each vertical side, so the radius may use the full height: a 40 x 8
    // box with r = 12 gets 8, not 4.
    r = std::max(0.0, std::min({r, w / 2, h}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void bottomRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h}));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle is stretched into the ellipse, so rx and ry must not be zero: cairo rejects a
    // scale it cannot invert and puts the context into an error state. The finished path outlives
    // the restore, and a later stroke therefore keeps an even pen width.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        // Starts straight up and alternates outer and inner corners: five points make ten corners,
        // 36 degrees apart.
        double a = -M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Values are taken as x, y pairs; a leftover single value is ignored and an empty list adds no
    // points.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void cloud(cairo_t* cr, double x, double y, double w, double h) {
    // Three puffs over a flat base read as a cloud at any size.
    double base = y + h;
    // Each puff's centre lies one radius above the base, so all three rest on it. The middle one
    // is 1.16 h tall and rises above y: with h = 50 it sticks out by 8.
    circle(cr, x + w * 0.28, base - h * 0.42, h * 0.42);
    circle(cr, x + w * 0.52, base - h * 0.58, h * 0.58);
    circle(cr, x + w * 0.76, base - h * 0.38, h * 0.38);
    roundRect(cr, x, base - h * 0.5, w, h * 0.5, h * 0.25);
}

void fill(cairo_t* cr, const Path& path, Rgba c) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    // The winding rule merges overlapping sub-paths drawn in the same direction, such as the puffs
    // and base of cloud; even-odd would cut holes where they cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void fillVertical(cairo_t* cr, const Path& path, Rgba top, Rgba bottom, double y0, double y1) {
    cairo_new_path(cr);
    path(cr);
    // Outside y0 to y1 the gradient holds its end colours, so a span shorter than the shape leaves
    // the rest flat.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so this drops just the one made here.
    cairo_pattern_destroy(g);
}

// The line is centred on the path, with half the width falling on either side.
void stroke(cairo_t* cr, const Path& path, Rgba c, double width) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillStroke(cairo_t* cr, const Path& path, Rgba fillColor, Rgba strokeColor, double width) {
    // The stroke goes second, so its inner half covers the edge of the fill.
    fill(cr, path, fillColor);
    stroke(cr, path, strokeColor, width);
}

namespace {

// Three box passes approximate a gaussian; runs on the alpha plane in place.
void boxBlurA8(unsigned char* data, int w, int h, int stride, int radius) {
    if (radius < 1) {
        return;
    }
    // Results wait in this buffer because the running sum still needs unblurred neighbours;
    // writing straight back would blur values twice within a pass. It fits the longer of a row and
    // a column.
    std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        int count = horizontal ? h : w;
        int length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            auto at = [&](int k) -> unsigned char& {
                return horizontal ? data[i * stride + k] : data[k * stride + i];
            };
            int sum = 0;
            int window = 2 * radius + 1;
            // The first window is centred on pixel 0, and positions off the end repeat the edge
            // pixel. With radius 2 the edge is counted three times out of five.
            for (int k = -radius; k <= radius; ++k) {
                sum += at(std::clamp(k, 0, length - 1));
            }
            for (int k = 0; k < length; ++k) {
                line[static_cast<std::size_t>(k)] = static_cast<unsigned char>(sum / window);
                // Slides the window by one, adding the pixel that enters and dropping the one that
                // leaves, so the cost per pixel does not grow with the radius. With radius 1, the
                // values 0, 90, 0 become 30, 30, 30.
                sum += at(std::min(k + radius + 1, length - 1)) - at(std::max(k - radius, 0));
            }
            for (int k = 0; k < length; ++k) {
                at(k) = line[static_cast<std::size_t>(k)];
            }
        }
    };
    for (int p = 0; p < 3; ++p) {
        pass(true);
        pass(false);
    }
}

} // namespace

void shadow(cairo_t* cr, const Path& path, double dy, double blur, double alpha) {
    double sx = 1, sy = 0;
    // Measures how many device pixels one horizontal user unit covers, since blur is given in user
    // units but boxBlurA8 works on pixels. Taking the vector's length keeps this right under
    // rotation.
    cairo_user_to_device_distance(cr, &sx, &sy);
    double scale = std::hypot(sx, sy);
    // An alpha-only group stores one byte per pixel, the layout boxBlurA8 expects. The shape is
    // drawn opaque here; the shadow's strength is applied later, through the mask.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_surface_t* surface = nullptr;
    // If the group is not backed by an image surface its pixels cannot be reached, and the shadow
    // is painted unblurred. The surface is borrowed from the pattern and must not be destroyed
    // here.
    if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(surface);
        // A third of the blur goes to each of the three passes: blur 8 at scale 2 gives radius 5,
        // spreading at most 15 pixels, close to the 16 asked for.
        boxBlurA8(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                  static_cast<int>(std::lround(blur * scale / 3.0)));
        cairo_surface_mark_dirty(surface);
    }
    cairo_save(cr);
    // Moving the context shifts the finished mask, so the path does not have to be rebuilt at the
    // offset.
    cairo_translate(cr, 0, dy);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_mask(cr, group);
    cairo_restore(cr);
    cairo_pattern_destroy(group);
}

void buttonFace(cairo_t* cr, double x, double y, double w, double h, Rgba base, bool withShadow) {
    double r = h * 0.35;
    auto shape = [&](cairo_t* c) {
        roundRect(c, x, y, w, h, r);
    };
    if (withShadow) {
        shadow(cr, shape, 3, 6, 0.18);
    }
    // The darker shape fills the whole button, and the face set in by 1.5 leaves it showing as a
    // rim. The face's radius shrinks by the same 1.5 to keep that rim even around the corners.
    fill(cr, shape, shade(base, -0.12));
    auto face = [&](cairo_t* c) {
        roundRect(c, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
    };
    // The gradient ends at 55 % of the height, leaving the lower part in the plain base colour.
    fillVertical(cr, face, shade(base, 0.1), base, y, y + h * 0.55);
    // A soft gloss on the upper half keeps the button friendly without a hard edge.
    auto gloss = [&](cairo_t* c) {
        roundRect(c, x + 6, y + 4, w - 12, h * 0.42, (h * 0.42) / 2);
    };
    fill(cr, gloss, withAlpha(hex(0xFFFFFF), 0.16));
}

void plate(cairo_t* cr, double cx, double cy, double r, Rgba base, bool withShadow) {
    auto shape = [&](cairo_t* c) {
        circle(c, cx, cy, r);
    };
    if (withShadow) {
        shadow(cr, shape, 2.5, 5, 0.18);
    }
    fill(cr, shape, shade(base, -0.12));
    // As on the button, a smaller face leaves a dark rim; the light fades out a little below the
    // centre, 4 units below for r = 20.
    fillVertical(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r - 1.5); }, shade(base, 0.1), base, cy - r, cy + r * 0.2);
}

void card(cairo_t* cr, double x, double y, double w, double h, double r, Rgba base) {
    auto shape = [&](cairo_t* c) {
        roundRect(c, x, y, w, h, r);
    };
    // The shadow spreads beyond the given box, so the caller must leave a margin: at scale 1 it
    // can reach 13 units below, 9 of blur plus the offset of 4.
    shadow(cr, shape, 4, 8, 0.18);
    fill(cr, shape, base);
}

void text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK KR");
    pango_font_description_set_weight(font, style.heavy ? PANGO_WEIGHT_HEAVY : PANGO_WEIGHT_BOLD);
    // An absolute size is in device units, so the font resolution does not alter it; Pango expects
    // such lengths multiplied by PANGO_SCALE.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(
            attrs, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, utf8.c_str(), -1);
    PangoRectangle ink;
    // The ink box bounds the visible glyph shapes, without side bearings or line spacing. Its x
    // and y are offsets from the layout's origin and are subtracted below: for x = 100, ink.x = 2
    // and width 50, centring gives left = 73, and the ink spans 75 to 125.
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    double left = x - ink.x;
    if (style.align == Align::Centre) {
        left = x - ink.x - ink.width / 2.0;
    } else if (style.align == Align::Right) {
        left = x - ink.x - ink.width;
    }
    // Centring on the ink means the baseline depends on the letters, so strings with and without
    // descenders drawn at the same y do not share one.
    double top = y - ink.y - ink.height / 2.0;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, left, top);
    pango_cairo_layout_path(cr, layout);
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        // The fill painted afterwards hides the inner half of the stroke, so the width is doubled:
        // an outlineWidth of 3 strokes 6 and shows 3 outside the letters. The stroke preserves the
        // path for that fill.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.color);
    cairo_fill(cr);
    cairo_restore(cr);
    pango_font_description_free(font);
    g_object_unref(layout);
}

void checkMark(cairo_t* cr, double cx, double cy, double size, Rgba c, double width) {
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx - size * 0.42, cy + size * 0.02);
            cairo_line_to(p, cx - size * 0.12, cy + size * 0.32);
            cairo_line_to(p, cx + size * 0.45, cy - size * 0.3);
        },
        c, width);
}

void crossMark(cairo_t* cr, double cx, double cy, double size, Rgba c, double width) {
    double d = size * 0.36;
    // Both bars belong to one stroke, so a translucent colour is not painted twice where they
    // cross.
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx - d, cy - d);
            cairo_line_to(p, cx + d, cy + d);
            cairo_move_to(p, cx + d, cy - d);
            cairo_line_to(p, cx - d, cy + d);
        },
        c, width);
}

void ringMark(cairo_t* cr, double cx, double cy, double r, Rgba c, double width) {
    stroke(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, c, width);
}

void chevron(cairo_t* cr, double cx, double cy, double size, Rgba c, double width, bool left) {
    // The sign mirrors the x offsets: with left set, the tip lies at cx - 0.22 size and the arms
    // open to the right.
    double d = left ? 1 : -1;
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx + d * size * 0.22, cy - size * 0.4);
            cairo_line_to(p, cx - d * size * 0.22, cy);
            cairo_line_to(p, cx + d * size * 0.22, cy + size * 0.4);
        },
        c, width);
}

void padlock(cairo_t* cr, double cx, double cy, double size, Rgba body, bool open) {
    double bw = size * 0.7, bh = size * 0.52;
    double top = cy - size * 0.05;
    // The shackle is painted first so that the body covers the ends of its legs, which run 2 units
    // past the body's top edge.
    stroke(
        cr,
        [&](cairo_t* p) {
            // An open lock has its shackle moved right and raised, and the right leg is left out
            // below, so that end hangs free.
            double sx = open ? cx + size * 0.16 : cx;
            cairo_new_sub_path(p);
            cairo_arc(p, sx, top - (open ? size * 0.08 : 0), size * 0.2, M_PI, 2 * M_PI);
            cairo_move_to(p, sx - size * 0.2, top - (open ? size * 0.08 : 0));
            cairo_line_to(p, sx - size * 0.2, top + 2);
            if (!open) {
                cairo_move_to(p, sx + size * 0.2, top);
                cairo_line_to(p, sx + size * 0.2, top + 2);
            }
        },
        shade(body, -0.25), size * 0.1);
    auto bodyPath = [&](cairo_t* p) {
        roundRect(p, cx - bw / 2, top, bw, bh, size * 0.1);
    };
    fill(cr, bodyPath, body);
    fill(
        cr, [&](cairo_t* p) { topRoundRect(p, cx - bw / 2, top, bw, bh * 0.45, size * 0.1); },
        shade(body, 0.15));
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, top + bh * 0.45, size * 0.07); }, shade(body, -0.45));
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - size * 0.03, top + bh * 0.45, size * 0.06, bh * 0.3, 1); },
        shade(body, -0.45));
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    Rgba gold = hex(palette::GOLD);
    // A darker disc slightly lower shows beneath the face as the coin's thickness. medal builds
    // its edge the same way from its own base colour.
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy + r * 0.08, r); }, shade(gold, -0.3));
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, gold);
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r * 0.74); }, shade(gold, 0.25));
    fill(
        cr, [&](cairo_t* p) { star(p, cx, cy, r * 0.45, r * 0.2); }, shade(gold, -0.15));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12); },
        withAlpha(hex(0xFFFFFF), 0.7));
}

void gem(cairo_t* cr, double cx, double cy, double r) {
    Rgba blue = hex(0x4FC3F7);
    std::vector<double> outline{cx - r,       cy - r * 0.3, cx - r * 0.55, cy - r * 0.8, cx + r * 0.55,
                                cy - r * 0.8, cx + r,       cy - r * 0.3,  cx,           cy + r};
    // The darkest shade fills the whole outline first. The facets painted over it leave it visible
    // at the two upper side corners, which become facets of their own.
    fill(
        cr, [&](cairo_t* p) { polygon(p, outline); }, shade(blue, -0.2));
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - r, cy - r * 0.3, cx + r, cy - r * 0.3, cx, cy + r});
        },
        blue);
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - r * 0.55, cy - r * 0.8, cx + r * 0.55, cy - r * 0.8, cx + r * 0.3, cy - r * 0.3,
                        cx - r * 0.3, cy - r * 0.3});
        },
        shade(blue, 0.45));
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy - r * 0.3, cx, cy + r});
        },
        shade(blue, 0.2));
}

void medal(cairo_t* cr, double cx, double cy, double r, Rgba base) {
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy + r * 0.08, r); }, shade(base, -0.3));
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, base);
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r * 0.76); }, shade(base, 0.18));
    fill(
        cr, [&](cairo_t* p) { star(p, cx, cy + r * 0.04, r * 0.52, r * 0.22); }, hex(0xFFFFFF, 0.95));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - r * 0.38, cy - r * 0.48, r * 0.2, r * 0.1); },
        withAlpha(hex(0xFFFFFF), 0.6));
}

void giftBox(cairo_t* cr, double cx, double cy, double size, Rgba box, Rgba ribbon) {
    double w = size * 0.8, h = size * 0.55;
    double top = cy - size * 0.12;
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - w / 2, top, w, h, size * 0.06); }, box);
    fill(
        cr,
        [&](cairo_t* p) {
            // The lid is 12 % wider than the box and reaches 0.04 size below its top edge, hiding
            // the seam.
            roundRect(p, cx - w * 0.56, top - size * 0.16, w * 1.12, size * 0.2, size * 0.05);
        },
        shade(box, 0.12));
    fill(
        cr,
        [&](cairo_t* p) {
            // The extra 0.16 size carries the ribbon from the top of the lid to the bottom of the
            // box, so it has to be painted after both.
            cairo_rectangle(p, cx - size * 0.07, top - size * 0.16, size * 0.14, h + size * 0.16);
        },
        ribbon);
    // The loop's offset equals its horizontal radius, so this loop and its mirror image meet
    // exactly at cx.
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - size * 0.14, top - size * 0.22, size * 0.14, size * 0.09); },
        ribbon);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx + size * 0.14, top - size * 0.22, size * 0.14, size * 0.09); },
        ribbon);
}

} // namespace art
