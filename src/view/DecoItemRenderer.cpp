/*
 * Draws one item toggle whose look follows from two inputs, the stored status and the toggle's own
 * selection. The constructor adds both marks to the face and then sets the skins; later status
 * changes go through setStatus(), which refreshes, and layoutFace() works out opacity, mark
 * visibility and positions afresh each time. A mark whose picture the store lacks stays null and
 * is skipped.
 */
#include "src/view/DecoItemRenderer.h"

#include "engine/display/Image.h"
#include "src/app/ItemManager.h"

namespace app {

DecoItemRenderer::DecoItemRenderer(engine::UiContext& ui, const std::string& type, int item, int status)
    : ToggleButton(ui)
    , _item(item)
    , _status(status) {
    setName("item" + std::to_string(item));
    _lock = addMark("btn_lock", "lock");
    _check = addMark("btn_check", "check");
    setSkins(ItemManager::itemPicture(type, item));
}

engine::Image* DecoItemRenderer::addMark(const char* picture, const char* name) {
    auto region = _ui.styles.picture(picture);
    if (!region)
        return nullptr;
    auto& mark = _face->emplaceChild<engine::Image>(*region, name);
    mark.setTouchable(false);
    return &mark;
}

void DecoItemRenderer::setStatus(int status) {
    if (status == _status)
        return;
    _status = status;
    refresh();
}

bool DecoItemRenderer::isLocked() const {
    return _status == ItemManager::LOCKED;
}

bool DecoItemRenderer::isOwned() const {
    return _status == ItemManager::OWNED || _status == ItemManager::WORN;
}

bool DecoItemRenderer::isForSale() const {
    return _status == ItemManager::FOR_SALE;
}

void DecoItemRenderer::layoutFace() {
    ToggleButton::layoutFace();
    // refresh() runs while the base class builds, before the marks exist.
    _skin->setAlpha(isOwned() ? 1.0f : DIMMED_ALPHA);
    const engine::Vec2 size = this->size();
    if (_lock) {
        _lock->setVisible(isLocked());
        _lock->setPosition((size.x - _lock->size().x) / 2, (size.y - _lock->size().y) / 2);
    }
    if (_check) {
        // Over the top right corner, drawn above the lock.
        _check->setVisible(isSelected());
        // A check 50 wide and 40 high on an item 100 wide lands at (60, -8), so a fifth of it
        // sticks out on the right and at the top.
        _check->setPosition(size.x - _check->size().x * 0.8f, -_check->size().y * 0.2f);
    }
}

} // namespace app
