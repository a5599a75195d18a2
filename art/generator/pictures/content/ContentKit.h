// The content pictures' drawing kit: the ink and paper colours, cards, tickets, a phone and a
// window that frame scenes, shared by the lesson files.
#pragma once

#include "art/generator/Shapes.h"
#include "art/generator/pictures/Kit.h"
#include "art/generator/pictures/content/ContentPictures.h"

#include <functional>
#include <string>

namespace art {

inline const Rgba WHITE = hex(0xFFFFFF);
inline const Rgba INK = hex(0x37474F);

TextStyle label(double size, Rgba c = INK);
// A white (or coloured) card with a soft shadow.
void paperCard(cairo_t* cr, double x, double y, double w, double h, Rgba c = WHITE);
// A travel ticket across the picture: a coloured band with the title and two lines below.
void ticket(cairo_t* cr, Rgba band, const std::string& title, const std::string& line1,
            const std::string& line2);
// A phone h high centred at (cx, cy); `screen` draws into the screen's box, clipped to it.
void phone(cairo_t* cr, double cx, double cy, double h,
           const std::function<void(double x, double y, double w, double h)>& screen);
// A framed window at (x, y); `view` draws the outside in the window's own coordinates.
void windowView(cairo_t* cr, double x, double y, double w, double h, const std::function<void()>& view);
// Sky, sea and beach filling w x h.
void seaView(double w, double h, cairo_t* cr);
void skewer(cairo_t* cr, double x0, double y0, double x1, double y1);
// A wooden wall clock without its hands, centred at (80, 60).
void clockFace(cairo_t* cr);
// Three wisps of steam rising 26 from (x, y), 20 apart.
void steam(cairo_t* cr, double x, double y);

// Drawings that several lessons name or build on.
void receiptPaper(cairo_t* cr); // a blank receipt with a torn lower edge, x 44..116
void receipt(cairo_t* cr);      // a receipt for 30,000 won
void car(cairo_t* cr);          // a small white car with its key beside it
void roomKey(cairo_t* cr);      // a hotel key card in its paper sleeve
// A plane seen from above, nose up, about `size` long, centred at (cx, cy).
void planeIcon(cairo_t* cr, double cx, double cy, double size, Rgba c);

} // namespace art
