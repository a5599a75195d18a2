// The community as a learner walks it from the main menu: the hub with its sample learners, the
// question board full of posts, its chapter filter, the write panel, an open post with its
// replies and a reply being written; the question board again on a tablet.
#include "engine/testing/UiDriver.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/BoardSamples.h"
#include "src/shell/tour/Tour.h"
#include "src/view/BoardView.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/BoardListItemRenderer.h"

namespace app {

namespace {

// The hub's figures come 0.3 s late and bounce for 0.8 s more.
constexpr double HUB_SETTLE_SECONDS = 1.5;

BoardView* boardView() {
    return dynamic_cast<BoardView*>(Root::viewControl()->navigator().activeScreen());
}

enum class HubShot { No, Yes };

engine::Status openQuestionBoard(TourContext& tour, HubShot hubShot) {
    if (auto s = writeBoardSamples(tour); !s)
        return s;
    if (auto s = tour.tap(ViewEvent::SHOW_COMM_VIEW, HUB_SETTLE_SECONDS); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::COMMUNICATION_VIEW); !s)
        return s;
    if (hubShot == HubShot::Yes) {
        waitForPictures(tour);
        if (auto s = tour.shot(ViewID::COMMUNICATION_VIEW); !s)
            return s;
    }
    if (auto s = tour.tap("btn_boardQuestion"); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::BOARD_VIEW); !s)
        return s;
    if (auto s = waitForServer(tour); !s)
        return s;
    waitForPictures(tour);
    return {};
}

// The first post in view that has replies.
engine::Node* postWithReplies(TourContext& tour) {
    auto& list = boardView()->list().list();
    for (std::size_t row = 0; row < list.items().size(); ++row) {
        auto* renderer = dynamic_cast<BoardListItemRenderer*>(list.rendererFor(row));
        if (renderer && renderer->post() && renderer->post()->reply_cnt > 0)
            return renderer;
    }
    return nullptr;
}

engine::Status filterAndWrite(TourContext& tour) {
    auto& ui = tour.ui();
    if (auto s = tour.tap("btn_boardFilter", 0.4); !s)
        return s;
    // The row holding the text takes the touch, not the text itself.
    engine::Node* row = ui.findByText("Lesson 1");
    while (row && !dynamic_cast<engine::ListItemRenderer*>(row))
        row = row->parent();
    if (!row || !ui.tap(*row))
        return engine::Error{"the filter has no row \"Lesson 1\""};
    ui.advance(0.3);
    if (auto s = tour.shot("boardView-filter"); !s)
        return s;
    tour.back(0.4);

    if (auto s = tour.tap("btn_writePost", 0.2); !s)
        return s;
    if (auto s = tour.tap("writeField", 0.2); !s)
        return s;
    ui.type("'-곤 하다'는 과거의 습관에만 써요?\n'주말마다 등산을 하곤 해요'처럼 지금의 습관에도 "
            "쓸 수 있는지 궁금해요.");
    ui.advance(0.3);
    if (auto s = tour.shot("boardView-write"); !s)
        return s;
    tour.back(0.2);
    return waitForServer(tour);
}

engine::Status openPost(TourContext& tour) {
    auto& ui = tour.ui();
    auto* post = postWithReplies(tour);
    if (!post)
        return engine::Error{"no post with replies in view"};
    if (auto tapped = ui.tap(*post); !tapped)
        return tapped;
    ui.advance(0.2);
    (void)ui.pumpUntil([] { return boardView() && boardView()->list().isShowContentPost(); });
    (void)ui.pumpUntil(
        [&ui] {
            return ui.findAll([](const engine::Node& n) {
                         return n.name() == "replyItem" && n.isVisible();
                     }).size() > 0;
        },
        engine::Seconds{5.0});
    waitForPictures(tour);
    if (auto s = tour.tap("replyField", 0.2); !s)
        return s;
    ui.type("저도 같은 게 궁금했어요. '처럼'은 '같이'보다 조금 더 글에서 많이 쓰는 말인 것 같아요. 예문을 "
            "더 찾아볼게요!");
    ui.advance(0.3);
    return tour.shot("boardView-detail");
}

} // namespace

engine::Status communityTour(TourContext& tour) {
    if (auto s = openQuestionBoard(tour, HubShot::Yes); !s)
        return s;
    if (auto s = tour.shot("boardView-question"); !s)
        return s;
    if (auto s = filterAndWrite(tour); !s)
        return s;
    waitForPictures(tour);
    return openPost(tour);
}

engine::Status communityOnTabletTour(TourContext& tour) {
    if (auto s = openQuestionBoard(tour, HubShot::No); !s)
        return s;
    return tour.shot("boardView-question");
}

} // namespace app
