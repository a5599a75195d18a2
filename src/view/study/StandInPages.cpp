/*
 * Shows the current chapter as a white page with a scene picture at the top and a scrolling column
 * of its conversation lines below. Everything is built once in the constructor from CacheData's
 * lesson and chapter, so a page does not follow later changes to them. Leaving slides the whole
 * page down, and destroying it stops the sound.
 */
#include "src/view/study/StandInPages.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "src/content/ContentMarkup.h"
#include "src/content/StudyContent.h"
#include "src/utils/SoundManager.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr float SCENE_HEIGHT = 635.0f;
constexpr float MARGIN = 30.0f;
constexpr float LINE_GAP = 14.0f;
constexpr double EXIT_SECONDS = 0.12;

// Without an asset store, the conversation file or a readable lesson in it, the result is empty
// and the page shows no lines.
std::vector<ConversationLine> chapterLines() {
    auto* assets = Services::assets();
    const auto* file = assets ? assets->json("conversation_main") : nullptr;
    if (!file)
        return {};
    auto lines = StudyContent::readConversation(*file, CacheData::currentLesson, "conversation_main");
    return lines ? StudyContent::chapter(*lines, CacheData::currentChapter) : std::vector<ConversationLine>{};
}

} // namespace

StandInConversationPage::StandInConversationPage(engine::UiContext& ui, bool)
    : ConversationPageBase("conversationPage")
    , _ui(ui) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    auto& backdrop = emplaceChild<engine::Quad>(width, height, engine::Color::fromRgb(0xFFFFFF));
    // The backdrop only paints, so it must not take touches.
    backdrop.setTouchable(false);
    // The chapter index starts at 0, so chapter 0 shows "lesson_01_01". Without a picture the
    // white backdrop stays visible.
    if (auto scene = ui.styles.picture("lesson_01_0" + std::to_string(CacheData::currentChapter + 1)))
        emplaceChild<engine::Image>(*scene, "conversationScene");

    auto& list = emplaceChild<engine::ScrollContainer>(ui, width, height - SCENE_HEIGHT);
    list.setName("conversationLines");
    list.setY(SCENE_HEIGHT);
    float y = MARGIN;
    auto format = ui.styles.format("darkFontStyles");
    for (const auto& line : chapterLines()) {
        // Each label gets its own copy, so aligning it to the top leaves the shared style
        // unchanged.
        auto text = std::make_shared<engine::TextFormat>(format ? *format : engine::TextFormat{});
        text->verticalAlign = engine::VAlign::Top;
        auto& label = list.content().emplaceChild<engine::Label>(
            line.spk + ": " + ContentMarkup::convertColors(line.dlg, 0x1E888C, 0x1E888C), text);
        label.setWordWrap(engine::WordWrap::Yes);
        label.setWidth(width - 2 * MARGIN);
        label.setPosition(MARGIN, y);
        // The height is read after wrapping and width are set, because both decide how many lines
        // the text takes. With a first label 30 high, the second starts at 30 + 30 + 14 = 74.
        y += label.textHeight() + LINE_GAP;
    }
    list.setContentSize(engine::Vec2{width, y + MARGIN});
}

StandInConversationPage::~StandInConversationPage() {
    SoundManager::stop();
}

void StandInConversationPage::hide(std::function<void()> onComplete) {
    engine::TweenOptions options;
    options.onComplete = std::move(onComplete);
    // Moves the page's top to the stage's bottom edge; the caller's callback runs when the slide
    // completes.
    engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{EXIT_SECONDS}, std::move(options))
        .to(engine::NodeProperty::Y, static_cast<float>(AppSettings::height));
}

} // namespace app
