/*
 * Puts a learner with a chosen look, balances and items into the save record, brings the app up to
 * the main menu and makes the learner known to the server. The save has to be written before the
 * boot, and registration follows it. From there tests move through the screens by taps and read
 * the outcome from the save, the server or the dialog on top. The server readers turn callback
 * replies into plain return values by running the UI until the reply has come.
 */
#include "tests/ui/ItemScreensSupport.h"

#include "engine/platform/CurlHttpClient.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/PopUpDialog.h"
#include "src/net/NetManager.h"

namespace app::testing {

// Built on the first call, so it is ready whenever a Learner takes it as its default avatar.
const std::vector<int>& ItemScreensFixture::PLAIN_AVATAR() {
    static const std::vector<int> code{0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1};
    return code;
}

void ItemScreensFixture::SetUp() {
    AppFixture::SetUp();
    useRealServices();
}

// A failed ASSERT leaves only this helper, and the calling test runs on unless it checks for fatal
// failures itself.
void ItemScreensFixture::start(const Learner& learner, engine::DeviceProfile profile) {
    storeReturningLearner(learner.avatar);
    ASSERT_TRUE(LocalSaveData::Update()
                    .setGold(learner.gold)
                    .setGemStone(learner.gems)
                    .setItemStatus(learner.items)
                    .commit());
    bootToMainMenu(profile);
    if (server) {
        registerAtServer(PROVIDER_ID);
    } else {
        // A scripted client answers nothing by itself: the learner counts as registered.
        NetManager::UNIQ_ID = "learner-1";
        // The id goes into the save record as well as into NetManager, so both name the same
        // learner.
        ASSERT_TRUE(LocalSaveData::setUniqId("learner-1"));
    }
    // The first sign-in notice goes.
    ui().advance(3.0);
    settleNetwork();
}

void ItemScreensFixture::openFromProfile(const char* event, const char* screen) {
    ASSERT_TRUE(ui().tap("profileBarButton"));
    ui().advance(1.0);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    ASSERT_TRUE(ui().tap(event));
    ui().advance(1.0);
    ASSERT_EQ(activeScreen(), screen);
}

void ItemScreensFixture::settleNetwork() {
    // There is no curl client when the scripted one is used, so there is nothing to wait for.
    if (!curl)
        return;
    ASSERT_TRUE(ui().pumpUntil([this] { return curl->pendingCount() == 0; }));
}

// Waits for earlier requests first, so changes already sent are included. An empty list can mean
// no items or a failed reply, and the latter also records a failure.
std::vector<ItemLogEntry> ItemScreensFixture::serverItems() {
    settleNetwork();
    std::vector<ItemLogEntry> items;
    bool done = false;
    Services::net().getUserItemLog([&](engine::Result<std::vector<ItemLogEntry>> reply) {
        EXPECT_TRUE(reply) << reply.error().message;
        if (reply)
            items = *reply;
        done = true;
    });
    EXPECT_TRUE(ui().pumpUntil([&] { return done; }));
    return items;
}

std::string ItemScreensFixture::serverAvatarCode() {
    settleNetwork();
    std::string code;
    bool done = false;
    Services::net().getUser(PROVIDER_ID, [&](engine::Result<std::optional<UserRecord>> reply) {
        // The reply can fail, or succeed without an account, and the message keeps the two apart.
        EXPECT_TRUE(reply && *reply) << (reply ? "no account" : reply.error().message);
        if (reply && *reply)
            code = (*reply)->avtCode;
        done = true;
    });
    EXPECT_TRUE(ui().pumpUntil([&] { return done; }));
    return code;
}

std::vector<ItemRecord> ItemScreensFixture::storedItems() {
    return LocalSaveData::itemStatus().value_or(std::vector<ItemRecord>{});
}

PopUpDialog* ItemScreensFixture::dialog() {
    auto* popUps = Services::popUps();
    // Also null when the pop-up on top is of another kind.
    return popUps ? dynamic_cast<PopUpDialog*>(popUps->topPopUp()) : nullptr;
}

std::string ItemScreensFixture::dialogText() {
    auto* shown = dialog();
    if (!shown)
        return {};
    auto* content = dynamic_cast<engine::Label*>(shown->findByName("content"));
    return content ? content->plainText() : std::string();
}

void ItemScreensFixture::tapDialog(const char* button) {
    auto* shown = dialog();
    ASSERT_NE(shown, nullptr) << "no dialog is open";
    // Searches inside the dialog only, so a button of the same name on the screen below is not
    // hit.
    auto* target = shown->findByName(button);
    ASSERT_NE(target, nullptr) << button;
    ASSERT_TRUE(ui().tap(*target));
    ui().advance(0.6);
}

} // namespace app::testing
