/*
 * Drives the real screens by taps and simulated time, and asserts after a tap that the expected
 * screen is on top. The calls depend on one another: openProfile starts from the main menu, and
 * waitForPosts and openStatus need the profile on top. The screens are looked up in the navigator
 * on every call and not kept, so a test may leave a screen and open it again.
 */
#include "tests/ui/ProfileSupport.h"

#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/LearnerHistory.h"
#include "src/view/ProfileView.h"
#include "src/view/StatusView.h"

namespace app::testing {

void ProfileFixture::SetUp() {
    CommunityFixture::SetUp();
    // A fatal failure or skip in the base SetUp returns from that function alone, so it is checked
    // here before the save record is written.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(LocalSaveData::setNationIndex(162));
}

void ProfileFixture::openProfile() {
    tapAndWait("profileBarButton", 0.4);
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

void ProfileFixture::waitForPosts() {
    auto arrived = ui().pumpUntil([this] {
        // The failure text also ends the wait, so a caller that needs posts checks arePostsShown()
        // afterwards. A missing label does not count as an arrival.
        auto* text = dynamic_cast<engine::Label*>(ui().find("messageText"));
        return profile().arePostsShown() || (text && text->plainText() != ProfileView::LOADING_TEXT);
    });
    ASSERT_TRUE(arrived) << arrived.error().message;
}

void ProfileFixture::openStatus() {
    auto& panel = profile().panel();
    // The status page is page 1 of the panel and has to be scrolled into view before it can be
    // tapped.
    panel.scrollToPage(1, 0, engine::Seconds{0});
    ui().advance(0.05);
    tapAndWait("statusPage", 0.4);
    ASSERT_EQ(activeScreen(), ViewID::STATUS_VIEW);
    ui().advance(0.1);
    ASSERT_TRUE(status().isBuilt());
}

ProfileView& ProfileFixture::profile() {
    auto* view = dynamic_cast<ProfileView*>(Root::viewControl()->navigator().activeScreen());
    EXPECT_NE(view, nullptr) << "the profile screen is not on top";
    return *view;
}

StatusView& ProfileFixture::status() {
    auto* view = dynamic_cast<StatusView*>(Root::viewControl()->navigator().activeScreen());
    EXPECT_NE(view, nullptr) << "the status screen is not on top";
    return *view;
}

std::string ProfileFixture::textOf(const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(ui().find(name));
    return label ? label->plainText() : "<no " + name + ">";
}

std::string ProfileFixture::textOf(engine::Node& parent, const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(parent.findByName(name));
    return label ? label->plainText() : "<no " + name + ">";
}

void ProfileFixture::visitAt(std::int64_t unixSeconds) {
    ASSERT_TRUE(history::visit(calendar, unixSeconds));
}

void ProfileFixture::grant(int typeNo, const std::string& info) {
    ASSERT_TRUE(history::grant(typeNo, info));
}

} // namespace app::testing
