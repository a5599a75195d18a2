// The small test figure (fixtures/figure.json) and a loader that finds its pictures in a table.
#pragma once

#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonReader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::skeleton::testing {

inline nlohmann::json figureJson() {
    std::ifstream in("tests/unit/skeleton/fixtures/figure.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Two 256 x 256 pages; the face and the cape are stored rotated, the face and hair trimmed.
// The red body and the face lie on page B, the rest on page A.
struct FigureAtlas {
    int pageA = 0; // addresses serve as texture handles
    int pageB = 0;
    std::map<std::string, AtlasRegion, std::less<>> regions;

    FigureAtlas() {
        auto region = [](const void* page, float x, float y, float w, float h, bool rotated) {
            AtlasRegion r;
            r.page = page;
            r.pageWidth = 256;
            r.pageHeight = 256;
            r.x = x;
            r.y = y;
            r.width = w;
            r.height = h;
            r.rotated = rotated;
            return r;
        };
        regions["parts/body"] = region(&pageA, 0, 0, 80, 120, false);
        regions["parts/body_red"] = region(&pageB, 0, 0, 80, 120, false);
        AtlasRegion face = region(&pageB, 100, 0, 40, 20, true);
        face.frame = AtlasRegion::Frame{-2, -4, 44, 30};
        regions["parts/face"] = face;
        AtlasRegion hair = region(&pageA, 0, 130, 40, 20, false);
        hair.frame = AtlasRegion::Frame{0, -1, 40, 22};
        regions["parts/hair"] = hair;
        regions["parts/cape"] = region(&pageA, 128, 64, 64, 32, true);
    }

    AtlasAttachmentLoader loader(YAxis yAxis = YAxis::Up) {
        return AtlasAttachmentLoader(
            [this](std::string_view path) -> std::optional<AtlasRegion> {
                auto it = regions.find(path);
                if (it == regions.end())
                    return std::nullopt;
                return it->second;
            },
            yAxis);
    }

    std::shared_ptr<const SkeletonData> read(YAxis yAxis = YAxis::Up) {
        AtlasAttachmentLoader atlasLoader = loader(yAxis);
        auto data = SkeletonReader(atlasLoader).read(figureJson(), "figure");
        EXPECT_TRUE(data.ok()) << (data.ok() ? "" : data.error().message);
        return data.ok() ? data.value() : nullptr;
    }
};

} // namespace engine::skeleton::testing
