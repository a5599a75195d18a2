// OV_Grammar_M: the entry class. Fits the logical stage to the screen, queues the installation's
// start-up folders, opens the save record, then creates Root and starts it. It owns the asset
// store, which outlives Root.
#pragma once

#include "engine/core/Result.h"
#include "engine/display/Node.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Application;
class AssetStore;
} // namespace engine

namespace app {

class Root;

class OV_Grammar_M final : public engine::Node {
public:
    struct Options {
        // The installation folder ("atlas", "json", "image", "sound", ...).
        std::filesystem::path installFolder;
        // Where "savedData" lives; none when the caller has opened the save record already.
        std::optional<std::filesystem::path> dataFolder;
    };

    // Call first thing, before the window opens: the pictures the start's first frame shows
    // decode on helper threads meanwhile.
    static void prefetchStartPictures();

    // The platform services must be installed in Services beforehand.
    OV_Grammar_M(engine::Application& application, Options options);
    ~OV_Grammar_M() override;

    [[nodiscard]] Root& root() const { return *_root; }
    [[nodiscard]] engine::AssetStore& assets() const { return *_assets; }

    [[nodiscard]] std::string describe() const override { return "OV_Grammar_M"; }

private:
    void sizeStage(engine::Application& application);

    std::unique_ptr<engine::AssetStore> _assets;
    Root* _root = nullptr;
};

} // namespace app
