/*
 * Builds the parts of a word-block question and keeps the list of chosen blocks in step with the
 * buttons. A tap first asks mayChoose, and a change of selection then reaches blockChanged. That
 * updates _chosen, passes the joined text to the answer line, places the parts again and calls
 * onChange last, so a listener sees the finished state. The joined text shown in the field is also
 * what isRight judges.
 */
#include "src/component/BlockQuestionItem.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "src/component/BlockAnswerLine.h"
#include "src/component/PracticeKit.h"
#include "src/component/WordBlockButton.h"
#include "src/content/ContentMarkup.h"
#include "src/utils/ShuffleArray.h"
#include "src/utils/TextColours.h"

#include <algorithm>

namespace app {

namespace {

constexpr float LINE_GAP = 12.0f;

std::string headOf(int exNum) {
    return "다음 대화를 완성하세요.  " + ContentMarkup::fontOpenTag(practice::KEY_COLOR) + "(" +
           std::to_string(exNum) + "개 선택)</font>";
}

} // namespace

// The base is initialised before _item, so headOf reads exNum before the item is moved from. Code
// in the body must use _item, not the parameter.
BlockQuestionItem::BlockQuestionItem(engine::UiContext& ui, int number, BlockItem item, float width)
    : QuestionItem(ui, number, headOf(item.exNum), width)
    , _item(std::move(item)) {
    if (_item.hasPicture)
        _picture = practice::addPicture(*this, ui, PICTURE, "picture");

    auto& other = emplaceChild<engine::Label>(ui, std::string(), "dark-font-style");
    other.setName("otherLine");
    other.setText(_item.otherLine, engine::Markup::Plain);
    other.format().color = engine::Color::fromRgb(practice::DARK_TEXT);
    other.format().verticalAlign = engine::VAlign::Top;
    other.setWidth(width);
    other.setWordWrap(engine::WordWrap::Yes);
    _otherLine = &other;
    _answerLine = &emplaceChild<BlockAnswerLine>(ui, _item.prefix, _item.suffix, _item.answer, width);

    _blockRows = &emplaceChild<engine::Node>("blocks");
    for (const std::string& text : ShuffleArray::setArray(_item.blocks)) {
        auto& block = _blockRows->emplaceChild<WordBlockButton>(ui, text);
        block.setName("block" + std::to_string(_blocks.size()));
        // Reads the count at the time of the call, so taking a block back makes room for another
        // one.
        block.mayChoose = [this] {
            return chosenCount() < _item.exNum;
        };
        block.onChange = [this](engine::ToggleButton& toggle, engine::ChangeCause) {
            blockChanged(static_cast<WordBlockButton&>(toggle));
        };
        _blocks.push_back(&block);
    }
    // The rows must be flowed before layoutParts, which reads their height to find where the item
    // ends.
    engine::layoutChildren(*_blockRows, engine::FlowLayout{.width = width,
                                                           .gap = BLOCK_GAP,
                                                           .rowGap = BLOCK_GAP,
                                                           .rowAlign = engine::HAlign::Right});
    layoutParts();
}

std::string BlockQuestionItem::answerLine() const {
    // The texts are joined in the order chosen with nothing added between them, so any space has
    // to come from the blocks themselves.
    std::string line;
    for (const auto* block : _chosen)
        line += block->text();
    return line;
}

void BlockQuestionItem::setLocked(bool locked) {
    for (auto* block : _blocks)
        block->setTouchable(!locked);
}

void BlockQuestionItem::blockChanged(WordBlockButton& block) {
    // Blocks are compared by address, so two blocks with the same text stay separate choices. The
    // two checks below keep a block from being listed twice or erased when it is not there.
    auto at = std::find(_chosen.begin(), _chosen.end(), &block);
    if (block.isSelected() && at == _chosen.end())
        _chosen.push_back(&block);
    else if (!block.isSelected() && at != _chosen.end())
        _chosen.erase(at);
    _answerLine->setAnswer(answerLine());
    // A new answer can change the number of rows in the answer line, which moves whatever lies
    // below it.
    layoutParts();
    if (onChange)
        onChange();
}

void BlockQuestionItem::layoutParts() {
    float y = headBottom();
    if (_picture) {
        _picture->setPosition((itemWidth() - _picture->width()) / 2, y);
        y += _picture->height() + practice::PART_GAP;
    }
    // B's reply follows the line; A's prompt comes before it.
    engine::Node* first = _item.blocksInB ? _otherLine : static_cast<engine::Node*>(_answerLine);
    engine::Node* second = _item.blocksInB ? static_cast<engine::Node*>(_answerLine) : _otherLine;
    for (engine::Node* part : {first, second}) {
        part->setPosition(0, y);
        y += part->height() + LINE_GAP;
    }
    // The loop left LINE_GAP after the second part; this swaps it for the wider-purpose PART_GAP
    // before the blocks.
    y += practice::PART_GAP - LINE_GAP;
    _blockRows->setPosition(0, y);
    y += _blockRows->height();
    finishAt(y);
}

} // namespace app
