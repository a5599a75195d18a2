// PostHeader: the line above a post's or a reply's text: the author's profile picture in its
// frame, the flag of the author's nation, the name, the date, and the menu button that only the
// learner's own texts carry (it has no action).
#pragma once

#include "engine/display/Node.h"

#include <string>

namespace engine {
class Button;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class NationFlag;
class PictureCache;
class AuthorPicture;

class PostHeader final : public engine::Node {
public:
    static constexpr float FLAG_WIDTH = 36.0f;
    static constexpr float FLAG_HEIGHT = 24.0f;

    // `width`: from the picture's left edge to the menu button's right edge.
    PostHeader(engine::UiContext& ui, PictureCache& pictures, float pictureSize, float width);

    struct Author {
        std::string uniqId;
        int nation = 0;
        std::string name;
        std::string date;
        bool isOwn = false;
    };
    // An empty author: texts and picture empty, no flag, no menu.
    void setAuthor(const Author& author);
    void setWidth(float width);
    // The flags' folder has arrived.
    void refreshFlag();

    [[nodiscard]] AuthorPicture& picture() const { return *_picture; }
    [[nodiscard]] NationFlag& flag() const { return *_flag; }
    [[nodiscard]] engine::Label& nameLabel() const { return *_name; }
    [[nodiscard]] engine::Label& dateLabel() const { return *_date; }
    [[nodiscard]] engine::Button& menuButton() const { return *_menu; }
    [[nodiscard]] std::string describe() const override { return "PostHeader"; }

private:
    void placeName();

    float _pictureSize;
    AuthorPicture* _picture = nullptr;
    NationFlag* _flag = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _date = nullptr;
    engine::Button* _menu = nullptr;
};

} // namespace app
