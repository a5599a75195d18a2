/*
 * Turns the command line into a ShellOptions in one pass from left to right. The environment's
 * server address goes in first, so --server overrides it, and a repeated option keeps its last
 * value. The first bad option or value ends the parse with an error; the rule that spans several
 * options waits until all have been read.
 */
#include "src/shell/ShellOptions.h"

#include "src/app/AppSettings.h"

#include <algorithm>
#include <string_view>

namespace app {

engine::Result<ShellOptions> parseShellOptions(std::span<const char* const> args,
                                               const char* environmentServerUrl) {
    ShellOptions options;
    if (environmentServerUrl)
        options.serverUrl = environmentServerUrl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Takes the following argument and moves the loop's index past it, so a value is never
        // read as an option itself: in "--save demo --all" the loop goes on at --all. Asked for
        // after the last argument, it returns the error.
        auto value = [&]() -> engine::Result<std::string> {
            if (i + 1 >= args.size())
                return engine::Error{std::string(arg) + " needs a value"};
            return std::string(args[++i]);
        };
        // Only sets a flag; parsing goes on, so a bad option after --help is still an error.
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--gallery") {
            options.gallery = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--all") {
            options.allProfiles = true;
        } else if (arg == "--lang") {
            auto code = value();
            if (!code)
                return code.error();
            const auto& languages = AppSettings::SUPPORT_LANGUAGES();
            // The check follows AppSettings, but the list in the message is typed by hand and has
            // to be kept in step with it.
            if (std::find(languages.begin(), languages.end(), *code) == languages.end())
                return engine::Error{"unknown language \"" + *code + "\" (ko, en, zh, es)"};
            options.language = *code;
        } else if (arg == "--device") {
            auto name = value();
            if (!name)
                return name.error();
            auto profile = engine::findDeviceProfile(*name);
            if (!profile)
                return engine::Error{"unknown device \"" + *name + "\" (phone, tall, tablet, small)"};
            options.device = *profile;
        } else if (arg == "--exit-at") {
            auto point = value();
            if (!point)
                return point.error();
            if (*point == "first-frame")
                options.exitAt = StartPoint::FirstFrame;
            else if (*point == "title")
                options.exitAt = StartPoint::Title;
            else
                return engine::Error{"--exit-at takes first-frame or title"};
            options.headless = true;
        } else if (arg == "--shots" || arg == "--data" || arg == "--server" || arg == "--save") {
            // These four share the value step; the inner chain's last branch is --server.
            auto v = value();
            if (!v)
                return v.error();
            if (arg == "--shots") {
                options.shotsDir = *v;
                options.headless = true;
            } else if (arg == "--data") {
                options.dataDir = *v;
            } else if (arg == "--save") {
                options.saveDir = *v;
            } else {
                options.serverUrl = *v;
            }
        } else {
            return engine::Error{"unknown option \"" + std::string(arg) + "\""};
        }
    }
    // Checked after the loop so that the order does not matter: "--lang en --shots out" passes
    // like "--shots out --lang en". Asking for ko outright equals the default, so "--lang ko"
    // alone is accepted.
    if ((options.allProfiles || options.language != "ko") && !options.shotsDir)
        return engine::Error{"--all and --lang choose what the tour of --shots shows"};
    return options;
}

std::string shellUsage() {
    // The pieces join into one string, so each printed line needs its own newline. The names of
    // devices and languages repeat what the parser accepts and change together with it.
    return "usage: ov-grammar [--device phone|tall|tablet|small] [--headless] [--shots DIR [--lang "
           "ko|en|zh|es] "
           "[--all]] [--data DIR] [--save DIR] [--server URL] [--demo] [--gallery] "
           "[--exit-at first-frame|title]\n"
           "  --shots DIR   run headless and write PNG screenshots of the application's tour into DIR,\n"
           "                checking each (DIR/checks.txt lists what the checks found)\n"
           "  --lang CODE   the interface language the tour's learner picks (default ko)\n"
           "  --all         the tour on every device profile in every language, into DIR/<device>/<lang>\n"
           "  --data DIR    installation folder (default: package/ beside the executable)\n"
           "  --save DIR    folder of the learner's save record (default: the user's data folder)\n"
           "  --server URL  application server (default: $OV_SERVER_URL)\n"
           "  --demo        show the display demo instead of the application (with --shots: its shot too)\n"
           "  --gallery     show the controls kit's gallery (with --shots: its tour too)\n"
           "  --exit-at first-frame|title\n"
           "                benchmarks: run headless, print \"reached POINT\" when the first frame or the\n"
           "                intro title is drawn, then quit\n";
}

} // namespace app
