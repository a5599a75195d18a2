// The level test as the sign-in flow opens it, over the real "level_test" file, answered by taps:
// the score bands and their recommendations, the check button that waits for the last missing
// answer (block part first), frozen answers, a new test on "다시하기", nothing left on "완료", and
// the store link.
#include "engine/ui/Button.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/LevelTestContainer.h"
#include "src/component/NumberedOption.h"
#include "src/component/WordBlockButton.h"
#include "tests/ui/AppFixture.h"
#include "tests/ui/PracticeSupport.h"

namespace app::testing {
namespace {

using namespace app::hand;

// The helpers work on the test that current points to, so it must be set before they are used.
// open() does this, and a retry moves it on to the new test.
struct LevelTest : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        writePracticePictures(install.path);
        copyPackageJson(install.path, {"level_test"});
        // Every new test shuffles its blocks anew.
        randomSource = &seeded;
        // Comes last, so that the pictures, the question file and the random source are in place
        // when the app starts.
        bootSignedInOnPlaceholders();
    }

    // Opened as the sign-in flow opens it: "완료" closes every pop-up, "다시하기" a new test.
    LevelTestContainer& open() {
        auto& test = Services::popUps()->emplacePopUp<LevelTestContainer>({});
        test.setCallbackComplete([] { Services::popUps()->removeAllPopUps(); });
        test.setCallbackRetry([this, &test] {
            Services::popUps()->removePopUp(test);
            current = &open();
        });
        // Gives the pop-up time to open before a test taps in it.
        ui().advance(0.6);
        current = &test;
        return test;
    }

    // Collected from the current list on each call, so after a retry the same helper gives the new
    // test's questions.
    std::vector<ChoiceQuestionItem*> judgements() { return nodesOf<ChoiceQuestionItem>(current->list()); }
    std::vector<BlockQuestionItem*> blockQuestions() { return nodesOf<BlockQuestionItem>(current->list()); }

    // Answers the first `right` questions correctly and the others wrongly, stopping after
    // `count`. For example 5 gives five right and two wrong, while 7 with a count of 6 gives six
    // right and leaves the seventh open.
    void answerJudgements(int right, std::size_t count = SIZE_MAX) {
        auto questions = judgements();
        for (std::size_t i = 0; i < std::min(count, questions.size()); ++i) {
            const Answer how = static_cast<int>(i) < right ? Answer::Right : Answer::Wrong;
            ASSERT_TRUE(answer(ui(), current->list(), *questions[i], how)) << questions[i]->name();
        }
    }
    void answerBlocks(int right) {
        auto questions = blockQuestions();
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Answer how = static_cast<int>(i) < right ? Answer::Right : Answer::Wrong;
            ASSERT_TRUE(answer(ui(), current->list(), *questions[i], how)) << questions[i]->name();
        }
    }
    void check() {
        // Longer than the button's 0.2 s fade, so it is fully shown when it is tapped.
        ui().advance(0.3);
        ASSERT_TRUE(current->checkButton().isVisible());
        ASSERT_TRUE(ui().tap(current->checkButton()));
        ui().advance(0.6);
    }

    // "다시하기" is the result's confirm button, "완료" its cancel button.
    engine::Node& resultButton(const char* name) {
        // The button is searched for inside the result, since names such as confirmButton are
        // general enough to occur elsewhere.
        auto* result = ui().find("levelTestResult");
        EXPECT_NE(result, nullptr);
        return *result->findByName(name);
    }

    LevelTestContainer* current = nullptr;
};

TEST_F(LevelTest, TenQuestionsFromTheFileNumberedAcrossBothParts) {
    open();
    ASSERT_EQ(judgements().size(), 7u);
    ASSERT_EQ(blockQuestions().size(), 3u);
    EXPECT_EQ(judgements().front()->name(), "question1");
    // The block part goes on counting after the seven judgements, so its third question is number
    // 10 and not 3.
    EXPECT_EQ(blockQuestions().back()->name(), "question10");
    for (auto* question : judgements()) {
        EXPECT_EQ(question->optionCount(), 2u);
        EXPECT_EQ(question->question().kind, 4);
    }
    EXPECT_NE(ui().findByText("복습 문제"), nullptr);
    EXPECT_NE(ui().findByText(LevelTestContainer::QUESTION_TITLE), nullptr);
    EXPECT_FALSE(current->checkButton().isVisible());
    // Only questions with a part inside the panel are drawn, also while the list scrolls.
    EXPECT_TRUE(judgements().front()->isVisible());
    EXPECT_FALSE(blockQuestions().back()->isVisible());
    // Scrolling to the last question moves the first one out of the panel, so the two swap their
    // visibility.
    ASSERT_TRUE(reveal(ui(), current->list(), *blockQuestions().back()));
    EXPECT_TRUE(blockQuestions().back()->isVisible());
    EXPECT_FALSE(judgements().front()->isVisible());
}

TEST_F(LevelTest, ScoreBandsGiveTheirRecommendations) {
    struct Case {
        int judgementsRight;
        int blocksRight;
        int score;
        std::string recommendation;
    };
    // Each of the ten questions is worth 10 points in either part: 5 judgements and 3 blocks right
    // give 80. The rows show 80 still in the top band, 70 in the middle one and 50 in the lowest.
    const Case cases[] = {
        {7, 3, 100, "학습을 시작하셔도 좋습니다."},
        {5, 3, 80, "학습을 시작하셔도 좋습니다."},
        {4, 3, 70, "한국어 중급 학습이 다소 어려울 수 있습니다."},
        {2, 3, 50, "다솜 한국어 문법 초급 앱으로 학습하실 것을 권장합니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        open();
        answerJudgements(c.judgementsRight);
        answerBlocks(c.blocksRight);
        check();
        EXPECT_EQ(current->score(), c.score);
        EXPECT_NE(ui().findByText(std::to_string(c.score) + " 점"), nullptr);
        EXPECT_NE(ui().findByText(c.recommendation), nullptr);
        EXPECT_NE(ui().findByText("복습 결과"), nullptr);
        EXPECT_FALSE(current->list().isVisible()) << "the result takes the list's place";
        EXPECT_EQ(dynamic_cast<engine::Button&>(resultButton("confirmButton")).label(),
                  LevelTestContainer::RETRY_TEXT);
        EXPECT_EQ(dynamic_cast<engine::Button&>(resultButton("cancelButton")).label(),
                  LevelTestContainer::COMPLETE_TEXT);
        // Finishing closes every pop-up, so the next round opens its test on an empty screen.
        ASSERT_TRUE(ui().tap(resultButton("cancelButton")));
        ui().advance(0.6);
        EXPECT_FALSE(Services::popUps()->isAnyOpen());
    }
}

// Each question answered wrong is kept for review under its part and position, once the last
// answer makes them final.
TEST_F(LevelTest, TheQuestionsAnsweredWrongAreKeptForReview) {
    open();
    answerJudgements(5);
    // Two judgements are already wrong at this point, but the block part is still open, so the
    // record must not exist yet.
    EXPECT_FALSE(LocalSaveData::reviewItems()) << "nothing while an answer may still change";
    answerBlocks(2);
    check();
    std::vector<ReviewRef> refs;
    for (const auto& item : LocalSaveData::reviewItems().value_or(std::vector<ReviewItem>{}))
        refs.push_back(item.ref);
    // Binding the returned vector to a const reference keeps it alive to the end of the test.
    const auto& last = judgements();
    // Judgements 5 and 6 and block question 2 were answered wrong, and they are kept in that
    // order. A judgement is named by the firstItem its question carries, the block question by its
    // position 2.
    EXPECT_EQ(refs, (std::vector<ReviewRef>{
                        {ReviewRef::TEST_SENTENCES, 0, 0, static_cast<int>(last[5]->question().firstItem)},
                        {ReviewRef::TEST_SENTENCES, 0, 0, static_cast<int>(last[6]->question().firstItem)},
                        {ReviewRef::TEST_BLOCKS, 0, 0, 2}}));
}

TEST_F(LevelTest, CheckButtonWaitsForTheLastMissingAnswerThenAnswersFreeze) {
    open();
    // The block part is answered first to show that the button depends on all answers being there,
    // not on the order in which they came.
    answerBlocks(3);
    // Six of the seven judgements, all right, so exactly one answer is missing.
    answerJudgements(7, 6);
    ui().advance(0.3);
    EXPECT_FALSE(current->checkButton().isVisible()) << "one judgement is still open";

    // Taking a block away keeps it hidden; putting it back and answering the last question shows it.
    auto* question = blockQuestions().front();
    // The last block of the right order is taken, so tapping it again puts it back at the end and
    // the answer is right once more.
    auto* chosen = blocksFor(*question, Answer::Right).back();
    ASSERT_TRUE(reveal(ui(), current->list(), *chosen));
    ASSERT_TRUE(ui().tap(*chosen));
    answerJudgements(7);
    ui().advance(0.3);
    // All seven judgements are in now, but the first block question lacks a block, so the button
    // stays hidden.
    EXPECT_FALSE(current->checkButton().isVisible());
    ASSERT_TRUE(reveal(ui(), current->list(), *chosen));
    ASSERT_TRUE(ui().tap(*chosen));
    ui().advance(0.1);
    // Visible as soon as the fade begins, and 0.2 s later at full strength.
    EXPECT_TRUE(current->checkButton().isVisible());
    ui().advance(0.2);
    EXPECT_FLOAT_EQ(current->checkButton().alpha(), 1.0f) << "faded in within 0.2 s";
    EXPECT_EQ(current->score(), 100) << "the block part answered first still counts";

    // Frozen: no option or block takes a tap now.
    auto* first = judgements().front();
    const int before = first->choice();
    // A judgement has two options, 0 and 1, so 1 minus the choice is the other one. It is scrolled
    // into view first, so that a refused tap is due to the freeze and not to its position.
    ASSERT_TRUE(reveal(ui(), current->list(), first->option(1 - before)));
    EXPECT_FALSE(ui().tap(first->option(1 - before)));
    EXPECT_EQ(first->choice(), before);
}

TEST_F(LevelTest, RetryShowsANewTestAndFinishLeavesNoPopUp) {
    open();
    // Reads current when called, not when defined, so the same lambda lists the blocks of the new
    // test after the retry.
    auto orderOf = [this] {
        std::vector<std::string> texts;
        for (auto* question : blockQuestions())
            for (auto* block : question->blocks())
                texts.push_back(block->text());
        return texts;
    };
    const auto firstOrder = orderOf();
    answerJudgements(7);
    answerBlocks(3);
    check();
    auto* oldTest = current;
    ASSERT_TRUE(ui().tap(resultButton("confirmButton")));
    ui().advance(0.6);
    EXPECT_NE(current, oldTest);
    // The old test and its result must both be gone, or the count would be higher.
    EXPECT_EQ(Services::popUps()->numPopUps(), 1u) << "the new test alone, no result left behind";
    EXPECT_EQ(ui().findByText("복습 결과"), nullptr);
    EXPECT_FALSE(current->isFinished());
    // The texts of all block questions are compared as one list, so a change in any one of them is
    // enough.
    EXPECT_NE(orderOf(), firstOrder) << "the blocks are shuffled anew";

    // Everything wrong gives a score of 0, and the store link is taken from that result.
    answerJudgements(0);
    answerBlocks(0);
    check();
    EXPECT_EQ(current->score(), 0);
    ASSERT_TRUE(ui().tap(*ui().find("storeLink")));
    // Exactly one address was opened, so one tap on the link opens the store once.
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.openedUrls[0], AppSettings::MARKET_URL());
    ASSERT_TRUE(ui().tap(resultButton("cancelButton")));
    ui().advance(0.6);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
}

TEST_F(LevelTest, WithoutCallbacksFinishClosesTheTestItself) {
    // Made without open(), so neither callback is set, and current has to be pointed at the test
    // by hand for the helpers.
    auto& test = Services::popUps()->emplacePopUp<LevelTestContainer>({});
    current = &test;
    ui().advance(0.6);
    answerJudgements(7);
    answerBlocks(3);
    check();
    ASSERT_TRUE(ui().tap(resultButton("cancelButton")));
    ui().advance(0.6);
    // With no callback to do it, the finish button alone must have removed both the result and the
    // test.
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
}

} // namespace
} // namespace app::testing
