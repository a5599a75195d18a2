// Content pictures: the drawings that the lessons name (thought balloons and grammar cards), one
// file per lesson; ChapterPictures.cpp puts them into the chapter folders.
#pragma once

#include "art/generator/Picture.h"

#include <map>
#include <string>
#include <vector>

namespace art {

// Drawn into 160 x 120 units; shown 150 x 112.5, because grammar cards draw them at 2x inside a
// 616-wide card (so at most about 308 there).
inline constexpr double CONTENT_DRAWN_W = 160;
inline constexpr double CONTENT_W = 150, CONTENT_H = 112.5;

// One lesson file's drawings by name: "name", or "name#L" / "name#L-C" for a chapter's own version
// of a name that several chapters use with different meanings.
struct LessonDrawings {
    std::string file; // under generator/pictures; its text keys the cache of its pictures
    std::vector<std::pair<std::string, DrawFunction>> drawings;

    void add(std::string name, DrawFunction draw) { drawings.emplace_back(std::move(name), std::move(draw)); }
};

LessonDrawings lesson1Pictures();
LessonDrawings lesson2Pictures();
LessonDrawings lesson3Pictures();
LessonDrawings lesson4Pictures();
LessonDrawings lesson5Pictures();

struct ContentDrawing {
    DrawFunction draw;
    std::string recipe; // the files whose text keys the picture's cache
};

// Every lesson's drawings, looked up the way a chapter folder asks for them.
class ContentLibrary {
public:
    ContentLibrary();

    // The chapter's own "name#L-C", else the lesson's "name#L", else "name"; null when none is drawn.
    [[nodiscard]] const ContentDrawing* find(const std::string& name, int lesson, int chapter) const;
    // One message for each name drawn more than once (the later drawing would be lost).
    [[nodiscard]] const std::vector<std::string>& errors() const { return _errors; }

private:
    std::map<std::string, ContentDrawing> _drawings;
    std::vector<std::string> _errors;
};

} // namespace art
