// UploadPostHelper: the multipart/form-data body of the two upload operations, byte for byte as
// the application server reads it, and the one boundary text the process uses.
#pragma once

#include "engine/platform/HttpClient.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {
class Random;
}

namespace app {

class UploadPostHelper {
public:
    // 32 letters from "a" to "y", made on the first call from the installed random source and the
    // same for the rest of the process.
    static const std::string& getBoundary();

    // Each field (with "Filename" = fileName set among them), the "Filedata" part with the file
    // bytes, the "Upload" part, then the closing boundary with no line break after it.
    [[nodiscard]] static std::string getPostData(const std::string& fileName,
                                                 std::span<const std::uint8_t> byteArray,
                                                 engine::FormFields parameters);

    // The boundary that `random` gives, one letter per number.
    [[nodiscard]] static std::string makeBoundary(engine::Random& random);

    // The source of the boundary's letters; Services::install hands it in.
    static void setRandom(engine::Random* random);

    static void resetForTests();

private:
    static std::string _boundary;
    static engine::Random* _random;
};

} // namespace app
