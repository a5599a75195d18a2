// LanguagePicker: the drop-down of the interface languages, in AppSettings::SUPPORT_LANGUAGES()
// order, each named in its own language, preselected at the current one. The sign-in panel and
// the settings show it.
#pragma once

#include <string>

namespace engine {
class Node;
class Picker;
struct UiContext;
} // namespace engine

namespace app {

class LanguagePicker {
public:
    LanguagePicker() = delete;

    // Adds the picker, named "languagePicker", to `parent`.
    static engine::Picker& addTo(engine::Node& parent, engine::UiContext& ui, float width, float height);
    // The language code of a row.
    [[nodiscard]] static const std::string& codeOf(int row);
};

} // namespace app
