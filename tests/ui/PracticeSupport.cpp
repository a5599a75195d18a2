/*
 * Fills a test installation with what the practice screens read: content files copied from a built
 * package, and plain one-colour pictures. copyPackageJson() finds the package through
 * OV_PACKAGE_DIR and stops at the first name that cannot be copied; its assertions return only
 * from the helper, so the caller carries on. writePracticePictures() extends its table with twenty
 * numbered entries and hands each to writePicture().
 */
#include "tests/ui/PracticeSupport.h"

#include "tests/ui/AppFixture.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace app::testing {

void copyPackageJson(const std::filesystem::path& install, const std::vector<std::string>& names) {
    const char* package = std::getenv("OV_PACKAGE_DIR");
    ASSERT_NE(package, nullptr) << "OV_PACKAGE_DIR names the built installation folder";
    for (const auto& name : names) {
        std::error_code error;
        // copy_file() creates no folders, so install/json must exist already. A file of that name
        // is replaced, and a failure comes back as an error code that the assertion can report.
        std::filesystem::copy_file(std::filesystem::path(package) / "json" / (name + ".json"),
                                   install / "json" / (name + ".json"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
    }
}

void writePracticePictures(const std::filesystem::path& install) {
    const auto image = install / "image";
    struct Picture {
        std::string name;
        int width;
        int height;
        std::uint32_t rgb;
    };
    std::vector<Picture> pictures = {
        {"questionNumber_n", 56, 56, 0xFFFFFF}, {"questionNumber_s", 56, 56, 0xF19143},
        {"prt_block_n", 120, 64, 0xFFFFFF},     {"prt_block_s", 120, 64, 0xE3F6F8},
        {"marking_right", 96, 96, 0x00BCD4},    {"marking_wrong", 96, 96, 0xF19143},
        {"prt_dotLine", 40, 8, 0xD7CFC2},       {"prt_answerLine", 400, 12, 0x54A6BB},
        {"prt_scoreBar", 420, 60, 0xF1ECE4},    {"prt_scoreFill", 420, 60, 0xFFB135},
        {"btn_expCheck", 260, 84, 0x00BCD4},    {"prt_btn_check", 260, 84, 0x00BCD4},
        {"grammar_1_3(2)", 300, 180, 0xE3F6F8}, {"prt_txt_a", 50, 50, 0x54A6BB},
        {"prt_txt_b", 50, 50, 0xF19143},        {"prt_optionList", 600, 120, 0xFBF8F3},
        {"topBarBg", 640, 150, 0x00BCD4},       {"navigator_n", 28, 28, 0xFFFFFF},
        {"navigator_s", 28, 28, 0xF19143},
    };
    for (int k = 1; k <= 20; ++k)
        pictures.push_back({"exp_number" + std::to_string(k), 56, 56, 0x54A6BB});
    for (const auto& p : pictures)
        writePicture(image, p.name, p.width, p.height, p.rgb);
}

} // namespace app::testing
