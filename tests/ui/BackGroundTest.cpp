// The scenery behind the screens and the embedded pictures.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/platform/Random.h"
#include "src/Root.h"
#include "src/app/Services.h"
#include "src/component/BackGroundManager.h"
#include "src/component/EmbedAssets.h"
#include "tests/ui/AppFixture.h"

#include <set>

namespace app::testing {
namespace {

// Boots the application and adds a manager built by the test, so that the test scripts the numbers
// from which it draws its themes.
struct BackGround : AppFixture {
    // Draws 0.1 (theme 0) for the constructor unless a test scripts otherwise.
    engine::ScriptedRandom themes{{0.1}};
    BackGroundManager* bg = nullptr;

    // The order matters: the base writes the pictures, boot() loads them, and make() builds a
    // manager that looks its regions up among the loaded assets.
    void SetUp() override {
        AppFixture::SetUp();
        boot();
        make({0.1});
    }

    void make(std::vector<double> draws) {
        if (bg)
            bg->removeFromParentLater();
        // The script goes into a member, not a local variable, because changeBG() draws from it
        // long after make() has returned.
        themes = engine::ScriptedRandom(std::move(draws));
        auto& application = *Services::application();
        auto* assets = Services::assets();
        bg = &Root::instance()->emplaceChild<BackGroundManager>(
            application.animator(), [assets](std::string_view name) { return assets->region(name); }, themes,
            640.0f, 1138.0f);
    }

    // Where each landscape picture stands, front to back, and the cloud.
    [[nodiscard]] std::vector<float> ys() const {
        return {bg->landscape(1)->y(), bg->landscape(2)->y(), bg->landscape(3)->y(), bg->cloud()->y()};
    }
};

TEST_F(BackGround, TheCloudIsBottomAlignedUnlessGivenAPositiveTop) {
    struct Case {
        float posY;
        float top;
    };
    // The cloud picture is 200 units high, so bottom-aligned means a top of 1138 - 200 = 938. Zero
    // still counts as not given; 1 is already taken as it stands.
    for (Case c : {Case{-1, 1138 - 200}, Case{0, 1138 - 200}, Case{1, 1}, Case{808, 808}}) {
        SCOPED_TRACE(c.posY);
        bg->showBottomCloud(c.posY);
        EXPECT_TRUE(bg->cloudLayer().isVisible());
        EXPECT_FLOAT_EQ(bg->cloudLayer().y(), c.top);
    }
    bg->hideBottomCloud();
    EXPECT_FALSE(bg->cloudLayer().isVisible());
}

TEST_F(BackGround, TheLandscapeIsBuiltOnceAndEntersFromBelow) {
    bg->showMainBg(0, 280);
    auto* back = bg->landscape(3);
    ASSERT_TRUE(back && bg->landscape(1) && bg->landscape(2));
    // The pictures are 320 units wide, so a scale of 2 spans the stage's 640.
    EXPECT_FLOAT_EQ(back->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bg->bottomLayer().x(), 320.0f);
    float layerHeight = bg->bottomLayer().height();
    // The layer is placed by its centre: half its height above the bottom edge, then 280 further
    // down.
    EXPECT_FLOAT_EQ(bg->bottomLayer().y(), 1138 - layerHeight / 2 + 280) << "moved down by offsetY";
    EXPECT_FLOAT_EQ(back->y(), 100.0f);
    EXPECT_FLOAT_EQ(back->alpha(), 0.0f);

    ui().advance(0.75); // start delay 0.5, then half of bg_3's rise
    EXPECT_GT(back->y(), 0.0f);
    EXPECT_LT(back->y(), 100.0f);
    ui().advance(1.5);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(bg->landscape(k)->y(), 0.0f) << k;
        EXPECT_FLOAT_EQ(bg->landscape(k)->alpha(), 1.0f) << k;
    }

    // The second showMainBg() passes an offset of 0, yet the layer must keep the place it got from
    // the first.
    float layerY = bg->bottomLayer().y();
    bg->hideBottomLayer();
    bg->showMainBg(0, 0);
    EXPECT_TRUE(bg->bottomLayer().isVisible());
    EXPECT_FLOAT_EQ(bg->bottomLayer().y(), layerY);
    // A new entrance would still be in its start delay of 0.5 seconds here, with the picture at
    // alpha 0.
    ui().advance(0.1);
    EXPECT_FLOAT_EQ(back->alpha(), 1.0f) << "no second entrance";
}

TEST_F(BackGround, TheCommunityRiseAndDescentMoveEveryLayer) {
    bg->showBottomCloud(1138 - 330);
    bg->showMainBg(0, 280);
    // The entrance has to be over before the positions are noted, or its own movement would mix
    // with the 280 units checked below.
    ui().advance(2.5);
    std::vector<float> home = ys();

    bg->showBottomBgForCommView();
    ui().advance(1.5);
    for (std::size_t i = 0; i < home.size(); ++i)
        EXPECT_FLOAT_EQ(ys()[i], home[i] - 280) << i;
    // The nearer a picture stands, the more it grows: the back one to 2.2, the front one to 2.4.
    EXPECT_FLOAT_EQ(bg->landscape(3)->scaleX(), 2.2f);
    EXPECT_FLOAT_EQ(bg->landscape(2)->scaleX(), 2.3f);
    EXPECT_FLOAT_EQ(bg->landscape(1)->scaleX(), 2.4f);

    bg->hideBottomBgForCommSubView();
    ui().advance(1.5);
    for (std::size_t i = 0; i < home.size(); ++i)
        EXPECT_FLOAT_EQ(ys()[i], home[i]) << i;
    EXPECT_FLOAT_EQ(bg->landscape(1)->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bg->landscape(1)->alpha(), 0.0f) << "the sub-view descent fades out";

    // This round starts with faded pictures, so the alpha of 1 below also shows that they come
    // back.
    bg->showBottomBgForCommView();
    ui().advance(1.5);
    bg->hideBottomBgForCommView();
    ui().advance(1.5);
    EXPECT_FLOAT_EQ(bg->landscape(2)->alpha(), 1.0f) << "the plain descent keeps the pictures";
    EXPECT_FLOAT_EQ(ys()[1], home[1]);
}

TEST_F(BackGround, DisabledCommunityAnimationsLeaveThePicturesWhereTheyAre) {
    bg->showBottomCloud(1138 - 330);
    bg->showMainBg(0, 280);
    ui().advance(2.5);
    std::vector<float> home = ys();
    bg->setEnable(false);
    bg->showBottomBgForCommView();
    bg->hideBottomBgForCommView();
    bg->hideBottomBgForCommSubView();
    // Longer than the 1.5 seconds the same movements get in the test before, so a movement that
    // did start would show.
    ui().advance(2.0);
    EXPECT_EQ(ys(), home);
    EXPECT_FLOAT_EQ(bg->landscape(1)->alpha(), 1.0f);
}

TEST_F(BackGround, ChangeBgSwapsPicturesOnlyForANewThemeAndReachesEveryTheme) {
    // Constructor: theme 0; then 0 again, then 2, 4, 1, 3.
    make({0.1, 0.15, 0.5, 0.9, 0.3, 0.7});
    bg->showMainBg();
    ASSERT_EQ(bg->theme(), 0);
    auto before = bg->landscape(1)->region().texture;
    bg->changeBG();
    EXPECT_EQ(bg->theme(), 0);
    EXPECT_EQ(bg->landscape(1)->region().texture, before);

    // Starts with theme 0, which is already showing; the four draws left must add the other four.
    // Each swap is compared with the store's own picture, such as "2/bg_2" for theme 2.
    std::set<int> seen{0};
    for (int i = 0; i < 4; ++i) {
        bg->changeBG();
        seen.insert(bg->theme());
        EXPECT_EQ(bg->landscape(2)->region().texture,
                  Services::assets()->region(std::to_string(bg->theme()) + "/bg_2")->texture);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(BackGround, EmbeddedTexturesAreCachedUntilDisposed) {
    auto first = EmbedAssets::getTexture(EmbedAssets::BACKGROUND);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EmbedAssets::getTexture(EmbedAssets::BACKGROUND), first);
    EmbedAssets::dispose(EmbedAssets::BACKGROUND);
    auto fresh = EmbedAssets::getTexture(EmbedAssets::BACKGROUND);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    // An unknown name gives null and does not throw.
    EXPECT_EQ(EmbedAssets::getTexture("NOT_EMBEDDED"), nullptr);
    for (const char* name : {EmbedAssets::INTRO_BOTTOM, EmbedAssets::LOGO})
        EXPECT_NE(EmbedAssets::getTexture(name), nullptr) << name;
}

TEST_F(BackGround, TheBackdropFillsTheStageAndTakesNoTouches) {
    auto* backdrop = dynamic_cast<engine::Image*>(bg->childByName("backdrop"));
    // The cast gives null for a missing child as well as for one that is not an Image, so one
    // check covers both.
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FLOAT_EQ(backdrop->size().x, 640.0f);
    EXPECT_FLOAT_EQ(backdrop->size().y, 1138.0f);
    EXPECT_FALSE(bg->isTouchable());
    ASSERT_NE(Services::bgManager(), nullptr);
    EXPECT_EQ(Root::instance()->childIndex(*Services::bgManager()), 0u) << "behind everything";
}

} // namespace
} // namespace app::testing
