// The stage scenery behind the avatar and the item pictures: names, sky colours and places.
#include "src/component/BackgroundScene.h"

#include "engine/display/Image.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"

#include <gtest/gtest.h>

using app::BackgroundScene;

namespace {

constexpr float WIDTH = 640;
// With this height the first picture starts at (1138 - 480) / 2 = 329.
constexpr float HEIGHT = 1138;

// Scenery pictures 320 x 200 logical (640 x 400 drawn), except those in `missing`.
engine::PictureSource scenery(std::vector<std::string> missing = {}) {
    // `missing` is captured by copy because the returned source outlives the parameter.
    return [missing](std::string_view name) -> std::optional<engine::TextureRegion> {
        if (std::find(missing.begin(), missing.end(), name) != missing.end())
            return std::nullopt;
        // The texture wraps no SDL texture, only its size and scale, so these tests need no window
        // or renderer.
        return engine::TextureRegion::whole(
            std::make_shared<engine::Texture>(engine::SdlTexturePtr(), 640, 400, 2.0f));
    };
}

TEST(BackgroundScene, SkyThenTheStagesThreePicturesAtTheirPlaces) {
    BackgroundScene scene(scenery(), WIDTH, HEIGHT);
    scene.setBackground(2);
    ASSERT_EQ(scene.numChildren(), 4u);
    auto& sky = dynamic_cast<engine::Quad&>(scene.childAt(0));
    EXPECT_EQ(sky.color(), engine::Color::fromRgb(app::AppSettings::BG_SKY_COLOR()[2]));
    EXPECT_EQ(sky.bounds(&scene), (engine::Rect{0, 0, WIDTH, HEIGHT}));
    // Backgrounds count from 0 and their folders from 1, so number 2 reads from "bg_3".
    const auto names = BackgroundScene::pictureNames(2);
    EXPECT_EQ(names, (std::array<std::string, 3>{"bg_3/area_stage0", "bg_3/gm_bg0", "bg_3/gm_bg1"}));
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Child 0 is the sky, so picture i is child i + 1. The three tops are 329, 609 and 889,
        // and scale 2 stretches 320 to the full 640.
        const engine::Node& picture = scene.childAt(i + 1);
        EXPECT_EQ(picture.name(), names[i]);
        EXPECT_FLOAT_EQ(picture.scaleX(), 2.0f);
        EXPECT_FLOAT_EQ(picture.y(), (HEIGHT - 480) / 2 + 280.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(picture.bounds(&scene).width, WIDTH) << "the art spans the stage";
        EXPECT_FLOAT_EQ(picture.x(), 0.0f);
    }
}

// Background 9 loses its middle picture. The last one moves up to child 2 but stays at 329 + 560 =
// 889, so a picture's place follows its position in the name list and not the number of children.
TEST(BackgroundScene, NoneClearsAndAMissingPictureLeavesTheRest) {
    BackgroundScene scene(scenery({"bg_10/gm_bg0"}), WIDTH, HEIGHT);
    scene.setBackground(9);
    EXPECT_EQ(scene.numChildren(), 3u) << "sky, area_stage0 and gm_bg1";
    EXPECT_EQ(scene.childAt(2).name(), "bg_10/gm_bg1");
    EXPECT_FLOAT_EQ(scene.childAt(2).y(), (HEIGHT - 480) / 2 + 560);
    // Values on both sides of the range 0 to 9. Background 9 is set again each time so that there
    // is something to clear.
    for (int none : {-1, 10, 99}) {
        SCOPED_TRACE(none);
        scene.setBackground(9);
        scene.setBackground(none);
        EXPECT_EQ(scene.background(), -1);
        EXPECT_EQ(scene.numChildren(), 0u);
    }
}

TEST(ItemPicture, EveryKindHasItsPrefix) {
    struct Case {
        const char* type;
        int sub;
        const char* want;
    };
    // The number is appended without padding, and a type outside the decorations, here "gold",
    // gives an empty name.
    for (const Case& c :
         {Case{"decoHead", 14, "btn_deco/btn_head_14"}, Case{"decoFace", 0, "btn_deco/btn_face_0"},
          Case{"decoBreast", 5, "btn_deco/btn_breast_5"}, Case{"decoBack", 9, "btn_deco/btn_back_9"},
          Case{"decoBg", 2, "btn_deco/btn_bg_2"}, Case{"gold", 1, ""}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(app::ItemManager::itemPicture(c.type, c.sub), c.want);
    }
}

} // namespace
