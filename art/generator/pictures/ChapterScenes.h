// Chapter scenes: the conversation background of each chapter.
#pragma once

#include <cairo.h>

namespace art {

// Draws the background of a chapter (lesson and chapter from 1) into 640 x 635 units.
void chapterBackground(cairo_t* cr, int lesson, int chapter);

} // namespace art
