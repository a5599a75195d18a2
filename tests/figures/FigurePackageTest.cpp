// Checks the generated figures in the package: every slot, skin and animation name the
// application asks for, every attachment's picture, and a real read through the asset store.
#include "engine/assets/AssetStore.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace engine;
using namespace engine::skeleton;
using Names = std::vector<std::string>;

// The std::string result matters as much as the digits: in an expression such as "man" + n(0), it
// selects string concatenation where a plain int would move the pointer.
std::string n(int v) {
    return std::to_string(v);
}

// Shared by all_man and conversationC, so a name added here must exist in both figures.
// itemBoxSpine and gameSpine have their own lists.
const Names CONVERSATION = {"normal", "hello2", "question", "happy", "surprise",
                            "think",  "nod",    "point",    "sad",   "thanks"};

// Gives 24 names, avt_h0_0 and avt_h0_0s up to avt_h11_0 and avt_h11_0s. Both slot lists below
// start from it, so a change here alters what all_man and gameSpine must contain.
Names hairSlots() {
    Names out;
    for (int h = 0; h < 12; ++h) {
        out.push_back("avt_h" + n(h) + "_0");
        out.push_back("avt_h" + n(h) + "_0s");
    }
    return out;
}

// Adds up to 148 names: 24 for hair, 16 for each of the three numbers, 70 for decorations and 6
// fixed ones. The names must match the skeleton letter for letter, and the place of the number
// differs from group to group.
Names avatarSlots() {
    Names out = hairSlots();
    for (int s = 0; s < 3; ++s) {
        for (const char* g : {"man", "woman"}) {
            out.push_back(g + n(s) + "_body");
            out.push_back(g + n(s) + "_face");
        }
        // Here the number stands in the middle, as in common0_leftHand2, where the trailing 2
        // belongs to the suffix and not to the loop.
        for (const char* c : {"_nose", "_leftHand", "_rightHand", "_leftHand2", "_leftHand3", "_rightHand2",
                              "_rightHand3", "_rightHand4"}) {
            out.push_back("common" + n(s) + c);
        }
        // In this group the number comes last, as in common_halfEyes0 or right2_backSkin0.
        for (const char* c :
             {"common_halfEyes", "common_closeEyes", "common_complaintEyes", "right2_backSkin"}) {
            out.push_back(c + n(s));
        }
    }
    for (const char* kind : {"head", "face", "breast"}) {
        for (int i = 0; i < 20; ++i) {
            out.push_back(std::string("deco_") + kind + "_" + n(i));
        }
    }
    // The back has 10 decorations where the other kinds have 20, the same counts the button check
    // in the picture test uses.
    for (int i = 0; i < 10; ++i) {
        out.push_back("deco_back_" + n(i));
    }
    for (const char* s : {"common_eyes", "common_leftPupil", "common_rightPupil", "body", "left", "right"}) {
        out.push_back(s);
    }
    return out;
}

// Gives 59 names: 24 for hair, 11 for each of the three numbers and the two pupils. Hands are
// named leftHand0 here but common0_leftHand in the avatar, so the two lists can't share that part.
Names gameSlots() {
    Names out = hairSlots();
    for (int s = 0; s < 3; ++s) {
        for (const char* p : {"leftHand", "rightHand", "sitbody", "legs", "faceTop", "common_halfEyes",
                              "common_closeEyes", "common_complaintEyes"}) {
            out.push_back(p + n(s));
        }
        out.push_back("man" + n(s) + "_face");
        out.push_back("woman" + n(s) + "_face");
        out.push_back("common" + n(s) + "_nose");
    }
    out.push_back("common_leftPupil");
    out.push_back("common_rightPupil");
    return out;
}

// Follows the ten conversation names with pose0_0 to pose4_4, 35 in all.
Names avatarAnimations() {
    Names out = CONVERSATION;
    for (int p = 0; p < 5; ++p) {
        for (int f = 0; f < 5; ++f) {
            out.push_back("pose" + n(p) + "_" + n(f));
        }
    }
    return out;
}

struct Figure {
    // The key under which the store holds the skeleton's JSON, also passed to the reader.
    std::string name;
    std::string folder; // where the application finds it
    // An empty list means that nothing of that kind is checked by name, as with the slots and
    // skins of itemBoxSpine. The picture test still walks whatever the JSON contains.
    Names slots, skins, animations;
};

const std::vector<Figure>& figures() {
    // Built on the first call, by which time CONVERSATION has been initialised, and kept until
    // exit so the returned reference stays valid. An entry added here is covered by the name and
    // picture tests, but the page test has a list of its own.
    static const std::vector<Figure> list = {
        {"all_man",
         "json",
         avatarSlots(),
         {"cloth_Mbrown", "cloth_Mgreen", "cloth_Mnavy", "cloth_Mjean", "cloth_Mkorea", "cloth_Mwest",
          "cloth_Mspain", "cloth_Mchina", "cloth_MgameWin", "cloth_Wgray", "cloth_Wyellow", "cloth_Wred",
          "cloth_Wpink", "cloth_Wkorea", "cloth_Wwest", "cloth_Wspain", "cloth_Wchina", "cloth_WgameWin"},
         avatarAnimations()},
        {"conversationC",
         "json",
         {},
         {"cloth_MlodgingOwner", "cloth_Mminsu", "cloth_MrentalCar", "cloth_MshopAssistant",
          "cloth_MtexiDriver", "cloth_Mtourist", "cloth_Weugene", "cloth_Whayoung", "cloth_Whotelier",
          "cloth_Wliquor", "cloth_Wminyoung", "cloth_WshopAssistant", "cloth_Wsuzy", "cloth_WticketCounter"},
         CONVERSATION},
        {"gameSpine",
         "games",
         gameSlots(),
         {"cloth_Mgame", "cloth_Wgame"},
         {"normal", "grade1", "grade2", "grade3", "grade4", "grade5", "lose"}},
        {"itemBoxSpine", "json", {}, {}, {"normal", "boxOpen"}},
    };
    return list;
}

// The package's start-up folders, then "games", loaded through the real asset store.
class FigurePackageTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests in one process share a single store and folders loaded
    // by one test are still there for the next.
    static void SetUpTestSuite() {
        const char* package = std::getenv("OV_PACKAGE_DIR");
        ASSERT_NE(package, nullptr) << "OV_PACKAGE_DIR is not set";
        VideoOptions options;
        options.mode = VideoMode::Headless;
        options.profile.width = 64;
        options.profile.height = 64;
        auto opened = Video::open(options);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        // Ownership leaves the smart pointer here, and TearDownTestSuite deletes the object by
        // hand.
        video = std::move(opened).value().release();
        renderer = new Renderer(video->renderer());
        tasks = new UiTaskQueue();
        store = new AssetStore(*renderer, *tasks, package);
    }
    static void TearDownTestSuite() {
        // Deletes in the reverse order of construction, because the store was built on the
        // renderer and the task queue, and the renderer on the video.
        delete store;
        delete tasks;
        delete renderer;
        delete video;
        store = nullptr;
    }

    // Blocks until the store reports the queue finished. The callback sets a local by reference,
    // so this must not return before it has run, and draining the tasks on this thread lets
    // completion work queued there proceed. The list handed to the callback is ignored, so a
    // skeleton that failed to load shows up later as a null json().
    static void load(std::initializer_list<const char*> folders) {
        for (const char* f : folders) {
            store->enqueueFolder(f);
        }
        bool done = false;
        store->loadQueue(nullptr, [&](const std::vector<std::string>&) { done = true; });
        while (!done) {
            tasks->drain();
            std::this_thread::yield();
        }
    }

    // Turns a loaded JSON into skeleton data, taking pictures from the store's own regions. A name
    // that isn't loaded gives an Error, not a crash, so callers must check ok() before using the
    // data.
    static Result<std::shared_ptr<const SkeletonData>> read(const std::string& name) {
        const nlohmann::json* json = store->json(name);
        if (!json) {
            return Error{"no skeleton " + name + " in the loaded folders"};
        }
        AtlasAttachmentLoader loader(
            [](std::string_view path) -> std::optional<AtlasRegion> {
                // A picture the store doesn't have is passed on as an empty optional, leaving the
                // loader to decide what that means.
                auto region = store->region(path);
                return region ? std::optional(atlasRegionOf(*region)) : std::nullopt;
            },
            YAxis::Down);
        return SkeletonReader(loader).read(*json, name);
    }

    static inline Video* video = nullptr;
    static inline Renderer* renderer = nullptr;
    static inline UiTaskQueue* tasks = nullptr;
    static inline AssetStore* store = nullptr;
};

// Has to stay ahead of the tests that load "games": the store is shared, and once that folder is
// in, the last check can't hold.
TEST_F(FigurePackageTest, StartUpFiguresReadBeforeTheGameFolderLoads) {
    load({"atlas", "json"});
    for (const char* name : {"all_man", "conversationC", "itemBoxSpine"}) {
        SCOPED_TRACE(name);
        auto data = read(name);
        ASSERT_TRUE(data.ok()) << data.error().message;
    }
    EXPECT_EQ(store->json("gameSpine"), nullptr) << "the seated figure belongs in the game folder";
}

TEST_F(FigurePackageTest, EveryNamedSlotSkinAndAnimationExists) {
    load({"atlas", "json", "games"});
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        auto data = read(f.name);
        ASSERT_TRUE(data.ok()) << data.error().message;
        Skeleton skeleton(*data);
        for (const std::string& slot : f.slots) {
            EXPECT_NE(skeleton.findSlot(slot), nullptr) << "slot " << slot;
        }
        // Every skin is set on the same skeleton, one after another, and only the success of each
        // call is checked.
        for (const std::string& skin : f.skins) {
            EXPECT_TRUE(skeleton.setSkin(skin).ok()) << "skin " << skin;
        }
        AnimationState state(*data);
        for (const std::string& animation : f.animations) {
            EXPECT_TRUE(state.applyOnce(skeleton, animation, Seconds{0.5}).ok()) << "animation " << animation;
        }
        // Walks the raw JSON, not the expected list, so that animations nobody listed are checked
        // too.
        for (const auto& [name, unused] : store->json(f.name)->at("animations").items()) {
            // the avatar treats any name holding "pose" as an idle animation
            if (name.find("pose") != std::string::npos) {
                EXPECT_EQ(f.name, "all_man") << name;
                // A search limited to position 0 tests for a prefix: "pose0_1" passes, while
                // "mypose" is caught by the find above and fails here.
                EXPECT_EQ(name.rfind("pose", 0), 0u) << name;
            }
        }
    }
}

TEST_F(FigurePackageTest, EveryAttachmentPictureAndItemButtonIsInThePackage) {
    load({"atlas", "json", "games"});
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        const nlohmann::json* json = store->json(f.name);
        ASSERT_NE(json, nullptr);
        for (const auto& [skin, slots] : json->at("skins").items()) {
            for (const auto& [slot, attachments] : slots.items()) {
                for (const auto& [name, a] : attachments.items()) {
                    // An attachment without a path uses its own name as the picture, and one
                    // without a type counts as a region. Types other than region and mesh are
                    // skipped.
                    std::string path = a.value("path", name);
                    std::string type = a.value("type", "region");
                    if (type == "region" || type == "mesh") {
                        EXPECT_TRUE(store->region(path).has_value())
                            << skin << "/" << slot << "/" << name << ": " << path;
                    }
                }
            }
        }
    }
    for (const char* kind : {"head", "face", "breast", "back", "bg"}) {
        // Three kinds of 20 and two of 10 make 80 buttons, from btn_deco/btn_head_0 to
        // btn_deco/btn_bg_9.
        int count = std::string(kind) == "back" || std::string(kind) == "bg" ? 10 : 20;
        for (int i = 0; i < count; ++i) {
            std::string name = std::string("btn_deco/btn_") + kind + "_" + n(i);
            EXPECT_TRUE(store->region(name).has_value()) << name;
        }
    }
}

TEST_F(FigurePackageTest, AnimationLengthsTheScreensRelyOn) {
    load({"atlas", "json", "games"});
    auto game = read("gameSpine");
    ASSERT_TRUE(game.ok()) << game.error().message;
    // Sums six animations, normal and the five grades, and leaves out "lose". Six of 1.5 s would
    // give 9, inside the limits; lengthening one needs room in the total.
    double timer = 0;
    for (const char* a : {"normal", "grade1", "grade2", "grade3", "grade4", "grade5"}) {
        const Animation* animation = (*game)->findAnimation(a);
        ASSERT_NE(animation, nullptr) << a;
        timer += animation->duration();
    }
    // the time allowed per question
    EXPECT_GE(timer, 8.0);
    EXPECT_LE(timer, 10.0);

    // the item box shows its rays 1.2 s after the tap: the lid must be gone by then
    auto box = read("itemBoxSpine");
    ASSERT_TRUE(box.ok()) << box.error().message;
    Skeleton skeleton(*box);
    AnimationState state(*box);
    // Poses the skeleton as it stands at 1.2 s. The lid's colour is read from the skeleton
    // afterwards, so this has to come first.
    ASSERT_TRUE(state.applyOnce(skeleton, "boxOpen", Seconds{1.2}).ok());
    const Slot* lid = skeleton.findSlot("lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_LT(lid->color.a, 0.05f);
    EXPECT_LE((*box)->findAnimation("boxOpen")->duration(), 1.5f);
}

struct PageBudget {
    const char* figure;
    // The most distinct textures the figure may use, counted over all its skins together.
    std::size_t pages;
};

// A figure draws its slots in order and the renderer batches consecutive pictures of one page, so
// each figure's pictures lie on as few pages as their area allows (the avatar's fill more than
// one), and in draw order a figure moves on to a later page but never back, whatever it wears.
TEST_F(FigurePackageTest, EachFigureDrawsFromFewPagesTakenInDrawOrder) {
    load({"atlas", "json", "games"});
    for (const PageBudget& budget : {PageBudget{"all_man", 2}, PageBudget{"conversationC", 1},
                                     PageBudget{"gameSpine", 1}, PageBudget{"itemBoxSpine", 1}}) {
        SCOPED_TRACE(budget.figure);
        const nlohmann::json& json = *store->json(budget.figure);
        std::vector<const Texture*> reached; // pages in the order drawing first reaches them
        // Numbers pages by first appearance: pages A, B, A give 0, 1, 0. Both returns must have
        // the same type for the lambda's result to be deduced, hence the cast on the second.
        auto rank = [&](const Texture* page) {
            auto at = std::find(reached.begin(), reached.end(), page);
            if (at == reached.end()) {
                reached.push_back(page);
                return reached.size() - 1;
            }
            return static_cast<std::size_t>(at - reached.begin());
        };
        std::size_t latest = 0;
        for (const auto& slot : json.at("slots")) {
            const std::string& name = slot.at("name").get_ref<const std::string&>();
            std::vector<std::size_t> ranks;
            // Collects the slot's pictures from every skin, since any of them may be worn when the
            // slot is drawn.
            for (const auto& [skin, slots] : json.at("skins").items()) {
                if (!slots.contains(name)) {
                    continue;
                }
                for (const auto& [attachment, a] : slots.at(name).items()) {
                    auto region = store->region(a.value("path", attachment));
                    ASSERT_TRUE(region.has_value()) << name << "/" << attachment;
                    ranks.push_back(rank(region->texture.get()));
                }
            }
            // A slot without pictures has no effect on the order, and min_element of an empty
            // range could not be dereferenced.
            if (ranks.empty()) {
                continue;
            }
            // The slot's earliest page must not lie before the latest page reached by earlier
            // slots. With latest at 0, ranks {0, 1} pass and raise it to 1; a following slot with
            // {0, 1} then fails, because its 0 goes back.
            EXPECT_GE(*std::min_element(ranks.begin(), ranks.end()), latest)
                << "slot " << name << " goes back to an earlier page";
            latest = std::max(latest, *std::max_element(ranks.begin(), ranks.end()));
        }
        EXPECT_LE(reached.size(), budget.pages);
    }
}

// Hair and pupils are tinted by the slot colour (a multiplier), so their pictures must be light:
// a picture drawn in a real hair colour would come out nearly black under every tint.
TEST_F(FigurePackageTest, TintedPicturesAreLight) {
    namespace fs = std::filesystem;
    // The rectangle a picture covers on its page, in the page's pixels and as it lies there,
    // turned or not.
    struct Place {
        fs::path page;
        int x, y, w, h;
    };
    std::map<std::string, Place> places;
    for (const char* folder : {"atlas", "games"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(std::getenv("OV_PACKAGE_DIR")) / folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(entry.path());
            auto d = nlohmann::json::parse(in, nullptr, false);
            // Parsing is told not to throw, so broken JSON arrives as a discarded value. The
            // format check then leaves out other JSON in these folders, such as skeletons.
            if (d.is_discarded() || d.value("format", "") != "ov-atlas-1") {
                continue;
            }
            for (const auto& r : d["regions"]) {
                bool turned = r.value("rotated", false);
                int w = r["w"], h = r["h"];
                // A turned region has its sides swapped on the page: w 30 and h 50 cover 50 across
                // and 30 down. The page's file name is taken relative to the descriptor's folder.
                places[r["name"]] = {entry.path().parent_path() / d["page"].get<std::string>(), r["x"],
                                     r["y"], turned ? h : w, turned ? w : h};
            }
        }
    }
    load({"atlas", "json", "games"});
    // Keeps each decoded page, so that pictures sharing one don't read the PNG again.
    std::map<fs::path, Pixels> pages;
    for (const char* figure : {"all_man", "gameSpine"}) {
        const nlohmann::json& slots = store->json(figure)->at("skins").at("default");
        for (const auto& [slot, attachments] : slots.items()) {
            bool tinted = slot.rfind("avt_h", 0) == 0 || slot.find("Pupil") != std::string::npos;
            if (!tinted) {
                continue;
            }
            for (const auto& [name, a] : attachments.items()) {
                std::string path = a.value("path", name);
                // Checked before the lookup below, since operator[] would quietly add an empty
                // Place for an unknown name.
                ASSERT_TRUE(places.count(path)) << path;
                const Place& p = places[path];
                if (!pages.count(p.page)) {
                    auto read = readPngFile(p.page.string());
                    ASSERT_TRUE(read.ok()) << read.error().message;
                    pages[p.page] = *read;
                }
                const Pixels& page = pages[p.page];
                double sum = 0;
                int count = 0;
                for (int y = p.y; y < p.y + p.h; ++y) {
                    for (int x = p.x; x < p.x + p.w; ++x) {
                        const std::uint8_t* px =
                            &page.rgba[(static_cast<std::size_t>(y) * page.width + x) * 4];
                        // Counts only nearly opaque pixels, so that the clear surroundings and
                        // soft edges don't shift the average.
                        if (px[3] > 200) {
                            sum += (px[0] + px[1] + px[2]) / (3 * 255.0);
                            ++count;
                        }
                    }
                }
                // Guards the division below as well as catching a picture with no solid pixels.
                ASSERT_GT(count, 0) << path;
                // The average brightness runs from 0 to 1, so dark lines are allowed when the rest
                // is light. A uniform grey of 153 gives 0.6, right at the limit, and 204 gives 0.8
                // and passes.
                EXPECT_GT(sum / count, 0.6)
                    << figure << " " << slot << ": " << path << " is too dark to tint";
            }
        }
    }
}

} // namespace
