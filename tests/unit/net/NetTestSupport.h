// What every client test starts from: a fresh save record, settings and run state, the root's
// calendar, random source and a spinner hook that records what it was told.
#pragma once

#include "engine/platform/Calendar.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/LocalSaveData.h"
#include "src/app/NetSetup.h"
#include "src/app/Services.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/utils/UploadPostHelper.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace app::testing {

class ClientEnvironment {
public:
    ClientEnvironment() {
        NetSettings::resetForTests();
        NetManager::resetForTests();
        UploadPostHelper::resetForTests();
        LocalSaveData::resetForTests();
        LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        Services::resetForTests();
        Services::install({&calendar, &random});
        Services::setLoadingSpinner([this](bool show) { spinnerCalls.push_back(show); });
    }
    ~ClientEnvironment() {
        Services::resetForTests();
        LocalSaveData::resetForTests();
        NetManager::resetForTests();
        NetSettings::resetForTests();
        UploadPostHelper::resetForTests();
    }

    engine::ManualCalendar calendar{1'766'491'200'000};
    engine::SeededRandom random{11};
    std::vector<bool> spinnerCalls;
};

} // namespace app::testing
