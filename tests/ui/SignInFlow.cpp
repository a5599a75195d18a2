/*
 * Drives the running application through taps and typing, and reads back what its dialogs and the
 * server hold. startFresh sets up the record, the server and the sign-in service before it boots,
 * and startOver takes them down again so that one test can loop over cases. The step helpers build
 * on tap, which finds a node by name and then lets time pass; waitFor covers replies that arrive
 * in wall time. A failed ASSERT ends just the helper it stands in, so the calling test carries on
 * with its next line.
 */
#include "tests/ui/SignInFlow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/Picker.h"
#include "engine/ui/PopUpManager.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/PopUpDialog.h"
#include "src/utils/NationCode.h"
#include "src/view/IntroView.h"
#include "tests/server/ServerProcess.h"

#include <stdexcept>

namespace app::testing {

void SignInFlow::startFresh(engine::DeviceProfile profile, const std::function<void()>& beforeServer) {
    usePackage();
    if (IsSkipped())
        return;
    useSqliteSaveRecord();
    if (beforeServer)
        beforeServer();
    useStandInServer();
    useDesktopSignIn();
    // Booting comes last, so the application finds its record, server and sign-in service in place
    // when it starts.
    boot(true, profile);
    ui().advance(0.5);
}

int nationCodeOf(const nlohmann::json& value) {
    if (value.is_number_integer())
        return value.get<int>();
    // 36 and "36" both give 36; a text that parseCode cannot read gives 0, as do null and a
    // fraction.
    return value.is_string() ? NationCode::parseCode(value.get<std::string>()).value_or(0) : 0;
}

void SignInFlow::startOver() {
    // The application goes first, while its server and files still exist. The folder is then
    // emptied and made again under the same path, ready for the next record.
    TearDown();
    server.reset();
    std::filesystem::remove_all(saveFolder.path);
    std::filesystem::create_directories(saveFolder.path);
    SetUp();
}

SignInContainer* SignInFlow::shownPanel() {
    auto* view = dynamic_cast<IntroView*>(Root::viewControl()->navigator().activeScreen());
    return view ? view->panel() : nullptr;
}

// An ASSERT needs a function returning void, so this one throws to stop the test before a null
// panel is used.
SignInContainer& SignInFlow::panel() {
    SignInContainer* panel = shownPanel();
    if (!panel)
        throw std::logic_error("the intro shows no sign-in panel");
    return *panel;
}

void SignInFlow::tap(std::string_view name, double settle) {
    auto tapped = ui().tap(name);
    ASSERT_TRUE(tapped) << name << ": " << tapped.error().message;
    ui().advance(settle);
}

void SignInFlow::tapButtonLabelled(std::string_view label, double settle) {
    // Buttons about to be removed are passed over, so a pop-up that is just closing cannot take
    // the tap meant for its successor.
    auto buttons = ui().findAll([&](const engine::Node& node) {
        auto* button = dynamic_cast<const engine::Button*>(&node);
        return button && button->label() == label && !button->isRemovalPending();
    });
    ASSERT_FALSE(buttons.empty()) << "no button labelled " << label;
    auto tapped = ui().tap(*buttons.back());
    ASSERT_TRUE(tapped) << label << ": " << tapped.error().message;
    ui().advance(settle);
}

void SignInFlow::typeInto(std::string_view field, std::string_view text) {
    // The tap gives the field the focus that typing needs. Text already there stays: "가" and then
    // "나" leaves "가나".
    tap(field, 0.1);
    ui().type(text);
    ui().advance(0.1);
}

void SignInFlow::waitFor(const std::function<bool()>& done) {
    auto reached = ui().pumpUntil(done, engine::Seconds{20.0});
    ASSERT_TRUE(reached) << reached.error().message;
    ui().advance(0.1);
}

namespace {

// No dialog, no such child and a child that is not a label all read as an empty text.
std::string labelOf(engine::Node* dialog, std::string_view name) {
    auto* label = dialog ? dynamic_cast<engine::Label*>(dialog->childByName(name)) : nullptr;
    return label ? label->plainText() : std::string();
}

PopUpDialog* topDialog() {
    return Services::popUps() ? dynamic_cast<PopUpDialog*>(Services::popUps()->topPopUp()) : nullptr;
}

} // namespace

std::string SignInFlow::dialogText() {
    return labelOf(topDialog(), "content");
}

std::string SignInFlow::dialogTitle() {
    return labelOf(topDialog(), "title");
}

void SignInFlow::expectNotice(std::string_view key) {
    const TextTable& texts = Services::SYS_TXT();
    // This check comes before the next line on purpose: with no dialog the text is empty, and the
    // ASSERT returns before topDialog() is dereferenced.
    ASSERT_EQ(dialogText(), texts[key]) << "expected the notice " << key;
    ASSERT_EQ(topDialog()->cancelButton(), nullptr) << "a notice has its confirm button alone";
    tap("confirmButton");
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
}

void SignInFlow::chooseOffline() {
    tap("offlineButton");
    ASSERT_EQ(dialogText(), Services::SYS_TXT()["INFO_OFFLINE"]);
    tap("confirmButton");
}

void SignInFlow::signInWith(std::string_view button, std::string_view name) {
    tap(button);
    ASSERT_NE(ui().find("promptName"), nullptr) << "no name pop-up";
    typeInto("promptName", name);
    tap("confirmButton", 0.1);
    // Until the panel has the look-up's answer: another step, a notice, or the panel gone.
    waitFor([this] {
        // An idle panel is not enough on the method step, since it is also idle before the look-up
        // starts; there a pop-up must be open too. A missing panel counts as done, because a known
        // account goes on to the main menu.
        SignInContainer* shown = shownPanel();
        return !shown || (!shown->isWaiting() && (shown->currentMode() != SignInContainer::Mode::Method ||
                                                  Services::popUps()->isAnyOpen()));
    });
}

void SignInFlow::makeAvatar() {
    tap("avatarButton");
    ASSERT_EQ(activeScreen(), ViewID::CUSTOMIZE_AVT_VIEW);
    // Closing the screen unchanged is enough for the profile step to accept the avatar.
    tap("closeButton");
    ASSERT_EQ(activeScreen(), ViewID::INTRO_VIEW);
    ASSERT_EQ(mode(), SignInContainer::Mode::Profile);
}

void SignInFlow::pickRow(std::string_view pickerName, std::size_t index) {
    tap(pickerName);
    auto* picker = dynamic_cast<engine::Picker*>(ui().find(pickerName));
    ASSERT_NE(picker, nullptr) << pickerName;
    engine::List* list = picker->openList();
    ASSERT_NE(list, nullptr) << pickerName << " did not open";
    // The row is scrolled into view and given a moment before its renderer is asked for, so that
    // the tap has something on the stage to hit.
    list->scrollToIndex(index);
    ui().advance(0.1);
    auto* renderer = list->rendererFor(index);
    ASSERT_NE(renderer, nullptr);
    auto tapped = ui().tap(*renderer);
    ASSERT_TRUE(tapped) << tapped.error().message;
    ui().advance(0.6);
}

void SignInFlow::fillProfile(std::string_view name, int code) {
    makeAvatar();
    typeInto("nameInput", name);
    pickNation(code);
}

nlohmann::json SignInFlow::serverUser(const std::string& signInId) {
    auto client = server->client();
    auto reply = client->Post("/M1/getUser", httplib::Params{{"user_id", signInId}});
    EXPECT_TRUE(reply && reply->status == 200);
    // With exceptions switched off, a body that is not JSON gives a discarded value instead of a
    // throw.
    return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
}

nlohmann::json SignInFlow::serverAsk(const std::string& path, const std::string& uniqId) {
    auto client = server->client();
    auto reply = client->Post(path, httplib::Params{{"uniq_id", uniqId}});
    EXPECT_TRUE(reply && reply->status == 200) << path;
    return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
}

} // namespace app::testing
