// A headless stage with a style registry whose pictures are plain rectangles made at run time.
#pragma once

#include "engine/display/Image.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace engine::testing {

struct UiFixture : ::testing::Test {
    std::unique_ptr<StyleRegistry> styles;
    std::unique_ptr<UiContext> ui;
    std::map<std::string, TexturePtr, std::less<>> pictures;
    // Last, so that the tree goes before the context its controls hold.
    std::unique_ptr<UiDriver> driver;
    Node* root = nullptr;
    Node* screens = nullptr;
    PopUpManager* popUps = nullptr;

    void SetUp() override {
        auto booted = UiDriver::boot([](Application&) { return std::make_unique<Node>("root"); });
        ASSERT_TRUE(booted) << booted.error().message;
        driver = std::move(*booted);
        root = driver->app().root();
        styles =
            std::make_unique<StyleRegistry>([this](std::string_view name) -> std::optional<TextureRegion> {
                auto it = pictures.find(name);
                if (it == pictures.end())
                    return std::nullopt;
                return TextureRegion::whole(it->second);
            });
        ui = std::make_unique<UiContext>(UiContext{driver->app(), *styles, nullptr});
        screens = &root->emplaceChild<Node>("screens");
        popUps = &root->emplaceChild<PopUpManager>(*ui, stage().stageWidth(), stage().stageHeight());
        ui->popUps = popUps;
    }

    // The tree goes before anything the tests' own fixtures hold for its screens.
    void TearDown() override { driver.reset(); }

    [[nodiscard]] Stage& stage() { return driver->stage(); }

    // A picture of width x height logical units (drawn at 2x, like the art).
    void addPicture(const std::string& name, int width, int height, Color color = {0.5f, 0.5f, 0.5f, 1}) {
        Pixels pixels{width * 2, height * 2,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 16))};
        for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
            pixels.rgba[i] = static_cast<std::uint8_t>(color.r * 255);
            pixels.rgba[i + 1] = static_cast<std::uint8_t>(color.g * 255);
            pixels.rgba[i + 2] = static_cast<std::uint8_t>(color.b * 255);
            pixels.rgba[i + 3] = static_cast<std::uint8_t>(color.a * 255);
        }
        auto texture = driver->app().renderer().makeTexture(pixels, 2.0f);
        ASSERT_TRUE(texture) << texture.error().message;
        pictures[name] = *texture;
    }

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        return screens->emplaceChild<T>(*ui, std::forward<Args>(args)...);
    }

    // Centre of a node on the stage.
    [[nodiscard]] static Vec2 centreOf(const Node& node) {
        Rect b = node.bounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    [[nodiscard]] static std::shared_ptr<TextFormat> format(float size, std::uint32_t rgb,
                                                            HAlign align = HAlign::Left) {
        auto f = std::make_shared<TextFormat>();
        f->size = size;
        f->color = Color::fromRgb(rgb);
        f->align = align;
        return f;
    }
};

} // namespace engine::testing
