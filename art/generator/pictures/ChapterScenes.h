// Chapter scenes: the conversation background of each chapter and the content pictures of the
// chapter folders, drawn by name.
#pragma once

#include <cairo.h>
#include <functional>
#include <map>
#include <string>

namespace art {

// Draws the background of a chapter (lesson and chapter from 1) into 640 x 635 units.
void chapterBackground(cairo_t* cr, int lesson, int chapter);

// Content pictures by name, each drawn into 160 x 120 units.
const std::map<std::string, std::function<void(cairo_t*)>>& contentPictures();
inline constexpr double CONTENT_DRAWN_W = 160;
// Shown size: grammar cards draw these at 2x inside a 616-wide card, so at most about 308 there.
inline constexpr double CONTENT_W = 150, CONTENT_H = 112.5;

} // namespace art
