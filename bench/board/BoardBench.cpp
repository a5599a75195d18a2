// The question board on the real application and package, headless on the GL path at 1080x2400,
// its pages answered by the HTTP test double with posts of one to seven lines: a frame of the list
// scrolling through 300 loaded posts (rows entering the view are laid out and their texts drawn),
// and a page of 15 arriving (posts read, rows measured and appended; the frame that then draws the
// new rows is printed beside it), each against one full-screen blit measured in the same run.
#include "bench/Figures.h"
#include "bench/FrameTiming.h"
#include "bench/PackageDir.h"
#include "bench/SignedInApp.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/List.h"
#include "protocol/Paths.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/view/BoardView.h"
#include "src/view/comm/BoardListContainer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace {

using namespace engine;

constexpr int POSTS = 300;
constexpr int PER_PAGE = app::BoardListContainer::CONTENT_NUM_PER_PAGE;
constexpr int WARM_UP_FRAMES = 10;
constexpr int FRAMES = 120;
constexpr int RUNS = 5;
// About a flick's speed: the whole list passes in a few seconds.
constexpr float SCROLL_PER_FRAME = 40.0f;

int fail(const std::string& message) {
    std::fprintf(stderr, "board bench: %s\n", message.c_str());
    return 1;
}

// One page as the server sends it; the texts take one to seven lines.
std::string page(int first) {
    static const char* lines[] = {"'처럼'과 '같이'는 어떻게 달라요?", "예문을 하나 더 부탁드려요.",
                                  "저는 이렇게 써 봤는데 맞는지 궁금해요.",
                                  "'-다 보니'를 쓰면 자연스러운가요?"};
    nlohmann::json posts = nlohmann::json::array();
    for (int k = first; k < first + PER_PAGE && k < POSTS; ++k) {
        std::string content;
        for (int line = 0; line <= k % 7; ++line)
            content += std::string(line ? "\n" : "") + lines[(k + line) % 4];
        posts.push_back({{"ITEM_NO", 200000 + k},
                         {"RNUM", std::to_string(k + 1)},
                         {"CONTENT", content},
                         {"UNAME", "Learner" + std::to_string(k % 23)},
                         {"UNATION", 1 + (k * 7) % 195},
                         {"UNIQ_ID", "author" + std::to_string(k % 23)},
                         {"WRITED_DT", "2025-12-30 09:1" + std::to_string(k % 10) + ":00"},
                         {"REPLY_CNT", k % 4}});
    }
    return posts.dump();
}

// Every request but the board's own is refused; the board's is handed back.
std::optional<HttpRequestId> boardRequest(FakeHttpClient& http) {
    std::optional<HttpRequestId> board;
    for (const auto& sent : http.pending()) {
        if (sent.request.url.ends_with(protocol::path::GET_BOARD_LIST))
            board = sent.id;
        else
            (void)http.fail(sent.id);
    }
    return board;
}

} // namespace

int main() {
    const std::string install = bench::packageDir();
    const DeviceProfile profile{"tall", 1080, 2400};

    auto booted = bench::SignedInApp::boot(profile, install);
    if (!booted)
        return fail(booted.error().message);
    auto& ui = (*booted)->ui();
    auto& http = (*booted)->services->http;
    (void)boardRequest(http);
    if (auto s = ui.tap(app::ViewEvent::SHOW_COMM_VIEW); !s)
        return fail(s.error().message);
    ui.advance(1.5);
    if (auto s = ui.tap("btn_boardQuestion"); !s)
        return fail(s.error().message);
    ui.advance(0.6);
    auto* board = dynamic_cast<app::BoardView*>(app::Root::viewControl()->navigator().activeScreen());
    if (!board)
        return fail("the board screen did not open (is the package built in " + install + "?)");
    auto& container = board->list();
    List& list = container.list();
    if (auto flags = ui.pumpUntil([] { return app::Services::assets()->isFolderLoaded("flags"); }); !flags)
        return fail(flags.error().message);

    Application& application = ui.app();
    SDL_Renderer* sdl = application.video().renderer();
    Renderer& renderer = application.renderer();
    RealClock clock;

    // Page after page, each asked for by a pull beyond the end: the answer, read and appended.
    std::vector<double> appends;
    std::vector<double> shownAfter; // the frame that shows the new rows
    const Rect area = list.bounds(nullptr);
    while (static_cast<int>(container.itemCount()) < POSTS) {
        auto request = boardRequest(http);
        if (!request)
            return fail("no page was asked for after " + std::to_string(container.itemCount()) + " posts");
        const std::size_t before = container.itemCount();
        const Seconds start = clock.now();
        (void)http.answerText(*request, page(static_cast<int>(before)));
        ui.advance(1.0 / 60.0);
        const Seconds read = clock.now();
        appends.push_back((read - start).count() * 1000.0);
        (void)renderer.renderStage(application.stage(), application.layout());
        bench::finish(sdl);
        shownAfter.push_back((clock.now() - read).count() * 1000.0);
        if (container.itemCount() == before)
            return fail("a page did not arrive");
        if (static_cast<int>(container.itemCount()) < POSTS) {
            list.setScrollPosition(list.maxScrollPosition());
            ui.drag({area.x + area.width / 2, area.bottom() - 80}, {area.x + area.width / 2, area.y + 80},
                    Seconds{0.3});
        }
    }
    list.setScrollPosition({0, 0});
    ui.advance(0.5);

    auto blitTexture = renderer.makeTexture(bench::noisePicture(profile.width, profile.height), 1.0f);
    if (!blitTexture)
        return fail(blitTexture.error().message);
    float y = 0.0f;
    FrameStats stats;
    auto scrolling = bench::alternate(
        RUNS,
        [&] {
            return bench::millisecondsPerFrame(clock, WARM_UP_FRAMES, FRAMES, [&] {
                y += SCROLL_PER_FRAME;
                if (y > list.maxScrollPosition().y)
                    y = 0.0f;
                list.setScrollPosition({0, y});
                ui.advance(1.0 / 60.0);
                stats = renderer.renderStage(application.stage(), application.layout());
                bench::finish(sdl);
            });
        },
        [&] { return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, 60, sdl, (*blitTexture)->sdl()); });
    auto appended = bench::alternate(
        1, [&] { return bench::median(appends); },
        [&] { return bench::millisecondsPerBlit(clock, WARM_UP_FRAMES, 60, sdl, (*blitTexture)->sdl()); });
    appended.values = appends;

    std::printf("board_renderer: %s\n", application.video().rendererName().c_str());
    std::printf("board_posts: %zu posts, %zu rows made, %d nodes, %d draw calls a frame\n",
                container.itemCount(), list.renderersCreated(), stats.nodes, stats.drawCalls);
    bench::printFigure("board_scroll_frame_300_posts", scrolling, "ms", "full-screen blit", "at most 2 x");
    bench::printFigure("board_append_page_of_15", appended, "ms", "full-screen blit",
                       "well within a 16.7 ms frame");
    std::printf("board_frame_after_append: %.2f ms (median): the frame that draws the new rows\n",
                bench::median(shownAfter));

    return 0;
}
