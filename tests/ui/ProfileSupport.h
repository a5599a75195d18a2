// What the profile and status flows share: the community's learner (registered on the stand-in
// server, nation 162) on the package and a SQLite record, the taps from the main menu to the profile
// and on to the status screen, and readers of what they show.
#pragma once

#include "tests/ui/CommunitySupport.h"

#include <string>

namespace app {
class ProfileView;
class StatusView;
} // namespace app

namespace app::testing {

struct ProfileFixture : CommunityFixture {
    void SetUp() override;

    // From the main menu by the profile bar.
    void openProfile();
    // The latest posts (or the failure) have arrived.
    void waitForPosts();
    // From the profile by its status page, once the status screen has built its pages.
    void openStatus();
    [[nodiscard]] ProfileView& profile();
    [[nodiscard]] StatusView& status();
    // The text of the first label of that name, or "<no NAME>".
    [[nodiscard]] std::string textOf(const std::string& name);
    [[nodiscard]] std::string textOf(engine::Node& parent, const std::string& name);
    // Moves the clock to that Unix time and counts the day as the main menu does.
    void visitAt(std::int64_t unixSeconds);
    void grant(int typeNo, const std::string& info = {});
};

} // namespace app::testing
