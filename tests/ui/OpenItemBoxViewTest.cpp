// The item box as a learner opens it, by taps from the profile screen, on the real package, a
// SQLite save record and a stand-in server that the tests read the item log back from (or, where
// an answer must come late, a scripted HTTP client): the price, new items and duplicates, the
// opening's times, no way out until "확인" has appeared, the server down, one box per visit.
#include "src/view/OpenItemBoxView.h"

#include "engine/display/Image.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/BalanceBars.h"
#include "src/component/PopUpDialog.h"
#include "tests/ui/ItemScreensSupport.h"

namespace app::testing {
namespace {

// A test describes its learner, lets open() bring the item box up from the profile screen, fixes
// the draw with drawNext() where the prize matters, and then taps. The balance, the stored items
// and the server's log are read afterwards to see what the box did.
struct ItemBoxes : ItemScreensFixture {
    void open(const Learner& learner) {
        // A skip or a fatal failure only leaves the function it happens in. It is therefore asked
        // for here, after start(), and again in each test once open() returns.
        if (IsSkipped())
            return;
        start(learner);
        if (HasFatalFailure())
            return;
        openFromProfile(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW, ViewID::OPEN_ITEM_BOX_VIEW);
    }
    // Looked up on each call, so after a second visit it gives the new screen and not the old one.
    static OpenItemBoxView& view() {
        auto* screen = dynamic_cast<OpenItemBoxView*>(Root::viewControl()->navigator().activeScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The box's two draws: the kind, then the candidate, as fractions.
    void drawNext(double kind, double candidate) { random = engine::ScriptedRandom({kind, candidate}); }
    // The stage must change to Opening with the tap itself, before the clock moves. From then on
    // the times in the tests are counted from this call.
    void tapOpen() {
        ASSERT_TRUE(ui().tap(view().boxButton()));
        ASSERT_EQ(view().stage(), OpenItemBoxView::Stage::Opening);
    }
    // Every item of a kind.
    static std::vector<ItemRecord> all(const char* type, int count) {
        // The items are numbered from 0, so a count of 10 gives 0 to 9. The count must cover the
        // whole kind, or a draw could still give a new item.
        std::vector<ItemRecord> items;
        for (int i = 0; i < count; ++i)
            items.push_back({type, i});
        return items;
    }
    // Counting equal entries tells an item logged once from one logged twice, which a plain search
    // would not.
    static int loggedCount(const std::vector<ItemLogEntry>& log, const ItemLogEntry& entry) {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    static std::string barText(engine::Label& label) { return label.plainText(); }
};

TEST_F(ItemBoxes, With199GoldTheBoxStaysShut) {
    Learner learner;
    // One below the price of 200, the largest balance that must still be refused.
    learner.gold = 199;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_FLOAT_EQ(view().boxButton().alpha(), OpenItemBoxView::DISABLED_ALPHA);
    EXPECT_FALSE(ui().tap(view().boxButton())) << "it takes no touches";
    // Three seconds are longer than a whole opening, so one that had started in spite of the
    // refused tap would show in the stage or the gold.
    ui().advance(3.0);
    EXPECT_EQ(view().stage(), OpenItemBoxView::Stage::Ready);
    EXPECT_EQ(LocalSaveData::gold(), 199);
    EXPECT_EQ(barText(view().balanceBars()->goldText()), "199 G");
    ASSERT_TRUE(ui().tap(view().backButton()));
    ui().advance(0.6);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

TEST_F(ItemBoxes, With200GoldANewItemIsRecordedAndPaidOnceTheServerConfirms) {
    Learner learner;
    learner.gold = 200;
    learner.gems = 30;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(barText(view().balanceBars()->goldText()), "200 G");
    EXPECT_EQ(barText(view().balanceBars()->gemText()), "30");
    auto* price = dynamic_cast<engine::Label*>(ui().find("priceLabel"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->plainText(), "200 G");
    drawNext(0.3, 0.0); // face 0
    tapOpen();
    // The draw of 0.3 picks kind 1, the faces, and 0.0 its first candidate. The learner owns no
    // face, so the item is new and costs gold.
    ASSERT_EQ(view().prize(), (ItemBox::Prize{1, 0}));
    EXPECT_FALSE(view().isDuplicate());
    EXPECT_EQ(LocalSaveData::gold(), 200) << "nothing is taken before the server answers";
    // The answer is let in first, and the short step after it gives the screen time to apply it:
    // 200 - 200 leaves 0 gold, while the gems stay at 30.
    settleNetwork();
    ui().advance(0.1);
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::gemStone(), 30);
    EXPECT_EQ(barText(view().balanceBars()->goldText()), "0 G");
    const auto stored = storedItems();
    // The save record and the server must each hold the item exactly once. A count of 2 would mean
    // that one opening was booked twice.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ItemRecord{"decoFace", 0}), 1);
    EXPECT_EQ(loggedCount(serverItems(), {"decoFace", 0}), 1);
    ui().advance(2.5);
    EXPECT_EQ(dialog(), nullptr) << "no notice after a box that gave its item";
}

TEST_F(ItemBoxes, TheShownPictureIsTheDrawnItemsOwn) {
    Learner learner;
    learner.gold = 400;
    learner.items = {{"decoHead", 14}};
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    // With head 14 owned, the head candidates are 0-10, 13, 14, 15-19: the thirteenth is 14.
    drawNext(0.0, 12.5 / 18);
    tapOpen();
    // The picture does not exist at the tap; it comes between 1.15 and 1.25 seconds into the
    // opening.
    ui().advance(1.3);
    // There are 11 + 1 + 1 + 5 = 18 candidates. The fraction 12.5 / 18 times 18 gives 12.5, so
    // index 12, the thirteenth, is taken. The half keeps the draw clear of the border between two
    // candidates.
    ASSERT_EQ(view().prize(), (ItemBox::Prize{0, 14}));
    EXPECT_TRUE(view().isDuplicate()) << "a locked lesson item comes only once owned, as a duplicate";
    ASSERT_NE(view().itemPicture(), nullptr);
    const auto own = Services::ui()->styles.picture("btn_deco/btn_head_14");
    ASSERT_TRUE(own);
    EXPECT_EQ(view().itemPicture()->region().texture, own->texture);
    // Pictures can share one texture, so the part of it that is shown must match too, or another
    // item's picture could pass.
    EXPECT_EQ(view().itemPicture()->region().source, own->source);
}

TEST_F(ItemBoxes, OwningEveryItemOfTheKindPaysGemsAndKeepsTheGold) {
    Learner learner;
    learner.gold = 300;
    learner.gems = 5;
    learner.items = all("decoBack", 10);
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The length of the log before the tap, compared again at the end: a duplicate must not be
    // sent as an item won.
    const std::size_t logged = serverItems().size();
    drawNext(0.99, 0.5); // back 5
    tapOpen();
    EXPECT_TRUE(view().isDuplicate());
    // 5 + 100 gems, and before settleNetwork() is called: a duplicate is paid without waiting for
    // the server. The 300 gold stay, so such an opening costs nothing.
    EXPECT_EQ(LocalSaveData::gemStone(), 105) << "at once";
    EXPECT_EQ(barText(view().balanceBars()->gemText()), "105");
    settleNetwork();
    ui().advance(3.0);
    EXPECT_EQ(LocalSaveData::gold(), 300);
    EXPECT_EQ(storedItems().size(), 11u) << "nothing recorded: the ten and the camera";
    EXPECT_EQ(serverItems().size(), logged);
}

// The opening of a duplicate, from the tap: each piece at its time.
TEST_F(ItemBoxes, TheOpeningKeepsItsTimes) {
    Learner learner;
    learner.gold = 200;
    // With all twenty faces owned, a draw of that kind must be a duplicate, which brings the gems
    // into the opening as well.
    learner.items = all("decoFace", 20);
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto middle =
        engine::Vec2{static_cast<float>(AppSettings::width) / 2, static_cast<float>(AppSettings::height) / 2};
    drawNext(0.3, 0.0);
    tapOpen();
    EXPECT_FLOAT_EQ(view().boxButton().alpha(), 0.0f);
    // The button already carries its new text while it is invisible, so it can fade in later
    // without a change of label.
    EXPECT_EQ(view().boxButton().label(), OpenItemBoxView::CONFIRM_TEXT);
    EXPECT_FALSE(ui().find("price")->isVisible());
    ui().advance(1.15);
    EXPECT_FALSE(view().rays().isVisible());
    EXPECT_EQ(view().itemPicture(), nullptr);
    EXPECT_GT(view().rays().rotation(), 0.0f) << "the rays turn from the tap";
    EXPECT_LE(view().rays().rotation(), OpenItemBoxView::RAYS_TURN_DEGREES);
    ui().advance(0.1); // 1.25 s
    EXPECT_TRUE(view().rays().isVisible());
    ASSERT_NE(view().itemPicture(), nullptr);
    // The reference is used until the end of the test, so the screen must keep this one picture
    // and move it, not make another.
    auto& item = *view().itemPicture();
    EXPECT_GT(item.alpha(), 0.0f);
    EXPECT_LT(item.alpha(), 1.0f);
    ui().advance(0.15); // 1.4 s: risen, not bobbing yet
    EXPECT_FLOAT_EQ(item.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(item.scaleX(), OpenItemBoxView::ITEM_SCALE);
    EXPECT_FLOAT_EQ(item.x(), middle.x);
    // y grows downwards, so rising means a smaller y, and the gems start higher still by
    // GEM_ABOVE_ITEM.
    EXPECT_FLOAT_EQ(item.y(), middle.y - OpenItemBoxView::ITEM_RISE);
    EXPECT_EQ(view().gemPicture(), nullptr);
    ui().advance(0.15); // 1.55 s
    ASSERT_NE(view().gemPicture(), nullptr);
    auto& gem = *view().gemPicture();
    EXPECT_FLOAT_EQ(gem.y(), middle.y - OpenItemBoxView::ITEM_RISE - OpenItemBoxView::GEM_ABOVE_ITEM);
    ui().advance(0.4); // 1.95 s
    EXPECT_FLOAT_EQ(gem.scaleX(), OpenItemBoxView::GEM_SCALE);
    EXPECT_FLOAT_EQ(gem.alpha(), 1.0f);
    EXPECT_GT(item.y(), middle.y - OpenItemBoxView::ITEM_RISE) << "bobbing down";
    EXPECT_FLOAT_EQ(view().boxButton().alpha(), 0.0f);
    ui().advance(0.3); // 2.25 s
    // Halfway through its fade the button is visible, but the stage is still Opening. Only the
    // full alpha at 2.55 seconds goes with the stage Result, which allows the way out.
    EXPECT_NEAR(view().boxButton().alpha(), 0.5f, 0.05f);
    EXPECT_EQ(view().stage(), OpenItemBoxView::Stage::Opening);
    ui().advance(0.3); // 2.55 s
    EXPECT_FLOAT_EQ(view().boxButton().alpha(), 1.0f);
    EXPECT_EQ(view().stage(), OpenItemBoxView::Stage::Result);
    ui().advance(0.3); // 2.85 s: the gems have flown up and faded
    EXPECT_FLOAT_EQ(gem.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(gem.y(), middle.y - OpenItemBoxView::ITEM_RISE - OpenItemBoxView::GEM_ABOVE_ITEM -
                                 OpenItemBoxView::GEM_RISE);
    ui().advance(1.2); // the item bobs 20 units down and back, 1 s each way
    // The item may be anywhere in its bob at this moment, so only the lowest point is checked,
    // with a little slack for float sums.
    EXPECT_LE(item.y(), middle.y - OpenItemBoxView::ITEM_RISE + OpenItemBoxView::BOB_DROP + 0.01f);
}

TEST_F(ItemBoxes, NoWayOutUntilTheConfirmButtonHasAppeared) {
    Learner learner;
    learner.gold = 250;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The times below are counted from this moment and not from the step before, so whatever time
    // a tap itself uses up does not add to them.
    const double tapped = ui().clock().now().count();
    tapOpen();
    // At these times from the tap, the key, the back button and the box button try to leave.
    for (double at : {0.1, 1.3, 2.0, 2.4}) {
        SCOPED_TRACE(at);
        // Advances by what is still missing: with the clock at 0.1 after the tap, the step to 1.3
        // is 1.2 seconds.
        ui().advance(tapped + at - ui().clock().now().count());
        // Whether the three attempts are accepted does not matter and the results of the taps are
        // dropped. What counts is that the screen and its stage are the same afterwards.
        ui().back();
        (void)ui().tap(view().backButton());
        (void)ui().tap(view().boxButton());
        ASSERT_EQ(activeScreen(), ViewID::OPEN_ITEM_BOX_VIEW);
        ASSERT_EQ(view().stage(), OpenItemBoxView::Stage::Opening);
    }
    ui().advance(tapped + 2.55 - ui().clock().now().count());
    ASSERT_EQ(view().stage(), OpenItemBoxView::Stage::Result);
    // The same key that did nothing before must lead out as soon as the stage is Result.
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

TEST_F(ItemBoxes, OneBoxPerVisit) {
    Learner learner;
    learner.gold = 1000;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    tapOpen();
    // Just past the 2.55 seconds at which the button is fully there, so the next tap on it
    // confirms and does not open.
    ui().advance(2.6);
    ASSERT_TRUE(ui().tap(view().boxButton())) << "확인";
    ui().advance(0.6);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    settleNetwork();
    // 1000 - 200: the tap on the button after the opening has closed the screen and not paid for a
    // second box.
    EXPECT_EQ(LocalSaveData::gold(), 800);
    ASSERT_TRUE(ui().tap(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW));
    ui().advance(1.0);
    EXPECT_EQ(view().stage(), OpenItemBoxView::Stage::Ready) << "a new visit, a new box";
    EXPECT_EQ(view().boxButton().label(), OpenItemBoxView::OPEN_TEXT);
    EXPECT_EQ(barText(view().balanceBars()->goldText()), "800 G");
}

TEST_F(ItemBoxes, WithTheServerDownNothingIsWonAndTheLearnerIsTold) {
    Learner learner;
    learner.gold = 500;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Stopped only after open(), so that the start and the way to the item box still have their
    // server.
    stopServer();
    drawNext(0.6, 0.5);
    tapOpen();
    // Still inside the opening, which ends at 2.55 seconds. The notice must wait even if the
    // request has already failed.
    ui().advance(2.4);
    EXPECT_EQ(dialog(), nullptr) << "the opening plays first";
    EXPECT_NE(view().itemPicture(), nullptr) << "the drawn item is shown all the same";
    ui().advance(0.2);
    // The moment at which the request fails is not fixed, so the test waits for the dialog and not
    // for a set time.
    ASSERT_TRUE(ui().pumpUntil([] { return dialog() != nullptr; }));
    const TextTable& texts = Services::SYS_TXT();
    EXPECT_EQ(dialogText(), texts["INFO_CONN"] + "\n" + texts["INFO_BOX_NOT_RECEIVED"]);
    EXPECT_EQ(LocalSaveData::gold(), 500);
    // Only the camera from the first sign-in is there. The drawn item was shown but must not be
    // kept, just as the 500 gold must not be touched.
    EXPECT_EQ(storedItems(), (std::vector<ItemRecord>{{"decoBreast", 0}}));
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(dialog(), nullptr) << "the back key closes the notice first";
    EXPECT_EQ(activeScreen(), ViewID::OPEN_ITEM_BOX_VIEW);
}

// A scripted HTTP client stands for a server that answers late.
struct LateServer : ItemBoxes {
    void SetUp() override {
        // Calls AppFixture directly and passes over the set-up of the fixtures in between. The
        // package and the save record must therefore be asked for here.
        AppFixture::SetUp();
        usePackage();
        useSqliteSaveRecord();
    }
};

TEST_F(LateServer, AnAnswerAfterTheScreenHasClosedIsStillApplied) {
    Learner learner;
    learner.gold = 450;
    open(learner);
    if (IsSkipped() || HasFatalFailure())
        return;
    drawNext(0.0, 0.0); // head 0
    tapOpen();
    ui().advance(2.6);
    ui().back();
    ui().advance(0.6);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    // The screen has closed and the request is still open, so nothing may have been paid yet.
    EXPECT_EQ(LocalSaveData::gold(), 450);
    std::optional<engine::FakeHttpClient::Sent> request;
    // Other requests may be waiting too, so the right one is found by its address. The match is
    // copied, which keeps its id and body usable after the loop.
    for (const auto& sent : http->pending())
        if (sent.request.url.find("/M1/addUserItemLog") != std::string::npos)
            request = sent;
    ASSERT_TRUE(request);
    EXPECT_NE(request->request.body.find("type=decoHead"), std::string::npos);
    http->answerText(request->id, "{}");
    ui().advance(0.1);
    // 450 - 200: the late answer still takes the price and stores the item, although the screen
    // that asked is gone. The work on an answer must therefore not depend on that screen being
    // alive.
    EXPECT_EQ(LocalSaveData::gold(), 250);
    const auto stored = storedItems();
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ItemRecord{"decoHead", 0}), 1);
}

} // namespace
} // namespace app::testing
