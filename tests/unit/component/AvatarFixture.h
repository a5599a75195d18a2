// A small installation folder for the avatar: an atlas of three pictures and an "all_man"
// skeleton with every slot, skin and animation name the avatar needs (and no artwork beyond a
// square per slot), loaded through the real asset store on a headless renderer.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace avatar_testing {

namespace fs = std::filesystem;

// Every slot of the avatar's skeleton.
inline std::vector<std::string> avatarSlotNames() {
    // The list comes to 148 names: 16 for each of the three sets, 6 shared ones, 24 "avt_h" names,
    // 60 head, face and breast decorations and 10 for the back. The cape is absent here because
    // skeletonWith adds it itself.
    std::vector<std::string> slots;
    for (int s = 0; s < 3; ++s) {
        const std::string t = std::to_string(s);
        for (const char* part : {"_body", "_face"}) {
            slots.push_back("man" + t + part);
            slots.push_back("woman" + t + part);
        }
        for (const char* part : {"_nose", "_leftHand", "_rightHand", "_leftHand2", "_leftHand3",
                                 "_rightHand2", "_rightHand3", "_rightHand4"})
            slots.push_back("common" + t + part);
        // In these four the set number goes at the end, as in "common_halfEyes0", while the names
        // above carry it in the middle, as in "common0_nose".
        for (const char* lid :
             {"common_halfEyes", "common_closeEyes", "common_complaintEyes", "right2_backSkin"})
            slots.push_back(lid + t);
    }
    for (const char* name : {"common_eyes", "common_leftPupil", "common_rightPupil", "body", "left", "right"})
        slots.push_back(name);
    for (int n = 0; n < 12; ++n) {
        slots.push_back("avt_h" + std::to_string(n) + "_0");
        slots.push_back("avt_h" + std::to_string(n) + "_0s");
    }
    for (const char* kind : {"head", "face", "breast"})
        for (int i = 0; i < 20; ++i)
            slots.push_back(std::string("deco_") + kind + "_" + std::to_string(i));
    // The back has 10 decorations, numbered 0 to 9, where the other three kinds have 20.
    for (int i = 0; i < 10; ++i)
        slots.push_back("deco_back_" + std::to_string(i));
    return slots;
}

// Gives 18 skin names, nine for each letter, such as "cloth_Mbrown" and "cloth_Wgray". The last
// five outfits of both lists are the same. Both branches of the conditional build a vector, so
// they share one type and the loop keeps the chosen one alive.
inline std::vector<std::string> outfitNames() {
    std::vector<std::string> names;
    for (const char* g : {"M", "W"})
        for (const char* outfit : g[0] == 'M'
                                      ? std::vector<const char*>{"brown", "green", "navy", "jean", "korea",
                                                                 "west", "spain", "china", "gameWin"}
                                      : std::vector<const char*>{"gray", "yellow", "red", "pink", "korea",
                                                                 "west", "spain", "china", "gameWin"})
            names.push_back(std::string("cloth_") + g + outfit);
    return names;
}

// One-second animations that turn the root bone, so a pose shows where an animation stands.
inline nlohmann::json turning(double seconds) {
    // json::array states outright that the two keyframes form a list, since nlohmann reads a
    // braced list of pairs that start with a string as an object.
    return {{"duration", seconds},
            {"bones",
             {{"root",
               {{"rotate", nlohmann::json::array(
                               {{{"time", 0}, {"angle", 0}}, {{"time", seconds}, {"angle", 90}}})}}}}}};
}

// A skeleton whose slots all hang on the root bone and show the square "parts/skin"; the body
// slots of each outfit skin show "parts/cloth" instead, and the cape slot is a mesh.
inline nlohmann::json skeletonWith(const std::vector<std::string>& slots,
                                   const std::vector<std::string>& skins,
                                   const std::vector<std::string>& animations) {
    // The extra braces around the bone make "bones" an array holding one object, not an object.
    nlohmann::json json{{"format", "ov-skeleton-1"}, {"bones", {{{"name", "root"}}}}};
    nlohmann::json slotList = nlohmann::json::array();
    nlohmann::json defaultSkin = nlohmann::json::object();
    // Slot and skin use the same attachment name, "picture". The outfit skins below reuse it, so
    // changing the skin swaps the body's picture without renaming the slot's attachment.
    for (const auto& name : slots) {
        slotList.push_back({{"name", name}, {"bone", "root"}, {"attachment", "picture"}});
        defaultSkin[name] = {{"picture", {{"path", "parts/skin"}, {"width", 8}, {"height", 8}}}};
    }
    // One triangle over half of an 8 x 8 square. Its y runs from 0 to -8 while v runs from 0 to 1,
    // so the corners (0,0), (8,0) and (8,-8) take the texture corners (0,0), (1,0) and (1,1).
    slotList.push_back({{"name", "cape"}, {"bone", "root"}, {"attachment", "cape"}});
    defaultSkin["cape"] = {{"cape",
                            {{"type", "mesh"},
                             {"path", "parts/cape"},
                             {"vertices", {0, 0, 8, 0, 8, -8}},
                             {"uvs", {0, 0, 1, 0, 1, 1}},
                             {"triangles", {0, 1, 2}}}}};
    json["slots"] = slotList;
    json["skins"] = {{"default", defaultSkin}};
    // An outfit skin holds an entry for "body" alone. It refers to a slot that exists only if the
    // caller's list has that name.
    for (const auto& skin : skins)
        json["skins"][skin] = {
            {"body", {{"picture", {{"path", "parts/cloth"}, {"width", 8}, {"height", 8}}}}}};
    // Set to an empty object first, so a skeleton without animations carries {} and not null.
    json["animations"] = nlohmann::json::object();
    for (const auto& name : animations)
        json["animations"][name] = turning(1.0);
    return json;
}

// Three named animations and 5 x 5 combinations from "pose0_0" to "pose4_4", 28 in all.
inline std::vector<std::string> avatarAnimations() {
    std::vector<std::string> names{"normal", "hello2", "question"};
    for (int pose = 0; pose < 5; ++pose)
        for (int face = 0; face < 5; ++face)
            names.push_back("pose" + std::to_string(pose) + "_" + std::to_string(face));
    return names;
}

inline nlohmann::json avatarSkeleton() {
    return skeletonWith(avatarSlotNames(), outfitNames(), avatarAnimations());
}

// Holds what a store needs to live. A test calls open once, from its body or SetUp, before it
// touches `store`, which is null until then.
struct AssetFolder {
    fs::path root;
    // Members are destroyed in reverse order, so the store goes before the queue and renderer it
    // was given, and the renderer before the video it draws through. Keep this order when adding
    // members.
    std::unique_ptr<engine::Video> video;
    std::unique_ptr<engine::Renderer> renderer;
    engine::UiTaskQueue tasks;
    std::unique_ptr<engine::AssetStore> store;

    // Page 32 x 16: "parts/skin" plain, "parts/cloth" rotated and trimmed, "parts/cape" rotated.
    void open(const nlohmann::json& skeleton) {
        auto opened = engine::Video::open({{"test", 32, 32}, engine::VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<engine::Renderer>(video->renderer());
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep tests that run side by side out of each other's
        // folders. The test info is null outside a running test, so open can't be called from a
        // static initialiser.
        root = fs::temp_directory_path() / ("ov-avatar-" + std::to_string(::getpid()) + "-" +
                                            test->test_suite_name() + "-" + test->name());
        // A folder left by an earlier run with the same id would otherwise add its old files to
        // the load.
        fs::remove_all(root);
        fs::create_directories(root / "atlas");
        fs::create_directories(root / "json");
        // Four bytes of 255 for each pixel make the page plain white and opaque. The regions can
        // be told apart by their rectangles, not by their colours.
        engine::Pixels page{32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 255)};
        ASSERT_TRUE(engine::writePng(page, (root / "atlas/avatar_parts.png").string()));
        // Widths and heights are given as shown, not as stored. The rotated cloth, 8 x 4, covers 4
        // x 8 pixels from (8, 0), and the cape, 12 x 6, covers 6 x 12 from (16, 2) down to (22,
        // 14), which still fits the 16 rows. The negative frame offsets put the cloth's pixels 2
        // and 1 inside its 12 x 6 frame.
        nlohmann::json atlas{
            {"format", "ov-atlas-1"},
            {"page", "avatar_parts.png"},
            {"width", 32},
            {"height", 16},
            {"scale", 2},
            {"regions",
             {{{"name", "parts/skin"}, {"x", 0}, {"y", 0}, {"w", 8}, {"h", 8}},
              {{"name", "parts/cloth"},
               {"x", 8},
               {"y", 0},
               {"w", 8},
               {"h", 4},
               {"rotated", true},
               {"frameX", -2},
               {"frameY", -1},
               {"frameW", 12},
               {"frameH", 6}},
              {{"name", "parts/cape"}, {"x", 16}, {"y", 2}, {"w", 12}, {"h", 6}, {"rotated", true}}}}};
        // Each stream is a temporary, closed at the end of its statement, so both files are
        // complete before the store looks for them.
        std::ofstream(root / "atlas/avatar_parts.json") << atlas.dump();
        std::ofstream(root / "json/all_man.json") << skeleton.dump();
        store = std::make_unique<engine::AssetStore>(*renderer, tasks, root.string());
        store->enqueueFolder("atlas");
        store->enqueueFolder("json");
        bool done = false;
        std::vector<std::string> errors;
        // The list is copied because the reference need not outlive the callback. `done` is a
        // plain bool, which relies on the callback running on this thread.
        store->loadQueue(nullptr, [&](const std::vector<std::string>& e) {
            errors = e;
            done = true;
        });
        // The queue has to be drained here, as no main loop runs in a test; yielding leaves time
        // for other threads between rounds.
        while (!done) {
            tasks.drain();
            std::this_thread::yield();
        }
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    // The store is released before its folder disappears. `root` is still empty if open never ran
    // or failed early, and then there is nothing to delete.
    ~AssetFolder() {
        store.reset();
        if (!root.empty())
            fs::remove_all(root);
    }
};

} // namespace avatar_testing
