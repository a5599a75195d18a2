#include "engine/assets/AssetStore.h"

#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A small installation folder written for each test.
struct AssetStoreTest : ::testing::Test {
    void SetUp() override {
        auto opened = Video::open({{"test", 32, 32}, VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<Renderer>(video->renderer());
        root = fs::temp_directory_path() /
               ("ov-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        store = std::make_unique<AssetStore>(*renderer, tasks, root.string());
    }
    void TearDown() override {
        store.reset();
        fs::remove_all(root);
    }

    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void writePicture(const std::string& relative, int w, int h) {
        fs::create_directories((root / relative).parent_path());
        Pixels p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
        ASSERT_TRUE(writePng(p, (root / relative).string()));
    }
    void writeAtlas(const std::string& folder, const std::string& name, int pageSize) {
        writePicture(folder + "/" + name + ".png", pageSize, pageSize);
        nlohmann::json d = {
            {"format", "ov-atlas-1"},
            {"page", name + ".png"},
            {"width", pageSize},
            {"height", pageSize},
            {"scale", 2},
            {"regions", nlohmann::json::array({
                            {{"name", name + "_icon"}, {"x", 0}, {"y", 0}, {"w", 8}, {"h", 4}},
                            {{"name", "btn_deco/" + name},
                             {"x", 8},
                             {"y", 0},
                             {"w", 4},
                             {"h", 8},
                             {"rotated", true},
                             {"frameX", -2},
                             {"frameY", -1},
                             {"frameW", 6},
                             {"frameH", 10}},
                        })}};
        write(folder + "/" + name + ".json", d.dump());
    }

    // Drains the task queue until the load completes (the decoding runs on helper threads).
    std::vector<std::string> load(std::vector<float>* progress = nullptr) {
        bool done = false;
        std::vector<std::string> errors;
        store->loadQueue(
            [&](float ratio) {
                if (progress)
                    progress->push_back(ratio);
            },
            [&](const std::vector<std::string>& e) {
                errors = e;
                done = true;
            });
        EXPECT_FALSE(done) << "completion must not arrive inside loadQueue";
        while (!done) {
            tasks.drain();
            std::this_thread::yield();
        }
        return errors;
    }

    std::unique_ptr<Video> video;
    std::unique_ptr<Renderer> renderer;
    UiTaskQueue tasks;
    fs::path root;
    std::unique_ptr<AssetStore> store;
};

TEST_F(AssetStoreTest, LoadsFoldersRecursivelyAndLooksUpByNameWithoutExtension) {
    writeAtlas("atlas", "atlas_main", 16);
    writePicture("image/0/bg_1.png", 20, 10);
    writePicture("image/logo.png", 8, 8);
    write("image/scale.json", R"({"scale": 1})");
    write("json/grammar.json", R"({"chapters": [1, 2]})");
    store->enqueueFolder("atlas");
    store->enqueueFolder("image");
    store->enqueueFolder("json");
    std::vector<float> progress;
    auto errors = load(&progress);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    auto icon = store->region("atlas_main_icon");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->width(), 4.0f); // 8 pixels at 2x
    auto deco = store->region("btn_deco/atlas_main");
    ASSERT_TRUE(deco);
    EXPECT_TRUE(deco->rotated);
    EXPECT_FLOAT_EQ(deco->width(), 3.0f); // the untrimmed frame
    EXPECT_FLOAT_EQ(deco->trimmedRect().x, 1.0f);
    EXPECT_EQ(store->atlas("atlas_main")->regionNames("btn_deco/"),
              std::vector<std::string>{"btn_deco/atlas_main"});
    // The page is no loose picture; loose ones keep their sub-folder and take their own folder's scale.
    EXPECT_NE(store->texture("atlas_main"), nullptr);
    auto bg = store->texture("0/bg_1");
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->width(), 10.0f);
    ASSERT_NE(store->texture("logo"), nullptr);
    EXPECT_FLOAT_EQ(store->texture("logo")->width(), 8.0f);
    ASSERT_NE(store->json("grammar"), nullptr);
    EXPECT_EQ((*store->json("grammar"))["chapters"].size(), 2u);
    EXPECT_EQ(store->json("scale"), nullptr);
    EXPECT_FALSE(store->region("missing"));
}

TEST_F(AssetStoreTest, ReleasesAnAtlasWithEveryAtlasNamedAfterIt) {
    writeAtlas("conversation", "atlas_study_0", 16);
    writeAtlas("conversation", "atlas_study_1", 16);
    writeAtlas("conversation", "atlas_main", 16);
    store->enqueueFolder("conversation");
    ASSERT_TRUE(load().empty());
    TexturePtr kept = store->region("atlas_study_0_icon")->texture;
    store->releaseAtlas("atlas_study");
    EXPECT_EQ(store->atlasNames(), std::vector<std::string>{"atlas_main"});
    EXPECT_FALSE(store->region("atlas_study_1_icon"));
    EXPECT_NE(kept->sdl(), nullptr); // a picture still shown keeps its page
}

TEST_F(AssetStoreTest, PicturesMadeAtRunTimeLiveUnderANameUntilReleased) {
    auto make = [&](int w) {
        Pixels p{w, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * 4 * 4, 255)};
        auto texture = renderer->makeTexture(p, 2.0f);
        EXPECT_TRUE(texture) << texture.error().message;
        return *texture;
    };
    store->addTexture("capture/profile", make(8));
    ASSERT_NE(store->texture("capture/profile"), nullptr);
    auto region = store->region("capture/profile");
    ASSERT_TRUE(region);
    EXPECT_FLOAT_EQ(region->width(), 4.0f);
    // A new capture under the same name replaces the old one.
    store->addTexture("capture/profile", make(16));
    EXPECT_FLOAT_EQ(store->texture("capture/profile")->width(), 8.0f);
    TexturePtr shown = store->texture("capture/profile");
    store->releaseTexture("capture/profile");
    EXPECT_EQ(store->texture("capture/profile"), nullptr);
    EXPECT_FALSE(store->region("capture/profile"));
    EXPECT_NE(shown->sdl(), nullptr); // a picture still shown keeps its texture
}

TEST_F(AssetStoreTest, ReportsMissingAndMalformedFilesByName) {
    write("json/broken.json", "{\"unclosed\": [1, 2");
    write("atlas/nopage.json",
          R"({"format": "ov-atlas-1", "page": "gone.png", "width": 4, "height": 4, "regions": []})");
    write("atlas/outside.json",
          R"({"format": "ov-atlas-1", "page": "outside.png", "width": 4, "height": 4,
              "regions": [{"name": "far", "x": 2, "y": 0, "w": 4, "h": 4}]})");
    writePicture("atlas/outside.png", 4, 4);
    write("image/fake.png", "not a png at all");
    writePicture("image/fine.png", 2, 2);
    store->enqueueFolder("json");
    store->enqueueFolder("atlas");
    store->enqueueFolder("image");
    store->enqueueFolder("nowhere");
    auto errors = load();
    auto mentions = [&](const std::string& what) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const auto& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_TRUE(mentions("json/broken.json"));
    EXPECT_TRUE(mentions("atlas/nopage.json: page gone.png: atlas/gone.png: missing or unreadable"));
    EXPECT_TRUE(mentions("region \"far\" lies outside the page"));
    EXPECT_TRUE(mentions("image/fake.png: not a PNG file"));
    EXPECT_TRUE(mentions("nowhere: folder not found"));
    EXPECT_NE(store->texture("fine"), nullptr); // the good files still load
    EXPECT_EQ(store->errors().size(), errors.size());
}

TEST_F(AssetStoreTest, QueuedLoadsRunInTurnAndAClearedQueueLoadsNothing) {
    writePicture("a/one.png", 2, 2);
    writePicture("b/two.png", 2, 2);
    store->enqueueFolder("a");
    std::vector<std::string> order;
    store->loadQueue(nullptr, [&](const auto&) { order.push_back("a"); });
    store->enqueueFolder("b");
    store->loadQueue(nullptr, [&](const auto&) { order.push_back("b"); });
    store->enqueueFolder("a");
    store->clearQueue();
    EXPECT_EQ(store->queueLength(), 0u);
    bool emptyDone = false;
    store->loadQueue(nullptr, [&](const auto& errors) { emptyDone = errors.empty(); });
    while (!emptyDone) {
        tasks.drain();
        std::this_thread::yield();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(store->texture("two"), nullptr);
}

TEST_F(AssetStoreTest, DestroyingTheStoreMidLoadIsSafe) {
    for (int i = 0; i < 20; ++i)
        writePicture("many/p" + std::to_string(i) + ".png", 64, 64);
    store->enqueueFolder("many");
    bool called = false;
    store->loadQueue(nullptr, [&](const auto&) { called = true; });
    store.reset();
    tasks.drain();
    tasks.drain();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace engine
