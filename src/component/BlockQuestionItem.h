// BlockQuestionItem: a word-block question: the dialogue with its block line turned into an
// answer field, and the offered blocks (shuffled, flowing in rows aligned to the right). A tap
// chooses a block, up to the number the answer needs, or takes a chosen one back; the answer
// line holds the chosen blocks' texts in the order they were chosen.
#pragma once

#include "src/component/QuestionItem.h"
#include "src/content/PracticeContent.h"

#include <functional>
#include <vector>

namespace app {

class BlockAnswerLine;
class WordBlockButton;

class BlockQuestionItem final : public QuestionItem {
public:
    static constexpr float BLOCK_GAP = 10.0f;
    static constexpr const char* PICTURE = "grammar_1_3(2)";

    // The offered blocks are put in random order (ShuffleArray::setArray).
    BlockQuestionItem(engine::UiContext& ui, int number, BlockItem item, float width);

    [[nodiscard]] int chosenCount() const { return static_cast<int>(_chosen.size()); }
    // Exactly as many blocks chosen as the answer needs.
    [[nodiscard]] bool isComplete() const { return chosenCount() == _item.exNum; }
    [[nodiscard]] bool isRight() const { return _item.isRight(answerLine()); }
    [[nodiscard]] std::string answerLine() const;
    [[nodiscard]] const BlockItem& item() const { return _item; }
    [[nodiscard]] const std::vector<WordBlockButton*>& blocks() const { return _blocks; }
    void setLocked(bool locked) override;

    // After a block was chosen or taken back (a refused tap changes nothing and says nothing).
    std::function<void()> onChange;

    [[nodiscard]] std::string describe() const override { return "BlockQuestionItem"; }

private:
    void blockChanged(WordBlockButton& block);
    void layoutParts();

    BlockItem _item;
    engine::Node* _picture = nullptr;
    engine::Node* _otherLine = nullptr;
    BlockAnswerLine* _answerLine = nullptr;
    engine::Node* _blockRows = nullptr;
    std::vector<WordBlockButton*> _blocks;
    std::vector<WordBlockButton*> _chosen; // in the order chosen
};

} // namespace app
