// What the decoration and item-box flows share: a learner registered at a stand-in server of the
// test's own, on the real package and a SQLite save record, with the balances, items and look a
// test gives, who reaches the screens from the profile screen by taps; and reading back what the
// server holds for the learner.
#pragma once

#include "src/app/LocalSaveData.h"
#include "src/net/Replies.h"
#include "tests/ui/AppFixture.h"

#include <string>
#include <vector>

namespace app {
class PopUpDialog;
}

namespace app::testing {

struct ItemScreensFixture : AppFixture {
    // The id the sign-in provider gave the learner (the server's user_id).
    static constexpr const char* PROVIDER_ID = "google-items";
    // A man in the brown outfit wearing nothing.
    static const std::vector<int>& PLAIN_AVATAR();

    struct Learner {
        std::vector<int> avatar = PLAIN_AVATAR();
        int gold = 0;
        int gems = 0;
        // Owned items; the first visit of the main menu adds the camera (chest 0).
        std::vector<ItemRecord> items;
    };

    void SetUp() override;
    // Stores the learner, boots to the main menu and registers the learner at the server (without
    // one, on the scripted client, the learner counts as registered).
    void start(const Learner& learner, engine::DeviceProfile profile = engine::defaultDeviceProfile());
    // From the main menu by the profile bar, then the profile screen's button of `event`.
    void openFromProfile(const char* event, const char* screen);
    // Until the client has no request in flight to the stand-in server.
    void settleNetwork();

    [[nodiscard]] std::vector<ItemLogEntry> serverItems();
    [[nodiscard]] std::string serverAvatarCode();
    [[nodiscard]] static std::vector<ItemRecord> storedItems();

    // The dialog on top, or null.
    [[nodiscard]] static PopUpDialog* dialog();
    [[nodiscard]] static std::string dialogText();
    void tapDialog(const char* button);
};

} // namespace app::testing
