/*
 * Merges the five lessons' drawings into one map and answers lookups from it, most specific name
 * first. Each drawing is stored with a recipe of file names for its cache key. A repeated name
 * keeps its first drawing and leaves a message in the error list.
 */
#include "art/generator/pictures/content/ContentPictures.h"

namespace art {

namespace {

// Shared by every lesson's pictures: the registration and scaling, and the lessons' drawing kit.
const char* SHARED_RECIPE = "ChapterPictures.cpp,content/ContentKit.h,content/ContentKit.cpp";

} // namespace

ContentLibrary::ContentLibrary() {
    // The loop copies each lesson because an initializer list's elements are const, and the
    // drawings are moved out below.
    for (LessonDrawings lesson :
         {lesson1Pictures(), lesson2Pictures(), lesson3Pictures(), lesson4Pictures(), lesson5Pictures()}) {
        std::string recipe = std::string(SHARED_RECIPE) + "," + lesson.file;
        for (auto& [name, draw] : lesson.drawings) {
            auto [at, added] = _drawings.try_emplace(name, ContentDrawing{std::move(draw), recipe});
            if (!added) {
                // The recipe ends with the lesson's file, so the text after its last comma is the
                // file that drew the name first.
                _errors.push_back("the content picture \"" + name + "\" is drawn in both " +
                                  at->second.recipe.substr(at->second.recipe.rfind(',') + 1) + " and " +
                                  lesson.file);
            }
        }
    }
}

const ContentDrawing* ContentLibrary::find(const std::string& name, int lesson, int chapter) const {
    std::string inLesson = name + "#" + std::to_string(lesson);
    // For "clock" in lesson 1, chapter 3, this tries "clock#1-3", then "clock#1", then "clock".
    for (const std::string& key : {inLesson + "-" + std::to_string(chapter), inLesson, name}) {
        auto found = _drawings.find(key);
        if (found != _drawings.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

} // namespace art
