// The built package a benchmark runs on: OV_PACKAGE_DIR from the environment, else the build's own
// (each bench target defines OV_PACKAGE_DIR).
#pragma once

#include <cstdlib>
#include <string>

namespace bench {

inline std::string packageDir() {
    const char* fromEnvironment = std::getenv("OV_PACKAGE_DIR");
    return fromEnvironment ? fromEnvironment : OV_PACKAGE_DIR;
}

} // namespace bench
