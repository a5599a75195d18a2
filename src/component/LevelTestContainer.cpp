/*
 * Builds a scrolling column of questions from JSON and takes it through three states: answering,
 * finished and result. Each question's onChange leads to answered(), which waits until none is
 * open, then scores, stores the misses, locks the questions and reveals the check button. That
 * button opens a result pop-up whose own buttons lead to retry() or complete(). The members point
 * at child nodes owned by the tree, so build() renews the nodes and the pointers together, which
 * lets retry() run it again.
 */
#include "src/component/LevelTestContainer.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Assert.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/Services.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/PopUpDialog.h"
#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"
#include "src/component/ScoreBar.h"
#include "src/content/PracticeContent.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr float LIST_BOTTOM_MARGIN = 20.0f;
constexpr float CHECK_BOTTOM_MARGIN = 24.0f;
// Room under the last question, so that it can scroll clear of the check button.
constexpr float LIST_END_ROOM = 130.0f;
constexpr float LINK_GAP = 28.0f;
constexpr const char* PANEL_PICTURE = "bg_popup_0";
constexpr const char* CHECK_PICTURE = "btn_expCheck";

engine::UiContext& runningUi() {
    auto* ui = Services::ui();
    ENGINE_ASSERT(ui, "LevelTestContainer() needs the running interface (Root's start)");
    return *ui;
}

const nlohmann::json& loadedTest() {
    // The container keeps the returned reference, so the fallback has to be static rather than
    // local.
    static const nlohmann::json none = nlohmann::json::object();
    auto* assets = Services::assets();
    const nlohmann::json* test = assets ? assets->json(LevelTestContainer::TEST_FILE) : nullptr;
    return test ? *test : none;
}

// A test that is no object, or lacks the key, counts as an empty list, so that kind of question is
// left out.
const nlohmann::json& part(const nlohmann::json& test, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    if (!test.is_object())
        return none;
    auto it = test.find(key);
    return it != test.end() ? *it : none;
}

} // namespace

LevelTestContainer::LevelTestContainer()
    : LevelTestContainer(runningUi(), loadedTest()) {}

// The test is held by reference and read again by retry() and when misses are stored, so it must
// outlive this node.
LevelTestContainer::LevelTestContainer(engine::UiContext& ui, const nlohmann::json& test)
    : Node("levelTest")
    , _ui(ui)
    , _test(test) {
    build();
}

std::string LevelTestContainer::recommendationFor(int score) {
    // Checked from the top down, so each limit belongs to the better group: 80 gets the first
    // text, 79 would get the second.
    if (score >= 80)
        return "학습을 시작하셔도 좋습니다.";
    if (score >= 60)
        return "한국어 중급 학습이 다소 어려울 수 있습니다.";
    return "다솜 한국어 문법 초급 앱으로 학습하실 것을 권장합니다.";
}

void LevelTestContainer::build() {
    // The question lists hold plain pointers to these children and must be emptied in the same go.
    removeAllChildren();
    _judgements.clear();
    _blockQuestions.clear();
    _scoreNum0 = _scoreNum1 = 0;
    _finished = false;
    _height = std::max(0.0f, static_cast<float>(AppSettings::height) - SCREEN_MARGIN);

    if (auto picture = _ui.styles.picture(PANEL_PICTURE)) {
        _background = &emplaceChild<engine::NineSlice>(*picture, engine::Rect{100, 80, 480, 8}, "background");
        _background->setSize(WIDTH, _height);
    }
    auto& title = emplaceChild<engine::Label>(_ui, TITLE);
    title.setName("title");
    title.setWidth(WIDTH);
    title.setHeight(TITLE_HEIGHT);

    // On a screen 960 high the panel is 900 and the list gets 900 - 88 - 20 = 792; a very low
    // screen gives 0, not a negative height.
    const float listHeight = std::max(0.0f, _height - LIST_TOP - LIST_BOTTOM_MARGIN);
    _list = &emplaceChild<engine::ScrollContainer>(_ui, WIDTH, listHeight);
    _list->setName("list");
    _list->setY(LIST_TOP);
    _list->onScroll = [this] {
        showQuestionsInView();
    };

    _column = &_list->content().emplaceChild<QuestionColumn>((WIDTH - practice::ITEM_WIDTH) / 2, 0.0f,
                                                             LIST_END_ROOM);
    _column->onLengthChanged = [this] {
        // Hidden questions leave the measured bounds, so the list is told its length.
        _list->setContentSize(engine::Vec2{WIDTH, _column->length()});
        showQuestionsInView();
    };
    // The number runs on through both kinds, so the first block question follows the last choice
    // question.
    int number = 1;
    for (auto& question : PracticeContent::choiceQuestions(PracticeContent::allItems(part(_test, "t0")),
                                                           PracticeContent::LEVEL_TEST_RUN)) {
        auto& item = _column->add<ChoiceQuestionItem>(_ui, number++, std::move(question), QUESTION_TITLE,
                                                      practice::ITEM_WIDTH);
        item.onChange = [this] {
            answered();
        };
        _judgements.push_back(&item);
    }
    for (const auto* entry : PracticeContent::allItems(part(_test, "t1"))) {
        auto& item = _column->add<BlockQuestionItem>(_ui, number++, PracticeContent::blockItem(*entry),
                                                     practice::ITEM_WIDTH);
        item.onChange = [this] {
            answered();
        };
        // The place in this list equals the entry's place among the items of "t1";
        // keepMissesForReview() relies on it.
        _blockQuestions.push_back(&item);
    }
    _list->setContentSize(engine::Vec2{WIDTH, _column->length()});
    showQuestionsInView();

    auto& check = emplaceChild<engine::Button>(_ui, Services::SYS_TXT()["BTN_CONFIRM"], "");
    check.setName("checkButton");
    check.setSkins(CHECK_PICTURE);
    check.setPosition((WIDTH - check.size().x) / 2, _height - check.size().y - CHECK_BOTTOM_MARGIN);
    check.setAlpha(0.0f);
    check.setVisible(false);
    check.onTriggered = [this] {
        showResult();
    };
    _check = &check;

    // With no questions no onChange would ever come, so the test finishes here with a score of 0.
    // This has to follow the setting of _check, which answered() uses.
    if (_column->size() == 0)
        answered();
}

void LevelTestContainer::showQuestionsInView() {
    // The visible strip in the column's coordinates: scrolled by 300 with a view 792 high, it
    // reaches from 300 to 1092.
    const float top = _list->scrollPosition().y;
    _column->showWithin(top, top + _list->viewSize().y);
}

void LevelTestContainer::answered() {
    // Scoring and storing the misses happen once per run, even if another change is reported
    // later.
    if (_finished)
        return;
    // all_of() is true for an empty list, so a test with just one kind of question can still
    // finish.
    const bool allChosen = std::all_of(_judgements.begin(), _judgements.end(),
                                       [](const ChoiceQuestionItem* q) { return q->hasChoice(); });
    const bool allBlocks = std::all_of(_blockQuestions.begin(), _blockQuestions.end(),
                                       [](const BlockQuestionItem* q) { return q->isComplete(); });
    if (!allChosen || !allBlocks)
        return;
    // With 5 choice and 2 block questions right, score() gives (5 + 2) x 10 = 70, which leads to
    // the middle recommendation.
    _scoreNum0 = static_cast<int>(std::count_if(_judgements.begin(), _judgements.end(),
                                                [](const ChoiceQuestionItem* q) { return q->isRight(); }));
    _scoreNum1 = static_cast<int>(std::count_if(_blockQuestions.begin(), _blockQuestions.end(),
                                                [](const BlockQuestionItem* q) { return q->isRight(); }));
    _finished = true;
    keepMissesForReview();
    // No answer changes after this; the list still scrolls.
    for (auto* question : _column->items())
        question->setLocked(true);
    // The button was built both hidden and transparent: it must be made visible for the fade to be
    // seen.
    _check->setVisible(true);
    engine::tweenNode(_ui.app.animator(), *_check, engine::Seconds{CHECK_FADE_SECONDS})
        .to(engine::NodeProperty::Alpha, 1.0f);
}

// The questions answered wrong, once the answers are final.
void LevelTestContainer::keepMissesForReview() {
    // The misses are gathered into one update and committed together; a test without misses writes
    // nothing.
    LocalSaveData::Update update;
    // Choice questions are stored by the firstItem they carry, not by their number in the column.
    for (const auto* question : _judgements)
        if (!question->isRight())
            ReviewManager::addMissTo(
                update, _test,
                {ReviewRef::TEST_SENTENCES, 0, 0, static_cast<int>(question->question().firstItem)});
    // Block questions are stored by their index in "t1", counted from 0: the third one is 2,
    // whatever number it shows.
    for (std::size_t i = 0; i < _blockQuestions.size(); ++i)
        if (!_blockQuestions[i]->isRight())
            ReviewManager::addMissTo(update, _test, {ReviewRef::TEST_BLOCKS, 0, 0, static_cast<int>(i)});
    if (!update.isEmpty() && !update.commit())
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
}

void LevelTestContainer::showResult() {
    // One result at a time: _resultDialog stays set until the pop-up's onClosed clears it.
    if (_resultDialog || !_ui.popUps)
        return;
    // The title stays; the rest gives way to the result.
    for (engine::Node* part : {static_cast<engine::Node*>(_background), static_cast<engine::Node*>(_list),
                               static_cast<engine::Node*>(_check)})
        if (part)
            part->setVisible(false);

    const int points = score();
    auto dialog = std::make_unique<PopUpDialog>(_ui, RESULT_TITLE, recommendationFor(points));
    dialog->setName("levelTestResult");
    dialog->setBody(std::make_unique<ScoreBar>(_ui, points));
    dialog->setLabelConfirmButton(RETRY_TEXT);
    dialog->setLabelCancelButton(COMPLETE_TEXT);
    dialog->setConfirmCallback(lifetime().guard([this] { retry(); }));
    dialog->setCancelCallback(lifetime().guard([this] { complete(); }));

    auto& link = dialog->emplaceChild<engine::Button>(_ui, STORE_LINK, "");
    link.setName("storeLink");
    // The link hangs 28 units below the dialog, centred. The height is read after the body and the
    // button texts are set, so that it includes the score bar.
    link.setPosition((PopUpDialog::WIDTH - link.size().x) / 2, dialog->contentBounds().height + LINK_GAP);
    // The result is a pop-up of its own and may outlive the test; its buttons then only close it.
    link.onTriggered = lifetime().guard([this] { openStore(); });
    // The pop-up manager takes ownership, and _resultDialog merely points at the dialog.
    _resultDialog = &_ui.popUps->addPopUp(
        std::move(dialog), {.onClosed = lifetime().guard([this] { _resultDialog = nullptr; })});
}

void LevelTestContainer::complete() {
    // A callback replaces the default altogether: closing the test is then its task.
    if (_complete) {
        _complete();
        return;
    }
    // A test placed in the tree by other means is no pop-up and stays where it is. The removal
    // comes last, as this node may not survive it.
    if (_ui.popUps && _ui.popUps->isPopUp(*this))
        _ui.popUps->removePopUp(*this);
}

void LevelTestContainer::retry() {
    if (_retry) {
        _retry();
        return;
    }
    // New nodes replace the locked questions and the parts hidden by showResult(), so nothing has
    // to be unlocked or shown again. Misses already stored stay stored.
    build();
}

void LevelTestContainer::openStore() {
    auto* device = Services::device();
    // A missing device and a link that fails to open end in the same notice.
    if (device && device->openUrl(AppSettings::MARKET_URL()))
        return;
    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
}

} // namespace app
