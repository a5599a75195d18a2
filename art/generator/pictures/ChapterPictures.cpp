// Chapter folders: the background, the info picture and the content pictures that the content
// writers list per chapter (content/pictures.md), packed as each folder's study atlas.
#include "art/generator/pictures/ChapterScenes.h"
#include "art/generator/pictures/Kit.h"
#include "art/generator/pictures/content/ContentPictures.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace art {

namespace {

// The backgrounds and postcards; each content picture is keyed by its lesson file.
const char* SCENE_RECIPE = "ChapterPictures.cpp,ChapterScenes.cpp,ChapterScenes.h";
const int CHAPTERS_PER_LESSON[5] = {8, 7, 8, 8, 8};

using ChapterKey = std::pair<int, int>;

// Reads "## Lesson N", "### Chapter M" and "- `name`: description" lines.
std::map<ChapterKey, std::set<std::string>> readPictureList(const std::string& path) {
    std::map<ChapterKey, std::set<std::string>> list;
    std::ifstream in(path);
    int lesson = 0, chapter = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::sscanf(line.c_str(), "## Lesson %d", &lesson) == 1) {
            chapter = 0;
        } else if (std::sscanf(line.c_str(), "### Chapter %d", &chapter) == 1) {
        } else if (line.rfind("- `", 0) == 0 && lesson > 0 && chapter > 0) {
            auto end = line.find('`', 3);
            if (end != std::string::npos) {
                list[{lesson, chapter}].insert(line.substr(3, end - 3));
            }
        }
    }
    return list;
}

void postcard(cairo_t* cr, int lesson, int chapter) {
    // The chapter's place as a small picture: the upper part of its background.
    double w = 300, h = 220;
    cairo_save(cr);
    cairo_new_path(cr);
    roundRect(cr, 0, 0, w, h, 12);
    cairo_clip(cr);
    cairo_scale(cr, w / 640, w / 640);
    chapterBackground(cr, lesson, chapter);
    cairo_restore(cr);
}

} // namespace

void addChapterPictures(Registry& r, const std::string& listPath) {
    auto list = readPictureList(listPath);
    ContentLibrary drawings;
    for (const std::string& error : drawings.errors()) {
        r.fail(error);
    }
    for (int lesson = 1; lesson <= 5; ++lesson) {
        for (int chapter = 1; chapter <= CHAPTERS_PER_LESSON[lesson - 1]; ++chapter) {
            std::string folder =
                "conversation/Lesson" + std::to_string(lesson) + "/Chapter" + std::to_string(chapter);
            addPicture(
                r, SCENE_RECIPE, "lesson_01_0" + std::to_string(chapter), 640, 635, folder, "atlas_study",
                [lesson, chapter](cairo_t* cr) { chapterBackground(cr, lesson, chapter); }, Trim::No);
            addPicture(
                r, SCENE_RECIPE, "cPicture", 300, 220, folder, "atlas_study",
                [lesson, chapter](cairo_t* cr) { postcard(cr, lesson, chapter); }, Trim::No);
            for (const std::string& name : list[{lesson, chapter}]) {
                const ContentDrawing* drawing = drawings.find(name, lesson, chapter);
                if (!drawing) {
                    // The content checker reports the missing name; the build goes on.
                    std::fprintf(stderr, "art: no drawing for the chapter picture \"%s\" (%s)\n",
                                 name.c_str(), folder.c_str());
                    continue;
                }
                addPicture(r, drawing->recipe, name, CONTENT_W, CONTENT_H, folder, "atlas_study",
                           [draw = drawing->draw](cairo_t* cr) {
                               cairo_scale(cr, CONTENT_W / CONTENT_DRAWN_W, CONTENT_W / CONTENT_DRAWN_W);
                               draw(cr);
                           });
            }
        }
    }
}

} // namespace art
