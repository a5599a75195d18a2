// The client's handling of reply bodies: any bytes from the server reach a JSON caller as the
// parsed value or as null with the spinner released, and reach a text caller unchanged. The
// first byte is the HTTP status.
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

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int status = 100 + data[0] % 500;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const nlohmann::json expected = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);

    Client client;
    int jsonReplies = 0;
    std::optional<std::string> text;
    client.net->getBoardList(std::nullopt, 1, 10, [&](const nlohmann::json& value) {
        ++jsonReplies;
        if (expected.is_discarded() || expected.is_null())
            require(value.is_null() && !client.spinnerShown);
        else
            require(value == expected);
    });
    client.http.answerText(client.http.history().back().id, body, status);
    client.net->getRewardLog([&](const std::string& reply) { text = reply; });
    client.http.answerText(client.http.history().back().id, body, status);
    client.queue.drain();
    require(jsonReplies == 1 && text == body);
    return 0;
}
