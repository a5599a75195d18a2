// NationFlag: the flag of a nation code at a given size, taken from the "flags" folder, which is
// loaded only for the screens that show flags. A code without a row (outside 1-195, or none)
// shows nothing, and so does any code before the folder has loaded.
#pragma once

#include "engine/display/Image.h"

#include <functional>

namespace app {

class NationFlag final : public engine::Image {
public:
    static constexpr const char* FOLDER = "flags";

    NationFlag(float width, float height);

    void setCode(int code);
    [[nodiscard]] int code() const { return _code; }
    // Looks the flag up again (the folder has loaded since).
    void refresh();

    // Loads the flags unless they are there, then runs `onLoaded` while `owner` lives (never
    // inside this call).
    static void require(const engine::Node& owner, std::function<void()> onLoaded);
    // Gives the flags' pictures back; the next require loads them again.
    static void release();

    [[nodiscard]] std::string describe() const override { return "NationFlag"; }

private:
    float _width;
    float _height;
    int _code = 0;
};

} // namespace app
