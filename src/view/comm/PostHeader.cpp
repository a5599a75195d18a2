/*
 * Draws an author's line: picture, flag, name and date, with a menu button at the right end for
 * the author's own posts. The texts are placed from the picture's size, while the width moves only
 * the menu button. The name's place depends on whether the flag is visible, so setAuthor and
 * refreshFlag both finish with placeName.
 */
#include "src/view/comm/PostHeader.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "src/component/AuthorPicture.h"
#include "src/component/NationFlag.h"

namespace app {

namespace {

constexpr float TEXT_GAP = 16.0f; // between the picture and the texts
constexpr float FLAG_GAP = 10.0f;
constexpr float NAME_HEIGHT = 36.0f;
constexpr float DATE_Y = 40.0f;
constexpr float NAME_SIZE = 24.0f;
constexpr float DATE_SIZE = 20.0f;
constexpr float PICTURE_INSET = 6.0f;
constexpr float MENU_SIZE = 54.0f;
// A name of 16 characters fits; the date and menu keep their places.
constexpr float NAME_WIDTH = 300.0f;

} // namespace

PostHeader::PostHeader(engine::UiContext& ui, PictureCache& pictures, float pictureSize, float width)
    : Node("postHeader")
    , _pictureSize(pictureSize) {
    _picture =
        &emplaceChild<AuthorPicture>(ui, pictures, AuthorPicture::Shape::Square, pictureSize, PICTURE_INSET);
    _flag = &emplaceChild<NationFlag>(FLAG_WIDTH, FLAG_HEIGHT);
    // Centred on the name's height, so the flag and the name share one middle line.
    _flag->setPosition(pictureSize + TEXT_GAP, (NAME_HEIGHT - FLAG_HEIGHT) / 2);

    _name = &emplaceChild<engine::Label>(ui, std::string(), "dark-font-style");
    _name->setName("name");
    _name->setTouchable(false);
    _name->format().size = NAME_SIZE;
    _name->format().bold = true;
    _name->setHeight(NAME_HEIGHT);
    _name->setWidth(NAME_WIDTH);
    // The name's box stays 300 by 36; a longer name is drawn smaller instead of running on towards
    // the menu button.
    _name->setShrinkToFit(true);

    _date = &emplaceChild<engine::Label>(ui, std::string(), "gray-font-style");
    _date->setName("date");
    _date->setTouchable(false);
    _date->format().size = DATE_SIZE;
    _date->format().align = engine::HAlign::Left;
    _date->setPosition(pictureSize + TEXT_GAP, DATE_Y);

    _menu = &emplaceChild<engine::Button>(ui);
    _menu->setName("btn_more");
    _menu->setSkins("btn_more");
    _menu->setVisible(false);
    // Both calls need the children made above. A caller that does not know its width yet may pass
    // 0 and call setWidth later, as BoardListItemRenderer does from its layout.
    setWidth(width);
    placeName();
}

void PostHeader::setWidth(float width) {
    // The button's right edge meets the given width: 660 puts it at 606.
    _menu->setPosition(width - MENU_SIZE, 0);
}

void PostHeader::setAuthor(const Author& author) {
    _picture->show(author.uniqId);
    _flag->setCode(author.nation);
    // Learners' names are their own text: shown as typed.
    _name->setText(author.name, engine::Markup::Plain);
    _date->setText(author.date, engine::Markup::Plain);
    _menu->setVisible(author.isOwn);
    placeName();
}

void PostHeader::refreshFlag() {
    _flag->refresh();
    // A refresh can show or hide the flag, so the name is placed again.
    placeName();
}

// Without a flag the name takes its place.
void PostHeader::placeName() {
    // With a picture of 80 the name starts at 96, or further right by the flag's width and a gap
    // of 10 when the flag shows.
    float x = _pictureSize + TEXT_GAP;
    if (_flag->isVisible())
        x += FLAG_WIDTH + FLAG_GAP;
    _name->setPosition(x, 0);
}

} // namespace app
