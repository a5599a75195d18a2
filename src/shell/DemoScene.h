// DemoScene: what the shell shows until the application lands - rich Korean text, wrapping,
// rotated and tinted pictures, a nine-slice panel, a grey button, a capture and a running tween.
#pragma once

#include "engine/display/Node.h"

#include <memory>

namespace engine {
class Application;
}

namespace app {

[[nodiscard]] std::unique_ptr<engine::Node> makeDemoScene(engine::Application& application);

} // namespace app
