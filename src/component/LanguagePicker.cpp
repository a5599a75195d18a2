/*
 * Fills a picker with fixed language names and ties its row numbers to the positions in the
 * settings' language list.
 */
#include "src/component/LanguagePicker.h"

#include "engine/ui/Picker.h"
#include "src/app/AppSettings.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// The order must match SUPPORT_LANGUAGES(), because codeOf() uses the row chosen here as an index
// there.
constexpr std::array<const char*, 4> NAMES{"English", "한국어", "中文", "español"};

} // namespace

engine::Picker& LanguagePicker::addTo(engine::Node& parent, engine::UiContext& ui, float width,
                                      float height) {
    auto& picker = parent.emplaceChild<engine::Picker>(ui, width, height);
    picker.setName("languagePicker");
    std::vector<engine::ListItem> rows;
    for (const char* name : NAMES)
        rows.push_back({name, {}});
    picker.setItems(std::move(rows));
    const auto& languages = AppSettings::SUPPORT_LANGUAGES();
    const auto current = std::find(languages.begin(), languages.end(), AppSettings::sysLanguage);
    // A current language outside the list gives -1, no row.
    picker.setSelectedIndex(current == languages.end() ? -1 : static_cast<int>(current - languages.begin()));
    return picker;
}

const std::string& LanguagePicker::codeOf(int row) {
    // at() throws for a row out of range, including -1, which becomes a huge index.
    return AppSettings::SUPPORT_LANGUAGES().at(static_cast<std::size_t>(row));
}

} // namespace app
