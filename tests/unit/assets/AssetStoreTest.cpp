/*
 * Runs AssetStore against a temporary folder that each test fills with small pictures, atlases and
 * JSON files. A test queues folders, starts a load and then drains the task queue until the
 * completion callback has run, because decoding happens on helper threads and results come back
 * through that queue. After that it looks assets up by name and checks sizes, errors or drawn
 * colours. The fixture owns the headless video, the renderer and the queue that the store works
 * with, so all of them have to outlive it.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/CompressedPicture.h"
#include "engine/core/Video.h"
#include "engine/display/Image.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A small installation folder written for each test.
struct AssetStoreTest : ::testing::Test {
    // Builds from the bottom up, as the renderer needs the video and the store needs the renderer
    // and the queue. An ASSERT here stops the set-up before a failed video could be dereferenced.
    void SetUp() override {
        auto opened = Video::open({{"test", 32, 32}, VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<Renderer>(video->renderer());
        // The test's name is part of the path, so tests running side by side do not share a
        // folder. Removing it first clears what an aborted run may have left.
        root = fs::temp_directory_path() /
               ("ov-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        store = std::make_unique<AssetStore>(*renderer, tasks, root.string());
    }
    void TearDown() override {
        // The store goes before its folder is deleted, so that it is not still loading from files
        // that are vanishing.
        store.reset();
        fs::remove_all(root);
    }

    // Binary mode keeps the bytes exactly as given, without newline conversion. The stream is a
    // temporary, so the file is flushed and closed before the function returns.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void writePicture(const std::string& relative, int w, int h) {
        fs::create_directories((root / relative).parent_path());
        // Every byte is 200, alpha included, which is the grey the colour test expects from a PNG.
        // The cast comes first so that the product is computed as size_t.
        Pixels p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
        ASSERT_TRUE(writePng(p, (root / relative).string()));
    }
    // Writes a square page and its descriptor with two regions, one plain and one rotated and
    // trimmed. The second starts at x = 8, so the page has to be large enough to hold both; the
    // callers use 16.
    void writeAtlas(const std::string& folder, const std::string& name, int pageSize) {
        writePicture(folder + "/" + name + ".png", pageSize, pageSize);
        // Sizes are in page pixels, and a scale of 2 halves them for display. The plain region of
        // 8 pixels is 4 wide, the frame of 6 is 3 wide, and frameX of -2 puts the trimmed part 1
        // in from the frame's left edge.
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

    // A GPU-ready copy beside a PNG, of one solid colour (so that a drawing tells which was used),
    // recording `sourceHash` as the PNG it was made from.
    void writeCopy(const std::string& png, std::uint16_t rgb565, const std::string& sourceHash) {
        // The copy takes its size from the PNG, so that file has to be written first.
        Pixels size = *readPngFile((root / png).string());
        CompressedPixels copy{size.width, size.height, BlockFormat::Dxt5, {}};
        // A DXT5 block: opaque alpha, then colour 0 twice with every index 0.
        const std::uint8_t block[16] = {255,
                                        255,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        static_cast<std::uint8_t>(rgb565 & 0xFF),
                                        static_cast<std::uint8_t>(rgb565 >> 8),
                                        static_cast<std::uint8_t>(rgb565 & 0xFF),
                                        static_cast<std::uint8_t>(rgb565 >> 8),
                                        0,
                                        0,
                                        0,
                                        0};
        // DXT5 stores each 4 by 4 square of pixels in 16 bytes, so an 8 by 8 picture gets four
        // blocks, 64 bytes, all of them the same.
        for (std::size_t i = 0; i < CompressedPixels::blockBytes(size.width, size.height, copy.format);
             i += 16)
            copy.blocks.insert(copy.blocks.end(), block, block + 16);
        ASSERT_TRUE(writeGzipFile(compressedCopyName((root / png).string()), writeKtx(copy, sourceHash)));
    }
    // Hashes the bytes of the file as stored, not the decoded pixels, so the value has to be taken
    // after the PNG has its final content.
    std::string hashOf(const std::string& relative) {
        std::ifstream in(root / relative, std::ios::binary);
        // The extra brackets around the first iterator keep this from being parsed as a function
        // declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        return pictureHash(bytes);
    }
    // The colour a texture draws in (its top-left pixel).
    std::array<int, 3> drawnColour(const TexturePtr& texture) {
        // Renders the texture through a bare node and reads the first pixel back, so the answer
        // reflects what was uploaded to the renderer and not what a file claims.
        Node holder;
        holder.emplaceChild<Image>(texture);
        auto pixels = renderer->capture(holder, {0, 0, 1, 1}, 2, 2);
        EXPECT_TRUE(pixels) << pixels.error().message;
        return {pixels->rgba[0], pixels->rgba[1], pixels->rgba[2]};
    }
    // There is no time limit: a condition that stays false keeps the test running for good.
    // Yielding gives the helper threads a chance to finish their work.
    void pumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            tasks.drain();
            std::this_thread::yield();
        }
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
        // Checks the rule callers rely on: the callback comes later, from the queue, so code after
        // loadQueue still runs before it.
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
    // Declared last and therefore destroyed first, while the queue and renderer it refers to still
    // exist.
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
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(progress.empty());
    // Sorted allows equal neighbours, so progress may repeat a value but may not go back, and it
    // has to end at exactly 1.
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
    // The argument is a prefix filter: atlas_main_icon is in the same atlas but does not start
    // with btn_deco/.
    EXPECT_EQ(store->atlas("atlas_main")->regionNames("btn_deco/"),
              std::vector<std::string>{"btn_deco/atlas_main"});
    // The page is no loose picture; loose ones keep their sub-folder and take their own folder's scale.
    EXPECT_NE(store->texture("atlas_main"), nullptr);
    auto bg = store->texture("0/bg_1");
    ASSERT_NE(bg, nullptr);
    // image/scale.json does not reach the sub-folder: image/0 has no such file, so 20 pixels at
    // the default 2 give 10, while the logo's 8 pixels at scale 1 stay 8.
    EXPECT_FLOAT_EQ(bg->width(), 10.0f);
    ASSERT_NE(store->texture("logo"), nullptr);
    EXPECT_FLOAT_EQ(store->texture("logo")->width(), 8.0f);
    ASSERT_NE(store->json("grammar"), nullptr);
    EXPECT_EQ((*store->json("grammar"))["chapters"].size(), 2u);
    // A scale.json sets the scale of its folder and is not offered as data.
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
    // No atlas is called exactly atlas_study; the name works as a stem that takes both numbered
    // ones and leaves atlas_main.
    store->releaseAtlas("atlas_study");
    EXPECT_EQ(store->atlasNames(), std::vector<std::string>{"atlas_main"});
    EXPECT_FALSE(store->region("atlas_study_1_icon"));
    EXPECT_NE(kept->sdl(), nullptr); // a picture still shown keeps its page
}

TEST_F(AssetStoreTest, PicturesMadeAtRunTimeLiveUnderANameUntilReleased) {
    // Makes a texture w pixels wide at scale 2, so 8 pixels show as 4 units and 16 as 8.
    auto make = [&](int w) {
        Pixels p{w, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * 4 * 4, 255)};
        auto texture = renderer->makeTexture(p, 2.0f);
        EXPECT_TRUE(texture) << texture.error().message;
        return *texture;
    };
    store->addTexture("capture/profile", make(8));
    ASSERT_NE(store->texture("capture/profile"), nullptr);
    // A loose texture can also be asked for as a region, which then covers the whole picture.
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
    // The region starts at x = 2 and is 4 wide, so it would end at 6 on a page 4 wide.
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
    // Searches all messages for a piece of text, because the order in which files fail is not part
    // of what is tested.
    auto mentions = [&](const std::string& what) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const auto& e) { return e.find(what) != std::string::npos; });
    };
    // One error for each bad file plus one for the folder that does not exist; fine.png adds none.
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
    // loadQueue takes what is queued at this moment as one batch, so folder b, queued afterwards,
    // belongs to the next batch.
    store->loadQueue(nullptr, [&](const auto&) { order.push_back("a"); });
    store->enqueueFolder("b");
    store->loadQueue(nullptr, [&](const auto&) { order.push_back("b"); });
    store->enqueueFolder("a");
    // Clears only the folder queued since the last loadQueue. The two batches already handed over
    // still finish, as the order below shows.
    store->clearQueue();
    EXPECT_EQ(store->queueLength(), 0u);
    bool emptyDone = false;
    // Loading an empty queue still reports completion, without errors, and does so after the
    // batches before it. That makes it a marker for the end of all of them.
    store->loadQueue(nullptr, [&](const auto& errors) { emptyDone = errors.empty(); });
    while (!emptyDone) {
        tasks.drain();
        std::this_thread::yield();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(store->texture("two"), nullptr);
}

TEST_F(AssetStoreTest, AQueuedLoadMakesAPageAFrameUnlessItLoadsBehindAStillScreen) {
    for (int i = 0; i < 4; ++i)
        writeAtlas("atlas", "atlas_p" + std::to_string(i), 16);
    write("json/a.json", "{}");
    // 16 by 16 pixels of 4 bytes are 1024 bytes, exactly one page.
    store->setUploadBudget(16 * 16 * 4); // one page
    for (UploadPace pace : {UploadPace::PagePerFrame, UploadPace::AsDecoded}) {
        SCOPED_TRACE(pace == UploadPace::PagePerFrame ? "page per frame" : "as decoded");
        // Empties the store between the two paces, so that counting starts from zero each time, as
        // before does below.
        for (const auto& name : store->atlasNames())
            store->releaseAtlas(name);
        store->enqueueFolder("atlas");
        store->enqueueFolder("json");
        bool done = false;
        store->loadQueue(
            nullptr, [&](const auto&) { done = true; }, pace);
        std::size_t most = 0, before = 0;
        // The condition is evaluated once between two drains, so the growth since the last look is
        // what one drain made. A drain stands for a frame here.
        pumpUntil([&] {
            std::size_t now = store->atlasNames().size();
            most = std::max(most, now - before);
            before = now;
            return done;
        });
        EXPECT_EQ(store->atlasNames().size(), 4u);
        EXPECT_NE(store->json("a"), nullptr);
        // The other pace has no such check, since how many pages one drain makes then depends on
        // how fast the threads decode.
        if (pace == UploadPace::PagePerFrame) {
            EXPECT_EQ(most, 1u) << "pages made in one frame";
        }
    }
}

TEST_F(AssetStoreTest, AFolderAskedForLoadsOnceAndEveryCallerHearsWhenItIsThere) {
    writeAtlas("flags", "atlas_flags_0", 16);
    writePicture("atlas/ui.png", 4, 4);
    // Loaded through the ordinary queue, so the loop further down can show that requireFolder
    // recognises folders loaded either way.
    store->enqueueFolder("atlas");
    ASSERT_TRUE(load().empty());

    int heard = 0;
    store->requireFolder("flags", [&](const auto& errors) {
        EXPECT_TRUE(errors.empty());
        ++heard;
    });
    store->requireFolder("flags", [&](const auto&) { ++heard; }); // while on its way: no second load
    EXPECT_EQ(heard, 0) << "never inside the call";
    // A folder on its way does not count as loaded yet; the second caller joins the running load
    // and both are told at its end.
    EXPECT_FALSE(store->isFolderLoaded("flags"));
    pumpUntil([&] { return heard == 2; });
    EXPECT_TRUE(store->isFolderLoaded("flags"));
    EXPECT_TRUE(store->region("atlas_flags_0_icon"));

    // Already there (asked for, or loaded with the start folders): heard at the next drain.
    for (const char* folder : {"flags", "atlas"}) {
        bool there = false;
        store->requireFolder(folder, [&](const auto&) { there = true; });
        // Even with nothing left to load, the callback waits for the queue, so callers see the
        // same order of events in both cases.
        EXPECT_FALSE(there);
        tasks.drain();
        EXPECT_TRUE(there) << folder;
    }

    // Releasing a folder takes only what it brought; asking again loads it again.
    store->releaseFolder("flags");
    EXPECT_FALSE(store->region("atlas_flags_0_icon"));
    EXPECT_FALSE(store->isFolderLoaded("flags"));
    EXPECT_NE(store->texture("ui"), nullptr);
    std::vector<std::string> problems;
    bool missingHeard = false;
    // A missing folder still calls back, with the reason in the list, so a caller waiting for it
    // is not left hanging.
    store->requireFolder("nowhere", [&](const auto& errors) {
        problems = errors;
        missingHeard = true;
    });
    pumpUntil([&] { return missingHeard; });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nowhere: folder not found"), std::string::npos);
}

TEST_F(AssetStoreTest, AGpuReadyCopyIsUsedOnlyWhenItWasMadeFromThePngBesideIt) {
    if (!renderer->supports(BlockFormat::Dxt5))
        GTEST_SKIP() << "this GL driver does not sample DXT5";
    // In RGB565 the top five bits are red, so 0xF800 is full red with no green or blue and is
    // drawn as 255, 0, 0.
    constexpr std::uint16_t RED = 0xF800;
    writePicture("image/fresh.png", 8, 8); // grey 200, as every test picture
    writePicture("image/stale.png", 8, 8);
    writeAtlas("atlas", "atlas_main", 16);
    writeCopy("image/fresh.png", RED, hashOf("image/fresh.png"));
    // The recorded hash does not match the PNG, which is how a copy that has fallen behind its
    // picture is recognised.
    writeCopy("image/stale.png", RED, "0123456789abcdef"); // made from an earlier picture
    writeCopy("atlas/atlas_main.png", RED, hashOf("atlas/atlas_main.png"));
    std::ofstream(root / "image/broken.ktx.gz") << "not gzip"; // no PNG beside it: never read
    store->enqueueFolder("image");
    store->enqueueFolder("atlas");
    // Also covers broken.ktx.gz: had the store tried to read it, the load would have reported an
    // error.
    ASSERT_TRUE(load().empty());
    const std::array<int, 3> red{255, 0, 0}, grey{200, 200, 200};
    EXPECT_EQ(drawnColour(store->texture("fresh")), red);
    EXPECT_EQ(drawnColour(store->texture("stale")), grey) << "a stale copy gives way to its PNG";
    EXPECT_EQ(drawnColour(store->texture("atlas_main")), red);
    // The region keeps its size when its page comes from the copy: 8 pixels at scale 2 are still
    // 4.
    EXPECT_FLOAT_EQ(store->region("atlas_main_icon")->width(), 4.0f);
}

TEST_F(AssetStoreTest, DestroyingTheStoreMidLoadIsSafe) {
    // Twenty pictures make it likely that decoding is still under way when the store is destroyed
    // on the lines below.
    for (int i = 0; i < 20; ++i)
        writePicture("many/p" + std::to_string(i) + ".png", 64, 64);
    store->enqueueFolder("many");
    bool called = false;
    store->loadQueue(nullptr, [&](const auto&) { called = true; });
    store.reset();
    // Work that the helper threads had already queued runs now, after the store is gone. It must
    // neither touch the store nor call the completion callback.
    tasks.drain();
    tasks.drain();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace engine
