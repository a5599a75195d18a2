// NetSetup: what the application hands its server client: the platform's HTTP and sign-in
// services, the saved server id and profile picture, the Google ids, and the spinner freed after
// every failed exchange. Root makes its client from this; client tests do too.
#pragma once

#include "src/app/Services.h"
#include "src/net/NetManager.h"

namespace app {

[[nodiscard]] NetManager::Setup makeNetSetup(const Services::Platform& platform);

} // namespace app
