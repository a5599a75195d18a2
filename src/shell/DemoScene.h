// DemoScene: the display framework's demo (--demo): rich Korean text, wrapping, rotated and
// tinted pictures, a nine-slice panel, a grey button, a capture and a running tween.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/display/Node.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace app {

class DemoScene final : public engine::Node {
public:
    // `dataDir` is the installation folder; when it holds art, a row of its pictures shows too.
    DemoScene(engine::Application& application, const std::string& dataDir);

    [[nodiscard]] bool isLoading() const { return _assets.isLoading(); }
    [[nodiscard]] const engine::AssetStore& assets() const { return _assets; }

private:
    void build(engine::Application& application);
    void showPackage(const std::vector<std::string>& errors);

    engine::AssetStore _assets;
    float _packageRowY = 0.0f;
};

} // namespace app
