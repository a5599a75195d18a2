// The client's reply parsers (Replies) on any bytes from the server, and the client handing a
// caller either the record or an error with the spinner released. The first byte is the HTTP
// status.
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/LocalSaveData.h"
#include "src/app/NetSetup.h"
#include "src/app/Services.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/net/Replies.h"

#include <cstdlib>
#include <memory>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// What every client run starts from, as the client's unit tests set it up.
struct Client {
    Client() {
        app::NetSettings::resetForTests();
        app::NetManager::resetForTests();
        app::LocalSaveData::resetForTests();
        app::LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        app::Services::resetForTests();
        app::Services::install({&calendar, &random});
        app::Services::setLoadingSpinner([this](bool show) { spinnerShown = show; });
        app::NetSettings::pointAtServer("http://127.0.0.1:9/");
        app::NetManager::UNIQ_ID = "0123456789abcdef0123456789abcdef";
    }
    ~Client() {
        net.reset();
        app::Services::resetForTests();
        app::LocalSaveData::resetForTests();
        app::NetManager::resetForTests();
        app::NetSettings::resetForTests();
    }

    engine::ManualCalendar calendar{1'766'491'200'000};
    engine::SeededRandom random{11};
    engine::UiTaskQueue queue;
    engine::FakeHttpClient http{queue};
    std::unique_ptr<app::NetManager> net = std::make_unique<app::NetManager>(
        app::makeNetSetup(app::Services::Platform{nullptr, nullptr, &http}));
    bool spinnerShown = true;
};

// Every parser on the same bytes: none may crash, and what one accepts keeps its promises.
void readEveryReply(std::string_view body) {
    if (auto progress = app::Replies::progress(body)) {
        for (std::size_t lesson = 0; lesson < progress->lessons.size(); ++lesson) {
            const auto& scores = progress->lessons[lesson];
            if (!scores)
                continue;
            require(scores->size() == static_cast<std::size_t>(protocol::CHAPTERS_PER_LESSON[lesson]));
            for (int score : *scores)
                require(score >= -1 && score <= 100);
        }
    }
    if (auto game = app::Replies::gameData(body))
        for (int count : game->clearCounts)
            require(count >= 0);
    if (auto rewards = app::Replies::rewardLog(body))
        for (const auto& entry : *rewards)
            require(entry.typeNo >= 1 && entry.typeNo <= protocol::REWARD_KIND_COUNT);
    if (auto items = app::Replies::itemLog(body))
        for (const auto& entry : *items)
            require(entry.sub >= 0);
    if (auto registration = app::Replies::registration(body))
        require(!registration->uniqId.empty());
    if (auto user = app::Replies::user(body); user && *user)
        require(!(*user)->uname.empty());
    (void)app::Replies::otherUsers(body);
    (void)app::Replies::replies(body);
    (void)app::Replies::nameCheck(body);
    (void)app::Replies::portalLogin(body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int status = 100 + data[0] % 500;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    readEveryReply(body);

    // Through the client: a post list when the server answered and the body reads as one, else
    // an error with the spinner freed.
    Client client;
    const bool answered = status < 400;
    const auto expected = app::Replies::posts(body);
    int replies = 0;
    client.net->getBoardList(std::nullopt, 1, 10, [&](engine::Result<std::vector<app::Post>> posts) {
        ++replies;
        require(posts.ok() == (answered && expected.ok()));
        if (posts)
            require(posts->size() == expected->size());
        else
            require(!client.spinnerShown);
    });
    client.http.answerText(client.http.history().back().id, body, status);
    client.queue.drain();
    require(replies == 1);
    return 0;
}
