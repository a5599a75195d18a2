/*
 * Runs one review round from loading to result. The constructor tidies the stored mistakes, takes
 * the due questions and puts up the first; showQuestion builds the practice page that fits each
 * one. The page reports its score to pageReported, which raises the check button. The first tap on
 * it records the answer and opens the answer card, the second goes on to the next question or to
 * finish. _marked tells the two taps apart, _complete and _pageRight hold the page's last report,
 * and _leaving lets the screen complete only once.
 */
#include "src/view/ReviewView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/CheckButton.h"
#include "src/component/PopUpDialog.h"
#include "src/component/PracticeHeader.h"
#include "src/component/PracticeKit.h"
#include "src/component/ProfileBar.h"
#include "src/component/QuestionColumn.h"
#include "src/content/PracticeContent.h"
#include "src/content/StudyContent.h"
#include "src/view/comm/BoardCard.h"
#include "src/view/study/GrammarSheet.h"
#include "src/view/study/PracticePage.h"
#include "src/view/study/PracticeType0.h"
#include "src/view/study/PracticeType1.h"
#include "src/view/study/PracticeType2.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr std::uint32_t PAGE_BACKGROUND = 0xFFFFFF;
// Dark enough to read on the white card.
constexpr std::uint32_t RIGHT_COLOUR = 0x16767A;
constexpr std::uint32_t WRONG_COLOUR = 0xB35600;
constexpr float CARD_PADDING = 24.0f;
constexpr float VERDICT_HEIGHT = 44.0f;
constexpr float LINE_GAP = 10.0f;
constexpr float LINK_GAP = 14.0f;
constexpr float LINK_LABEL_INSET = 14.0f;
constexpr const char* LINK_PICTURE = "btn_grammarLink";

// The lesson's grammar pages of one chapter (both from 1); empty when the file is not there.
std::vector<GrammarEntry> grammarPages(int lesson, int chapter) {
    auto* assets = Services::assets();
    // Lessons and chapters count from 1 here and from 0 in StudyContent: lesson 1, chapter 3 asks
    // for file 0 and chapter index 2.
    const std::string name = StudyContent::grammarFileName(lesson - 1);
    const auto* file = assets ? assets->json(name) : nullptr;
    if (!file)
        return {};
    auto entries = StudyContent::readGrammar(*file, name);
    // A file that is there but cannot be read also gives an empty list, so callers only have to
    // test for emptiness.
    return entries ? StudyContent::chapter(*entries, chapter - 1) : std::vector<GrammarEntry>{};
}

// The right answer as the content holds it now, as rich text.
std::string answerOf(const ReviewQuestion& question) {
    switch (question.kind) {
    case ReviewKind::Choice: {
        // The question is built again from its items, and only the first one built is used; if
        // none can be built, the answer text is empty.
        auto choices = PracticeContent::choiceQuestions(question.items);
        return choices.empty() ? std::string() : ReviewContent::answerOf(choices.front());
    }
    case ReviewKind::Blocks:
        // front() on an empty list is undefined, so a question without items gives an empty answer
        // instead.
        return question.items.empty()
                   ? std::string()
                   : ReviewContent::answerOf(PracticeContent::blockItem(*question.items.front()));
    case ReviewKind::FillIn:
        return question.items.empty()
                   ? std::string()
                   : ReviewContent::answerOf(PracticeContent::fillInItem(*question.items.front()));
    }
    return {};
}

} // namespace

ReviewView::ReviewView(engine::UiContext& ui)
    : Screen(ViewID::REVIEW_VIEW)
    , _ui(ui)
    , _width(static_cast<float>(AppSettings::width))
    , _height(static_cast<float>(AppSettings::height)) {
    // Loaded once and handed to both calls below, so the tidying and the choice of questions judge
    // by the same content.
    const auto content = ReviewManager::loadedContent();
    // Mistakes whose content changed or went are dropped here; a write that fails drops them on
    // the next round, and until then they are only passed over.
    (void)ReviewManager::tidy(content);
    // The list is not changed after this point, so _current and the pointers that question() hands
    // out stay valid as long as the screen lives.
    _questions = ReviewManager::dueQuestions(content);
    emplaceChild<engine::Quad>(_width, _height, engine::Color::fromRgb(PAGE_BACKGROUND), "background");
    // Created before the header and the check button, so every page added to it later still lies
    // beneath them.
    _pageLayer = &emplaceChild<engine::Node>("pageLayer");
    _header = &emplaceChild<PracticeHeader>(ui, _width);
    _header->onBack = [this] {
        leave();
    };
    _header->setPages(static_cast<int>(_questions.size()), 0);
    _check = &emplaceChild<CheckButton>(ui, _width, _height);
    _check->onTriggered = [this] {
        checkTapped();
    };
    if (auto* bar = Services::profileBar())
        bar->hide();
    // The back key has its own path because it may have to close the grammar sheet first; the
    // header's button leaves at once.
    setBackHandler([this] { backPressed(); });

    if (_questions.empty()) {
        // What was due went between the lesson map and here (its content changed).
        if (auto* dialog =
                PopUpDialog::show(ui, Services::SYS_TXT()["REVIEW"], Services::SYS_TXT()["REVIEW_NONE"],
                                  PopUpDialog::ForConfirm::Yes))
            dialog->setConfirmCallback(lifetime().guard([this] { leave(); }));
        // showQuestion indexes the list unchecked, so an empty round must stop here. _page, _card
        // and _optionLayer then stay null.
        return;
    }
    showQuestion(0);
}

const ReviewManager::DueQuestion* ReviewView::question() const {
    // In an empty round _current is 0 and so is the size, which gives null.
    return _current < _questions.size() ? &_questions[_current] : nullptr;
}

bool ReviewView::isGrammarUp() const {
    // _sheet is already set while the sheet loads and still set while it slides down, so the
    // pointer alone does not mean that it is up.
    return _sheet && _sheet->isUp();
}

// Replaces the page, the card and the option layer with those of the question at index, which must
// be below _questions.size().
void ReviewView::showQuestion(std::size_t index) {
    _current = index;
    // Nothing of the last question may carry over: with _marked still true, pageReported would
    // ignore the new page and the first tap would skip the question.
    _complete = false;
    _pageRight = false;
    _marked = false;
    for (engine::Node* old :
         {static_cast<engine::Node*>(_page), static_cast<engine::Node*>(_card), _optionLayer})
        if (old)
            old->removeFromParentLater();
    // The old nodes are only removed later, so the pointers are cleared at once and nothing below
    // can reach a page that is on its way out.
    _page = nullptr;
    _card = nullptr;
    _optionLayer = nullptr;
    // The links are owned by the old card, so these pointers must go together with it.
    _links.clear();
    _check->setLabel(Services::SYS_TXT()["BTN_CONFIRM"]);

    const ReviewManager::DueQuestion& due = _questions[index];
    const float pageHeight = _height - PracticeHeader::HEIGHT;
    std::unique_ptr<PracticePage> page;
    switch (due.question.kind) {
    case ReviewKind::Choice:
        page = std::make_unique<PracticeType0>(_ui, _width, pageHeight);
        break;
    case ReviewKind::Blocks:
        page = std::make_unique<PracticeType1>(_ui, _width, pageHeight);
        break;
    case ReviewKind::FillIn:
        page = std::make_unique<PracticeType2>(_ui, _width, pageHeight);
        break;
    }
    page->setItems(due.question.items);
    page->setY(PracticeHeader::HEIGHT);
    page->addEventListener(PracticePage::COMPLETE_ITEM,
                           [this](engine::Event& event) { pageReported(event); });
    // The layer owns the page from here on; _page only points at it and is cleared when the next
    // question comes.
    _page = &static_cast<PracticePage&>(_pageLayer->addChild(std::move(page)));
    // The option list covers the screen, check button included.
    _optionLayer = &emplaceChild<engine::Node>("optionLayer");
    // Each question gets its own layer, but only the fill-in page puts anything in it.
    if (auto* fillIn = dynamic_cast<PracticeType2*>(_page))
        fillIn->attachOptionLayer(*_optionLayer, _width, _height);

    _header->setSelectedPage(static_cast<int>(index));
    _header->setTitle(_page->title());
}

// Takes the page's latest state. A report without a score means that answers are still missing, so
// the button goes down again. The question counts as right only as a whole: 3 of 3 is right, 2 of
// 3 is wrong, and 0 of 0 is not right either, though the numbers are equal.
void ReviewView::pageReported(const engine::Event& event) {
    if (_marked)
        return;
    const auto* score = event.payloadAs<PageScore>();
    _complete = score != nullptr;
    _pageRight = score && score->questions > 0 && score->right == score->questions;
    _check->slide(_complete);
}

void ReviewView::checkTapped() {
    // A new question starts with the button sent down, so a tap that comes before it is up again
    // does nothing.
    if (!_check->isUp() || _leaving)
        return;
    if (!_marked) {
        if (!_complete)
            return;
        // Set before the storing and the review mode below, so a report that either causes can no
        // longer change the result.
        _marked = true;
        if (_pageRight)
            ++_right;
        // Stored before anything shows: a round left half-way keeps what was answered.
        if (!ReviewManager::recordAnswer(_questions[_current].item.ref, _pageRight))
            PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        _page->setReviewMode();
        showAnswer(_pageRight);
        // With ten questions the last has _current 9, since 9 + 1 reaches the size; the label then
        // offers the end of the round.
        const bool last = _current + 1 >= _questions.size();
        _check->setLabel(Services::SYS_TXT()[last ? "REVIEW_FINISH" : "REVIEW_NEXT"]);
        return;
    }
    if (_current + 1 >= _questions.size()) {
        finish();
        return;
    }
    // The next page has no answers yet; its own report brings the button back up.
    _check->slide(false);
    showQuestion(_current + 1);
}

// Fills the answer card from the top down. Its height is known only once the texts are measured,
// so the face is added first, to lie behind them, and sized last.
void ReviewView::showAnswer(bool right) {
    const TextTable& texts = Services::SYS_TXT();
    const float inner = CARD_WIDTH - 2 * CARD_PADDING;
    // The card's face takes no touch; its links do.
    _card = &emplaceChild<engine::Node>("answerCard");
    auto& face = _card->emplaceChild<BoardCard>(_ui);

    auto& verdict = _card->emplaceChild<engine::Label>(_ui, texts[right ? "REVIEW_RIGHT" : "REVIEW_WRONG"],
                                                       "large-dark-font-style");
    verdict.setName("verdict");
    verdict.format().color = engine::Color::fromRgb(right ? RIGHT_COLOUR : WRONG_COLOUR);
    verdict.setWidth(inner);
    verdict.setHeight(VERDICT_HEIGHT);
    verdict.setPosition(CARD_PADDING, CARD_PADDING);

    auto& heading = _card->emplaceChild<engine::Label>(_ui, texts["REVIEW_ANSWER"], "small-dark-font-style");
    heading.setName("answerHeading");
    heading.setWidth(inner);
    heading.setPosition(CARD_PADDING, CARD_PADDING + VERDICT_HEIGHT);
    float y = heading.y() + heading.textHeight() + LINE_GAP / 2;

    auto& answer =
        _card->emplaceChild<engine::Label>(_ui, answerOf(_questions[_current].question), "dark-font-style");
    answer.setName("answerText");
    answer.format().color = engine::Color::fromRgb(practice::DARK_TEXT);
    answer.setWidth(inner);
    // The width is already set here, because the text height read below depends on where the lines
    // wrap.
    answer.setPosition(CARD_PADDING, y);
    y += answer.textHeight() + LINE_GAP;

    addGrammarLinks(*_card, y + LINK_GAP / 2);
    // The links stand in one row, so the first one's height serves for all of them.
    if (!_links.empty())
        y += LINK_GAP / 2 + _links.front()->size().y;
    // y ends with a LINE_GAP that belongs between lines, so it is taken off the padding. An answer
    // without links has its bottom at y - 10 and gets 24 below it; a row of links ends at y and
    // gets 14.
    const float height = y + CARD_PADDING - LINE_GAP;
    face.setSize(CARD_WIDTH, height);
    // The card's lower edge is fixed above the check button, so a longer answer makes the card
    // grow upwards.
    const float bottom = _height - _check->size().y - CheckButton::BOTTOM_GAP - CARD_GAP;
    _card->setPosition((_width - CARD_WIDTH) / 2, bottom - height);
    // A long question scrolls clear of the card as it did of the check button.
    _page->setContentSize(engine::Vec2{_width, _page->column().length() + CARD_GAP + height});
}

std::vector<int> ReviewView::grammarPagesOf(const ReviewManager::DueQuestion& due) const {
    const ReviewRef& ref = due.question.ref;
    if (ref.lesson < 1 || ref.chapter < 1)
        return {};
    const auto pages = static_cast<int>(grammarPages(ref.lesson, ref.chapter).size());
    std::vector<int> named;
    for (int code : due.question.grammarCodes)
        if (code <= pages)
            named.push_back(code);
    // When no named page is in the chapter, the whole chapter is offered: with 3 pages and 5 as
    // the only code, the result is 1, 2, 3. A chapter without pages gives an empty list.
    if (named.empty())
        for (int page = 1; page <= pages; ++page)
            named.push_back(page);
    return named;
}

void ReviewView::addGrammarLinks(engine::Node& card, float y) {
    const ReviewRef& ref = _questions[_current].question.ref;
    const auto pageNumbers = grammarPagesOf(_questions[_current]);
    if (pageNumbers.empty())
        return;
    const auto pages = grammarPages(ref.lesson, ref.chapter);
    float x = CARD_PADDING;
    for (int number : pageNumbers) {
        const std::string label =
            LanguagePack::fillPlaceholder(Services::SYS_TXT()["REVIEW_GRAMMAR"], pages[number - 1].title);
        auto& link = card.emplaceChild<engine::Button>(_ui, label, "ui-font-style");
        link.setName("grammarLink" + std::to_string(number));
        link.setSkins(LINK_PICTURE);
        link.setPosition(x, y);
        link.onTriggered = [this, number] {
            openGrammar(number);
        };
        // The next link starts 14 after this one: after a first link 200 wide at x 24, it stands
        // at 238.
        x += link.size().x + LINK_GAP;
        _links.push_back(&link);
    }
}

void ReviewView::openGrammar(int page) {
    // One sheet at a time: _sheet stays set until the sheet has closed.
    if (_sheet || _leaving)
        return;
    const ReviewRef& ref = _questions[_current].question.ref;
    auto pages = grammarPages(ref.lesson, ref.chapter);
    if (page < 1 || page > static_cast<int>(pages.size()))
        return;
    // The entry is moved out of this call's own list, so the next opening reads it afresh. The
    // sheet counts lesson, chapter and page from 0.
    _sheet = &emplaceChild<GrammarSheet>(_ui, ref.lesson - 1, ref.chapter - 1, std::move(pages[page - 1]),
                                         page - 1);
    // This is the only place where the pointer is cleared. Without it no link would open again and
    // the back key would no longer leave the screen.
    _sheet->onClosed = [this] {
        _sheet = nullptr;
    };
    _sheet->open();
}

void ReviewView::finish() {
    if (_leaving)
        return;
    _check->slide(false);
    const TextTable& texts = Services::SYS_TXT();
    // The inner call fills in the number of questions and the outer one the number answered right,
    // in that order.
    const std::string result = LanguagePack::fillPlaceholder(
        LanguagePack::fillPlaceholder(texts["REVIEW_RESULT"], std::to_string(_questions.size())),
        std::to_string(_right));
    if (auto* dialog = PopUpDialog::show(_ui, texts["REVIEW"], result, PopUpDialog::ForConfirm::Yes)) {
        dialog->setName("reviewResult");
        dialog->setConfirmCallback(lifetime().guard([this] { leave(); }));
    } else {
        // Without a dialog there is nothing to confirm, and the learner would be left on the
        // finished question.
        leave();
    }
}

void ReviewView::backPressed() {
    // Over the grammar page the key closes it; while it loads or slides, it waits.
    if (!_sheet)
        leave();
    else if (_sheet->isUp())
        _sheet->close();
}

void ReviewView::leave() {
    if (_leaving)
        return;
    // Set before the event goes out, so a second call made while it is handled does not complete
    // the screen again.
    _leaving = true;
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
