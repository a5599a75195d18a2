// The profile screen reached from the main menu's profile bar and the learning status behind it, for
// a learner of a week: seven days of attendance, practice and game rewards, the background won at
// stage 3 worn, and two posts on the boards (with their writers' pictures). The profile with its
// posts and with its status page, then the status screen's three pages; on a tablet the profile
// and the week.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/CacheData.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/net/NetManager.h"
#include "src/shell/tour/LearnerHistory.h"
#include "src/shell/tour/Tour.h"

#include <tuple>

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr std::int64_t DAY_SECONDS = 86400;
constexpr const char* OTHER_WRITER = "tour-writer-minji";
constexpr int NATION = 162; // SouthKorea

// Day 0 is the first sign-in, the tour's start; today is day 6. Each day's rewards after its visit.
struct Day {
    std::vector<std::pair<int, std::string>> rewards;
};
const std::vector<Day>& week() {
    static const std::vector<Day> days = {
        {{{1, "1_1"}, {2, "1_1"}}},
        {{{1, "1_2"}, {2, "1_2"}}},
        {{{9, "1"}, {12, ""}}},
        {{}},
        {{{1, "1_4"}, {2, "1_4"}, {3, "1_4"}}},
        {{{10, "1"}}},
        {{{2, "2_3"}, {11, "3"}, {12, ""}}},
    };
    return days;
}

engine::Status liveTheWeek() {
    auto* calendar = dynamic_cast<engine::ManualCalendar*>(&Services::calendar());
    if (!calendar)
        return engine::Error{"profileTour: the tour's calendar is not the manual one"};
    const std::int64_t start = calendar->now();
    for (std::size_t day = 0; day < week().size(); ++day) {
        if (day > 0) {
            if (auto s = history::visit(*calendar, start + DAY_SECONDS * static_cast<std::int64_t>(day)); !s)
                return s;
        }
        for (const auto& [kind, info] : week()[day].rewards) {
            calendar->setNow(calendar->now() + 600);
            if (auto s = history::grant(kind, info); !s)
                return s;
        }
    }
    // The practice those rewards came from.
    for (const auto& [lesson, chapter, score] : {std::tuple{0, 0, 80}, {0, 1, 60}, {0, 3, 100}, {1, 2, 90}}) {
        if (auto s = LocalSaveData::setProgressEntry(lesson, chapter, score); !s)
            return s;
    }
    // The background won at stage 3, and the nation chosen at sign-up.
    CacheData::userNationIndex = NATION;
    if (auto s = LocalSaveData::setNationIndex(NATION); !s)
        return s;
    return history::wearBackground(2);
}

// A head-and-shoulders picture of one of the sample learners, as the picture server would keep it.
std::string samplePicture(engine::testing::UiDriver& ui, const std::string& name) {
    auto region = Services::ui() ? Services::ui()->styles.picture(name) : std::nullopt;
    if (!region)
        return {};
    engine::Image image(*region);
    const float side = region->width();
    auto pixels = ui.app().renderer().capture(image, {0, 0, side, side}, 142, 142);
    if (!pixels)
        return {};
    auto png = engine::PngPictureCodec{}.encodePng(*pixels);
    return png ? std::string(png->begin(), png->end()) : std::string{};
}

std::string boardReply() {
    const std::string self = NetManager::UNIQ_ID.value_or(NetManager::OFFLINE_UNIQ_ID);
    nlohmann::json posts = nlohmann::json::array();
    posts.push_back({{"ITEM_NO", 12},
                     {"RNUM", "1"},
                     {"CONTENT", "오늘 배운 '-다 보니'로 일기를 써 봤어요. 한국어로 쓰다 보니 시간 가는 줄 "
                                 "몰랐어요!"},
                     {"UNAME", LocalSaveData::username().value_or("")},
                     {"UNATION", 162},
                     {"UNIQ_ID", self},
                     {"WRITED_DT", "2026-01-07 09:30:00"},
                     {"REPLY_CNT", 2}});
    posts.push_back({{"ITEM_NO", 11},
                     {"RNUM", "2"},
                     {"CONTENT", "경주에 가 보니 정말 아름답더라고요."},
                     {"UNAME", "민지"},
                     {"UNATION", 31},
                     {"UNIQ_ID", OTHER_WRITER},
                     {"WRITED_DT", "2026-01-06 20:12:00"},
                     {"REPLY_CNT", 0}});
    posts.push_back({{"ITEM_NO", 10},
                     {"RNUM", "3"},
                     {"CONTENT", "세 번째 글은 보이지 않아요."},
                     {"UNAME", "Daniel"},
                     {"UNATION", 186},
                     {"UNIQ_ID", "tour-writer-daniel"},
                     {"WRITED_DT", "2026-01-05 10:00:00"},
                     {"REPLY_CNT", 1}});
    return posts.dump();
}

// The tour runs without a network: the boards and the picture server answer from here.
void answerTheServer(TourContext& tour) {
    auto* fake = dynamic_cast<engine::FakeHttpClient*>(&Services::http());
    if (!fake)
        return;
    const auto own = LocalSaveData::picProfile().value_or(std::vector<std::uint8_t>{});
    for (const auto& sent : fake->pending()) {
        const std::string& url = sent.request.url;
        if (url.ends_with("/getBoardList"))
            fake->answerText(sent.id, boardReply());
        else if (url.ends_with(std::string("/") + OTHER_WRITER + ".png"))
            fake->answerText(sent.id, samplePicture(tour.ui(), "c_Chloe"));
        else if (url.find("/user_pic/") != std::string::npos && !own.empty())
            fake->answerText(sent.id, std::string(own.begin(), own.end()));
    }
}

engine::Status openProfile(TourContext& tour) {
    if (auto s = liveTheWeek(); !s)
        return s;
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = tour.tap("profileBarButton", 0.1); !s)
        return s;
    answerTheServer(tour);
    tour.ui().advance(0.2);
    // The writers' pictures are asked for once the posts have arrived.
    answerTheServer(tour);
    // The flags load when a screen first shows one.
    if (auto loaded = tour.ui().pumpUntil([] { return Services::assets()->isFolderLoaded("flags"); });
        !loaded)
        return loaded;
    tour.ui().advance(1.0);
    return tour.expectScreen(ViewID::PROFILE_VIEW);
}

engine::Status openStatus(TourContext& tour) {
    if (auto s = tour.tap(ViewEvent::SHOW_STATUS_VIEW, 1.0); !s)
        return s;
    return tour.expectScreen(ViewID::STATUS_VIEW);
}

// One swipe of the bottom panel onto its status page.
void swipePanel(TourContext& tour) {
    const float y = tour.ui().find("profilePanel")->localToGlobal({0, 120}).y;
    tour.ui().drag({560, y}, {80, y}, engine::Seconds{0.25});
    tour.ui().advance(0.8);
}

} // namespace

engine::Status profileTour(TourContext& tour) {
    if (auto s = openProfile(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::PROFILE_VIEW); !s)
        return s;
    swipePanel(tour);
    if (auto s = tour.shot("profileView-status"); !s)
        return s;
    if (auto s = openStatus(tour); !s)
        return s;
    if (auto s = tour.shot("statusView-today"); !s)
        return s;
    if (auto s = tour.tap("tabWeek", 1.0); !s)
        return s;
    if (auto s = tour.shot("statusView-week"); !s)
        return s;
    if (auto s = tour.tap("tabTotal", 1.0); !s)
        return s;
    return tour.shot("statusView-total");
}

engine::Status profileOnTabletTour(TourContext& tour) {
    if (auto s = openProfile(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::PROFILE_VIEW); !s)
        return s;
    swipePanel(tour);
    if (auto s = tour.tap("statusPage", 1.0); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::STATUS_VIEW); !s)
        return s;
    if (auto s = tour.tap("tabWeek", 1.0); !s)
        return s;
    return tour.shot("statusView-week");
}

} // namespace app
