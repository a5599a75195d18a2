// What the community's flows share: the app booted on the package, a SQLite record and a stand-in
// server, with the learner registered through the app's own client; a second learner who speaks
// the protocol directly over HTTP (posting, replying, reading what others see); and the taps that
// lead from the main menu to the hub, the boards and the messages.
#pragma once

#include "tests/ui/StudySupport.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {
class BoardListContainer;
class BoardListItemRenderer;
class BoardView;
class ContentDetailContainer;
} // namespace app

namespace engine {
class List;
}

namespace app::testing {

// Another learner's client: the protocol over plain HTTP, beside the app.
class OtherClient {
public:
    explicit OtherClient(AppFixture& fixture)
        : _fixture(fixture) {}

    // Registers through the upload path with a small profile picture; the new server id.
    [[nodiscard]] std::string registerLearner(const std::string& authId, const std::string& name, int nation);
    // The post's number.
    std::int64_t post(const std::string& uniqId, const std::string& category, const std::string& text);
    void reply(const std::string& uniqId, std::int64_t itemNo, const std::string& text);
    [[nodiscard]] nlohmann::json boardList(const std::string& category, int page = 1, int perPage = 15);
    [[nodiscard]] nlohmann::json replies(std::int64_t itemNo);

private:
    [[nodiscard]] nlohmann::json post(const char* path,
                                      const std::vector<std::pair<std::string, std::string>>& fields);

    AppFixture& _fixture;
};

// The study screen's returning learner, registered with the server through the app's client.
struct CommunityFixture : StudyScreenFixture {
    // The main menu, with the learner (하늘) registered, once the first notice has gone.
    void bootToMenu(engine::DeviceProfile profile = engine::defaultDeviceProfile());
    // The replies of the server in flight have arrived: nothing blocks the touches.
    void settle();
    void tapAndWait(const std::string& name, double seconds = 0.6);
    void openHub();
    // From the main menu: the question board (or the free board) with its first page in.
    void openBoard(bool questions = true);
    // On the question board: the chapter chosen in the filter, its first page in.
    void chooseChapter(int lesson, int chapter);
    // Pulls the list beyond its end, as a learner asks for more.
    void pullBeyondEnd(engine::List& list);
    [[nodiscard]] BoardView& board();
    [[nodiscard]] BoardListContainer& boardList();
    [[nodiscard]] ContentDetailContainer& detail();
    // The row showing the post with that text, once it is in view.
    [[nodiscard]] BoardListItemRenderer* rowOf(const std::string& content);
    [[nodiscard]] std::vector<std::string> shownPosts();
    // The one-button notice with that text is up.
    [[nodiscard]] bool isNoticeShowing(const std::string& text);
    void closeNotices();

    std::string learner;
    OtherClient other{*this};
};

} // namespace app::testing
