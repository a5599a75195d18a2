// NationCode: the fixed list of 195 nations. A row's position + 1 is the nation code stored,
// sent as `unation` and received in posts; `eng` is the picker label and the flag key.
#pragma once

#include "protocol/Limits.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct NationInfo {
    int code = 0;
    std::string eng;
};

class NationCode {
public:
    static constexpr int COUNT = protocol::NATION_COUNT;

    static const std::vector<NationInfo>& INFO();
    // The row of a code, or none for a code outside 1-195.
    static const NationInfo* find(int code);
    // Codes arrive as numbers or as their decimal text; anything else is none.
    static std::optional<int> parseCode(std::string_view text);
    // "flag_" + eng, or empty when the code has no row (the item is then shown without a flag).
    static std::string flagName(int code);
};

} // namespace app
