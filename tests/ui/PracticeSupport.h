// What the practice and level-test flows share: the built content files and the pictures the
// questions use in the test installation; the hand that answers them is the tour's PracticeHand.
#pragma once

#include "src/shell/tour/PracticeHand.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app::testing {

// Copies the named files of the built package's "json" folder (OV_PACKAGE_DIR) into `install`.
void copyPackageJson(const std::filesystem::path& install, const std::vector<std::string>& names);
// Plain pictures under the names the questions, pages and results draw.
void writePracticePictures(const std::filesystem::path& install);

// The nodes of type T under `root`, in draw order.
template <typename T>
std::vector<T*> nodesOf(engine::Node& root);

} // namespace app::testing

#include "engine/display/Node.h"

namespace app::testing {

template <typename T>
std::vector<T*> nodesOf(engine::Node& root) {
    std::vector<T*> found;
    if (auto* self = dynamic_cast<T*>(&root))
        found.push_back(self);
    for (const auto& child : root.children())
        for (T* node : nodesOf<T>(*child))
            found.push_back(node);
    return found;
}

} // namespace app::testing
