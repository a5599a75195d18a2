// Picture: one named picture the generator draws, with where it goes in the package.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws in logical units: the canvas is already scaled to pixels.
using DrawFunction = std::function<void(cairo_t*)>;

enum class Trim { Yes, No };

struct Picture {
    std::string name; // lookup name, may hold "/" (kept byte for byte)
    std::string
        folder; // package folder: "atlas", "image", "games", "conversation/Lesson1/Chapter2", "embedded"
    std::string atlas; // atlas base name; empty for a loose picture
    double width = 0;  // logical units
    double height = 0;
    DrawFunction draw;
    Trim trim = Trim::Yes;      // nine-slices and tiles keep their full frame
    std::string recipe;         // source file whose text keys the cache
    std::uint64_t extraKey = 0; // hash of outside inputs (e.g. an SVG file)
};

class Registry {
public:
    Picture& add(Picture picture) {
        _pictures.push_back(std::move(picture));
        return _pictures.back();
    }
    const std::vector<Picture>& pictures() const { return _pictures; }
    // A fault in what the groups register (a name drawn twice); the generator then writes nothing.
    void fail(std::string message) { _errors.push_back(std::move(message)); }
    const std::vector<std::string>& errors() const { return _errors; }

private:
    std::vector<Picture> _pictures;
    std::vector<std::string> _errors;
};

// Each group of pictures registers itself; the recipe is the file that draws the group.
void addInterfacePictures(Registry& registry);
void addStudyPictures(Registry& registry);
void addScenePictures(Registry& registry);
void addGamePictures(Registry& registry);
void addProfilePictures(Registry& registry);
void addAvatarMenuPictures(Registry& registry);
void addExtraPictures(Registry& registry);
void addFlagPictures(Registry& registry, const std::string& flagDir, const std::string& tablePath);
void addChapterPictures(Registry& registry, const std::string& picturesListPath);

} // namespace art
