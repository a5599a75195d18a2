/*
 * Drives the app and its server for the community tests from two sides. CommunityFixture taps
 * through the real screens and reads back what they show, while OtherClient sends plain HTTP
 * requests to the same server as a second learner. The fixture has to boot to the menu first,
 * since that registers the app's own learner and stores the id the tests post with. Its steps
 * build on each other: the hub opens from the menu, the board from the hub, and the rows, filter
 * and open post are reached only with the board on top.
 */
#include "tests/ui/CommunitySupport.h"

#include "engine/ui/List.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TreeList.h"
#include "protocol/Fields.h"
#include "protocol/Paths.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/net/NetManager.h"
#include "src/utils/UploadPostHelper.h"
#include "src/view/BoardView.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/BoardListItemRenderer.h"
#include "src/view/comm/ContentDetailContainer.h"
#include "tests/server/ServerProcess.h"

namespace app::testing {

namespace {

// A plain square with every channel at 200, four bytes per pixel: 142 x 142 x 4 = 80656 bytes
// before encoding. It only has to be a valid PNG for the registration form.
std::vector<std::uint8_t> smallPicture() {
    engine::Pixels pixels{142, 142, std::vector<std::uint8_t>(142 * 142 * 4, 200)};
    return engine::PngPictureCodec{}.encodePng(pixels).value();
}

} // namespace

// Returns the id the server gave the new learner, or an empty string if there was no answer or no
// id in it.
std::string OtherClient::registerLearner(const std::string& authId, const std::string& name, int nation) {
    namespace field = protocol::field;
    const std::string body =
        UploadPostHelper::getPostData(authId, smallPicture(),
                                      {{field::USER_ID, authId},
                                       {field::UNAME, name},
                                       {field::ULANG, "en"},
                                       {field::UNATION, std::to_string(nation)},
                                       {field::AVT_CODE, "0,1,2,3,1,2,0,0,-1,-1,-1,-1,-1"},
                                       {field::DEVICE_ID, "other-device"},
                                       {field::LOGIN_MODE, "google"}});
    auto client = _fixture.server->client();
    // The boundary in the header must be the one getPostData wrote into the body, or the server
    // cannot split the form into its fields.
    auto result = client->Post(protocol::path::REGISTER_USER, body,
                               "multipart/form-data; boundary=" + UploadPostHelper::getBoundary());
    // ASSERT works only in functions returning void, so the failure is recorded with EXPECT and
    // the function leaves by itself below.
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    if (!result)
        return {};
    return nlohmann::json::parse(result->body).value(field::UNIQ_ID, std::string());
}

// The other requests here, apart from registering, go through this one. It records a failure with
// the path and the server's words, then returns a null value.
nlohmann::json OtherClient::post(const char* path,
                                 const std::vector<std::pair<std::string, std::string>>& fields) {
    httplib::Params params;
    for (const auto& [name, value] : fields)
        params.emplace(name, value);
    auto result = _fixture.server->client()->Post(path, params);
    EXPECT_TRUE(result && result->status == 200) << path << ": " << (result ? result->body : "no answer");
    if (!result || result->status != 200)
        return {};
    return nlohmann::json::parse(result->body);
}

// Returns the number of the new post, which reply and replies take to name it, or 0 if the answer
// carries none.
std::int64_t OtherClient::post(const std::string& uniqId, const std::string& category,
                               const std::string& text) {
    namespace field = protocol::field;
    auto reply = post(protocol::path::ADD_CONTENT,
                      {{field::UNIQ_ID, uniqId}, {field::CATEGORY, category}, {field::CONTENT, text}});
    return reply.value(protocol::key::ITEM_NO, std::int64_t{0});
}

// The answer is not needed, but a refused reply still fails the test inside post.
void OtherClient::reply(const std::string& uniqId, std::int64_t itemNo, const std::string& text) {
    namespace field = protocol::field;
    (void)post(protocol::path::ADD_REPLY,
               {{field::UNIQ_ID, uniqId}, {field::ITEM_NO, std::to_string(itemNo)}, {field::REPLY, text}});
}

// Reads one page straight from the server, so a test can compare what was stored with what the app
// shows.
nlohmann::json OtherClient::boardList(const std::string& category, int page, int perPage) {
    namespace field = protocol::field;
    return post(protocol::path::GET_BOARD_LIST, {{field::CATEGORY, category},
                                                 {field::PAGE_NO, std::to_string(page)},
                                                 {field::PER_PAGE, std::to_string(perPage)}});
}

nlohmann::json OtherClient::replies(std::int64_t itemNo) {
    return post(protocol::path::GET_REPLY_LIST, {{protocol::field::ITEM_NO, std::to_string(itemNo)}});
}

// The order counts: the app must be running before it can be registered, and the id exists only
// after that. A fatal failure in a called function ends just that function, so it is asked for
// after each step.
void CommunityFixture::bootToMenu(engine::DeviceProfile profile) {
    StudyScreenFixture::bootToMenu(profile);
    if (HasFatalFailure())
        return;
    // The first sign-in notice goes by.
    ui().advance(2.5);
    registerAtServer("desktop-haneul");
    if (HasFatalFailure())
        return;
    learner = NetManager::UNIQ_ID.value_or(std::string());
}

// Takes the end of the touch block as the sign that the app has its answer, then gives the screen
// one short step to show it.
void CommunityFixture::settle() {
    auto done = ui().pumpUntil([this] { return !ui().stage().isTouchBlocked(); });
    ASSERT_TRUE(done) << done.error().message;
    ui().advance(0.05);
}

// A name that is not found or cannot be tapped fails with that name in the message, and no time
// passes.
void CommunityFixture::tapAndWait(const std::string& name, double seconds) {
    auto tapped = ui().tap(name);
    ASSERT_TRUE(tapped) << name << ": " << tapped.error().message;
    ui().advance(seconds);
}

void CommunityFixture::openHub() {
    tapAndWait(ViewEvent::SHOW_COMM_VIEW);
    ASSERT_EQ(activeScreen(), ViewID::COMMUNICATION_VIEW);
}

// Needs the main menu on top, and returns with the board's first page loaded.
void CommunityFixture::openBoard(bool questions) {
    openHub();
    tapAndWait(questions ? "btn_boardQuestion" : "btn_boardFree");
    ASSERT_EQ(activeScreen(), ViewID::BOARD_VIEW);
    settle();
}

// Both numbers count from 0. chooseChapter(1, 2) taps location {2} and then {2, 2}, as the first
// level has one entry ahead of the lessons.
void CommunityFixture::chooseChapter(int lesson, int chapter) {
    tapAndWait("btn_boardFilter", 0.4);
    auto& tree = board().tree();
    // The lesson row opens its chapters; the chapter row is then chosen.
    for (const engine::TreeLocation& location :
         {engine::TreeLocation{static_cast<std::size_t>(lesson + 1)},
          engine::TreeLocation{static_cast<std::size_t>(lesson + 1), static_cast<std::size_t>(chapter)}}) {
        // The row is looked up anew on each turn, because a chapter has a row only once its lesson
        // is open. Scrolling to it and a short step make sure it has a renderer to tap.
        auto row = tree.rowOf(location);
        ASSERT_TRUE(row.has_value());
        tree.scrollToIndex(*row);
        ui().advance(0.05);
        auto* renderer = tree.rendererFor(*row);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(ui().tap(*renderer));
        ui().advance(0.1);
    }
    settle();
}

void CommunityFixture::pullBeyondEnd(engine::List& list) {
    // The list is put at its end first, so the whole upward drag goes into the pull past the last
    // row, which asks for the next page. From the middle it would merely scroll.
    list.setScrollPosition(list.maxScrollPosition());
    ui().advance(0.05);
    const engine::Rect area = list.bounds(nullptr);
    const float x = area.x + area.width / 2;
    ui().drag({x, area.bottom() - 60}, {x, area.y + 60}, engine::Seconds{0.3});
    ui().advance(0.1);
}

// The board screen must be on top when this is called, and the same holds for boardList, detail,
// rowOf and shownPosts, which all come through here.
BoardView& CommunityFixture::board() {
    auto* view = dynamic_cast<BoardView*>(Root::viewControl()->navigator().activeScreen());
    EXPECT_NE(view, nullptr) << "the board screen is not on top";
    return *view;
}

BoardListContainer& CommunityFixture::boardList() {
    return board().list();
}

ContentDetailContainer& CommunityFixture::detail() {
    return board().detail();
}

// Finds a row by its whole text; with equal texts the first wins, so tests give their posts
// different ones. It scrolls the list as a side effect, because a row out of sight may have no
// renderer. Returns null if no item matches.
BoardListItemRenderer* CommunityFixture::rowOf(const std::string& content) {
    auto& list = boardList().list();
    for (std::size_t row = 0; row < list.items().size(); ++row) {
        if (list.items()[row].label != content)
            continue;
        list.scrollToIndex(row);
        ui().advance(0.05);
        return dynamic_cast<BoardListItemRenderer*>(list.rendererFor(row));
    }
    return nullptr;
}

// Reads the list's items, not its drawn rows, so posts scrolled out of sight count too, while
// those filtered out by the search do not.
std::vector<std::string> CommunityFixture::shownPosts() {
    std::vector<std::string> shown;
    for (const auto& item : boardList().list().items())
        shown.push_back(item.label);
    return shown;
}

// Both conditions are needed, as the same words could stand on the screen with no notice open.
bool CommunityFixture::isNoticeShowing(const std::string& text) {
    return Services::popUps()->isAnyOpen() && ui().findByText(text) != nullptr;
}

// The time after the removal lets the notices finish closing, so they do not catch the next tap.
void CommunityFixture::closeNotices() {
    Services::popUps()->removeAllPopUps();
    ui().advance(0.6);
}

} // namespace app::testing
