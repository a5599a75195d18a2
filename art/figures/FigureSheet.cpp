// Review sheets of the generated figures, drawn headless through the skeleton runtime from the
// package itself (asset store, attachment loader, SkeletonNode), so what they show is what the
// application will draw. Usage: ov_figsheet PACKAGE_DIR OUT_DIR
#include "engine/assets/AssetStore.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::skeleton;

namespace {

// Indexed by Look::hairColor. The colour reaches the figure as a slot colour, so one picture per
// hair style serves all five.
const Color HAIR[5] = {{0.22f, 0.15f, 0.11f, 1},
                       {0.33f, 0.19f, 0.09f, 1},
                       {0.82f, 0.31f, 0.18f, 1},
                       {0.87f, 0.49f, 0.19f, 1},
                       {0.93f, 0.74f, 0.44f, 1}};
const Color EYES[4] = {
    {0.22f, 0.09f, 0.06f, 1}, {0.6f, 0.21f, 0.15f, 1}, {0, 0.4f, 0.58f, 1}, {0.27f, 0.55f, 0.27f, 1}};
// White leaves a slot's picture as drawn, while zero alpha makes it vanish. Tones, genders and
// decorations are all switched this way, without touching attachments.
const Color SHOW{1, 1, 1, 1};
const Color HIDE{0, 0, 0, 0};
// The first index is the gender (0 man, 1 woman), the second Look::cloth. Each entry must be the
// exact name of a skin in the avatar's skeleton.
const char* const CLOTHES[2][9] = {
    {"cloth_Mbrown", "cloth_Mgreen", "cloth_Mnavy", "cloth_Mjean", "cloth_Mkorea", "cloth_Mwest",
     "cloth_Mspain", "cloth_Mchina", "cloth_MgameWin"},
    {"cloth_Wgray", "cloth_Wyellow", "cloth_Wred", "cloth_Wpink", "cloth_Wkorea", "cloth_Wwest",
     "cloth_Wspain", "cloth_Wchina", "cloth_WgameWin"}};

// The values are used as table indices without a check: gender 0 to 1, tone 0 to 2, hairColor 0 to
// 4, eyeColor 0 to 3, cloth 0 to 8, hairStyle 0 to 4 for a man and 0 to 6 for a woman. For the
// four decorations -1 means none worn.
struct Look {
    int gender = 0, tone = 0, hairColor = 0, hairStyle = 0, eyeColor = 0, cloth = 0;
    int head = -1, face = -1, breast = -1, back = -1;
};

// An unknown slot is reported and passed over, so a sheet still comes out and shows the rest of
// the figure.
void set(Skeleton& s, const std::string& slot, Color c) {
    if (!s.setSlotSetupColor(slot, c).ok()) {
        std::fprintf(stderr, "sheet: no slot %s\n", slot.c_str());
    }
}

// Both figures show the look's hair style (front and back) and eye colour the same way.
void setHairAndEyes(Skeleton& s, const Look& l) {
    // Both genders share one row of 12 styles: men take 0 to 4 and women 5 to 11. A woman with
    // hairStyle 2 therefore shows the slots avt_h7_0 and avt_h7_0s.
    int hair = l.hairStyle + (l.gender ? 5 : 0);
    for (int h = 0; h < 12; ++h) {
        set(s, "avt_h" + std::to_string(h) + "_0", h == hair ? HAIR[l.hairColor] : HIDE);
        set(s, "avt_h" + std::to_string(h) + "_0s", h == hair ? HAIR[l.hairColor] : HIDE);
    }
    set(s, "common_leftPupil", EYES[l.eyeColor]);
    set(s, "common_rightPupil", EYES[l.eyeColor]);
}

// The avatar's look as the application sets it: setup colours of slots and one skin.
void dress(Skeleton& s, const Look& l) {
    // Each tone has slots of its own. All of them are set on each call, so exactly one tone
    // remains visible whatever the skeleton's setup colours were.
    for (int t = 0; t < 3; ++t) {
        std::string n = std::to_string(t);
        // Body and face depend on gender as well as tone, so all six pairs are hidden here and the
        // one wanted is shown after the loop.
        for (const char* g : {"man", "woman"}) {
            set(s, g + n + "_body", HIDE);
            set(s, g + n + "_face", HIDE);
        }
        for (const char* c : {"_nose", "_leftHand", "_rightHand", "_leftHand2", "_leftHand3", "_rightHand2",
                              "_rightHand3", "_rightHand4"}) {
            set(s, "common" + n + c, t == l.tone ? SHOW : HIDE);
        }
        for (const char* c :
             {"common_halfEyes", "common_closeEyes", "common_complaintEyes", "right2_backSkin"}) {
            set(s, c + n, t == l.tone ? SHOW : HIDE);
        }
    }
    std::string n = std::to_string(l.tone);
    set(s, std::string(l.gender ? "woman" : "man") + n + "_body", SHOW);
    set(s, std::string(l.gender ? "woman" : "man") + n + "_face", SHOW);
    setHairAndEyes(s, l);
    // Walks all slots of one kind and shows the chosen one. With chosen at -1 no index matches, so
    // the whole kind is hidden.
    auto decos = [&](const char* kind, int count, int chosen) {
        for (int i = 0; i < count; ++i) {
            set(s, std::string("deco_") + kind + "_" + std::to_string(i), i == chosen ? SHOW : HIDE);
        }
    };
    decos("head", 20, l.head);
    decos("face", 20, l.face);
    decos("breast", 20, l.breast);
    decos("back", 10, l.back);
    if (!s.setSkin(CLOTHES[l.gender][l.cloth]).ok()) {
        std::fprintf(stderr, "sheet: no skin %s\n", CLOTHES[l.gender][l.cloth]);
    }
    // Comes last: the calls above change setup values and the skin, and the slots take them up
    // here.
    s.setSlotsToSetupPose();
}

// The seated game figure's head, as the game sets it from the avatar.
void dressGame(Skeleton& s, const Look& l) {
    for (int t = 0; t < 3; ++t) {
        std::string n = std::to_string(t);
        Color c = t == l.tone ? SHOW : HIDE;
        set(s, "man" + n + "_face", l.gender == 0 ? c : HIDE);
        set(s, "woman" + n + "_face", l.gender == 1 ? c : HIDE);
        // These slots are split by tone only. Whether a man's or a woman's body and legs appear in
        // them is decided by the skin chosen below, which fills the same slots with other
        // pictures.
        for (const char* p : {"leftHand", "rightHand", "sitbody", "legs", "faceTop", "common_halfEyes",
                              "common_closeEyes", "common_complaintEyes"}) {
            set(s, p + n, c);
        }
        set(s, "common" + n + "_nose", c);
    }
    setHairAndEyes(s, l);
    (void)s.setSkin(l.gender ? "cloth_Wgame" : "cloth_Mgame");
    s.setSlotsToSetupPose();
}

// One figure on a sheet. The setup function runs on a new node just before the capture, then the
// animation is applied at the given time in seconds; an empty animation name leaves the figure as
// the setup made it.
struct Cell {
    std::function<void(SkeletonNode&)> setup;
    std::shared_ptr<const SkeletonData> data;
    std::string animation;
    float time = 0;
};

// Keeps references to the renderer and the clock, so both must outlive it.
class Sheets {
public:
    Sheets(Renderer& renderer, SkeletonClock& clock, std::string out)
        : _renderer(renderer)
        , _clock(clock)
        , _out(std::move(out)) {}

    // Cells of `cellW` x `cellH` pixels showing `area` of the figure's space.
    void write(const std::string& name, const std::vector<Cell>& cells, int columns, Rect area, int cellW,
               int cellH) {
        // Rounds up so that a last, partly filled row gets its space: 45 cells in 10 columns give
        // (45 + 9) / 10 = 5 rows.
        int rows = static_cast<int>((cells.size() + columns - 1) / columns);
        Pixels sheet{columns * cellW, rows * cellH, {}};
        sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // Cells fill the sheet row by row. With 9 columns of 195 x 240 pixels, cell 13 stands
            // in column 4 of row 1, at pixel 780,240.
            int cx = static_cast<int>(k % columns) * cellW, cy = static_cast<int>(k / columns) * cellH;
            // a soft checker shows each cell
            std::uint8_t bg = ((k % columns) + (k / columns)) % 2 ? 236 : 246;
            for (int y = 0; y < cellH; ++y) {
                for (int x = 0; x < cellW; ++x) {
                    std::uint8_t* p = &sheet.rgba[((cy + y) * sheet.width + cx + x) * 4];
                    p[0] = p[1] = p[2] = bg;
                    p[3] = 255;
                }
            }
            // A new node for each cell keeps colours, skin and pose of one figure from leaking
            // into the next; only the skeleton data is shared.
            SkeletonNode node(cells[k].data, _clock);
            cells[k].setup(node);
            if (!cells[k].animation.empty()) {
                // Applied after the setup, since resetting the slots afterwards would undo the
                // attachments and colours that the animation has just keyed. A failure is reported
                // and the figure is captured all the same.
                auto applied = node.animationState().applyOnce(node.skeleton(), cells[k].animation,
                                                               Seconds{cells[k].time});
                if (!applied.ok()) {
                    std::fprintf(stderr, "sheet: %s\n", applied.error().message.c_str());
                }
            }
            // The area is stretched to the cell, so both should have the same proportions: 260 x
            // 320 units in 195 x 240 pixels is 0.75 in each direction.
            auto shot = _renderer.capture(node, area, cellW, cellH);
            if (!shot.ok()) {
                std::fprintf(stderr, "sheet: %s\n", shot.error().message.c_str());
                // The background is already painted, so a failed capture leaves an empty cell and
                // the others keep their places.
                continue;
            }
            for (int y = 0; y < cellH; ++y) {
                for (int x = 0; x < cellW; ++x) {
                    const std::uint8_t* s = &shot->rgba[(y * cellW + x) * 4];
                    std::uint8_t* d = &sheet.rgba[((cy + y) * sheet.width + cx + x) * 4];
                    // Blends the capture over the checker by its alpha. A black pixel with alpha
                    // 128 over 246 gives 246 * (1 - 0.502), stored as 122. The sheet's own alpha
                    // stays 255.
                    float a = s[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) {
                        d[c] = static_cast<std::uint8_t>(s[c] * a + d[c] * (1 - a));
                    }
                }
            }
        }
        auto path = (std::filesystem::path(_out) / (name + ".png")).string();
        if (!writePng(sheet, path).ok()) {
            std::fprintf(stderr, "sheet: cannot write %s\n", path.c_str());
        } else {
            std::printf("%s: %zu figures\n", path.c_str(), cells.size());
        }
    }

private:
    Renderer& _renderer;
    SkeletonClock& _clock;
    std::string _out;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ov_figsheet PACKAGE_DIR OUT_DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[2]);
    VideoOptions options;
    // No window is needed. The small screen does not limit the sheets, because each capture asks
    // for its own size.
    options.mode = VideoMode::Headless;
    options.profile.width = 64;
    options.profile.height = 64;
    auto video = Video::open(options);
    if (!video.ok()) {
        std::fprintf(stderr, "sheet: %s\n", video.error().message.c_str());
        return 1;
    }
    Renderer renderer((*video)->renderer());
    UiTaskQueue tasks;
    AssetStore store(renderer, tasks, argv[1]);
    // The skeletons and their atlas pages are spread over these folders: the seated figure has
    // both in "games", the item box has its skeleton in "json" and its pages in "atlas".
    for (const char* folder : {"atlas", "json", "games"}) {
        store.enqueueFolder(folder);
    }
    bool done = false;
    store.loadQueue(nullptr, [&](const std::vector<std::string>& errors) {
        for (const auto& e : errors) {
            std::fprintf(stderr, "sheet: %s\n", e.c_str());
        }
        done = true;
    });
    // Loading finishes through the task queue, so this thread has to drain it or the wait would
    // never end. The flag is a plain bool, which relies on the callback running on this thread.
    while (!done) {
        tasks.drain();
        std::this_thread::yield();
    }
    // Connects the skeleton reader to the loaded atlases: a picture path becomes its region there,
    // and an unknown path is answered with nullopt.
    AtlasAttachmentLoader loader(
        [&](std::string_view path) -> std::optional<AtlasRegion> {
            auto region = store.region(path);
            if (!region) {
                return std::nullopt;
            }
            return atlasRegionOf(*region);
        },
        YAxis::Down);
    SkeletonReader reader(loader);
    // Ends the program when a skeleton is absent or can't be read, since no sheet of that figure
    // could be drawn. The result is shared by all cells of the figure.
    auto read = [&](const char* name) -> std::shared_ptr<const SkeletonData> {
        const nlohmann::json* json = store.json(name);
        if (!json) {
            std::fprintf(stderr, "sheet: no %s in the package\n", name);
            std::exit(1);
        }
        auto data = reader.read(*json, name);
        if (!data.ok()) {
            std::fprintf(stderr, "sheet: %s\n", data.error().message.c_str());
            std::exit(1);
        }
        return *data;
    };
    auto avatar = read("all_man"), partner = read("conversationC"), game = read("gameSpine"),
         box = read("itemBoxSpine");
    SkeletonClock clock;
    Sheets sheets(renderer, clock, argv[2]);
    // The origin lies at the feet and y grows downwards, so the area reaches 300 units above the
    // feet and 20 below.
    const Rect figureArea{-130, -300, 260, 320};
    // The look is captured by value because the cell is used later, inside write, when the loop
    // variables that filled it are gone.
    auto look = [&](Look l, std::string animation = "pose0_0", float time = 0.5f) {
        return Cell{[l](SkeletonNode& n) { dress(n.skeleton(), l); }, avatar, std::move(animation), time};
    };

    // Every outfit on both genders in all three tones.
    std::vector<Cell> outfits;
    for (int g = 0; g < 2; ++g) {
        for (int t = 0; t < 3; ++t) {
            for (int c = 0; c < 9; ++c) {
                Look l;
                l.gender = g;
                l.tone = t;
                l.cloth = c;
                // Hair, hair colour and eyes vary along with the outfit, and the remainders keep
                // them in range: for a woman with c = 8 and t = 2 the style is 10 % 7 = 3. Nine
                // columns make one row per gender and tone.
                l.hairStyle = (c + t) % (g ? 7 : 5);
                l.hairColor = (c + g) % 5;
                l.eyeColor = c % 4;
                outfits.push_back(look(l));
            }
        }
    }
    sheets.write("avatar_outfits", outfits, 9, figureArea, 195, 240);

    // Every hair style in every colour (heads only).
    std::vector<Cell> hair;
    for (int g = 0; g < 2; ++g) {
        // Five colours per style put two styles in each row of ten. The 25 men's cells end halfway
        // through the third row, where the women's 35 begin.
        for (int style = 0; style < (g ? 7 : 5); ++style) {
            for (int c = 0; c < 5; ++c) {
                Look l;
                l.gender = g;
                l.hairStyle = style;
                l.hairColor = c;
                l.tone = style % 3;
                l.eyeColor = c % 4;
                hair.push_back(look(l));
            }
        }
    }
    sheets.write("avatar_hair", hair, 10, Rect{-80, -300, 160, 170}, 160, 170);

    // The 25 idle poses and the conversation animations, at a moment inside each.
    std::vector<Cell> poses;
    Look woman;
    woman.gender = 1;
    woman.tone = 1;
    woman.cloth = 4;
    woman.hairStyle = 2;
    woman.hairColor = 1;
    woman.eyeColor = 2;
    for (int p = 0; p < 5; ++p) {
        for (int f = 0; f < 5; ++f) {
            // Poses with an odd first number are shown on the woman and the others on the default
            // man, so each row of ten has five of each.
            poses.push_back(
                look(p % 2 ? woman : Look{}, "pose" + std::to_string(p) + "_" + std::to_string(f), 0.6f));
        }
    }
    for (const char* a :
         {"normal", "hello2", "question", "happy", "surprise", "think", "nod", "point", "sad", "thanks"}) {
        poses.push_back(look(woman, a, 0.5f));
        Look man;
        man.tone = 2;
        man.cloth = 5;
        man.hairStyle = 1;
        poses.push_back(look(man, a, 0.5f));
    }
    sheets.write("avatar_poses", poses, 10, figureArea, 195, 240);

    // Every decoration worn.
    std::vector<Cell> decos;
    for (int i = 0; i < 20; ++i) {
        Look l;
        l.gender = i % 2;
        l.tone = i % 3;
        l.hairStyle = i % 5;
        l.cloth = i % 8;
        l.head = i;
        l.face = i;
        l.breast = i;
        // There are only 10 back decorations against 20 of the other kinds, so the second row
        // wears none on the back.
        l.back = i < 10 ? i : -1;
        decos.push_back(look(l));
    }
    sheets.write("avatar_decorations", decos, 10, Rect{-150, -330, 300, 350}, 225, 262);

    // The partner's 14 costumes and the empty skin, then its animations.
    std::vector<Cell> partners;
    for (const char* skin : {"cloth_MlodgingOwner", "cloth_Mminsu", "cloth_MrentalCar",
                             "cloth_MshopAssistant", "cloth_MtexiDriver", "cloth_Mtourist", "cloth_Weugene",
                             "cloth_Whayoung", "cloth_Whotelier", "cloth_Wliquor", "cloth_Wminyoung",
                             "cloth_WshopAssistant", "cloth_Wsuzy", "cloth_WticketCounter", ""}) {
        std::string s = skin;
        partners.push_back({[s](SkeletonNode& n) {
                                if (!s.empty()) {
                                    (void)n.skeleton().setSkin(s);
                                }
                                n.skeleton().setSlotsToSetupPose();
                            },
                            partner, "normal", 0.4f});
    }
    for (const char* a :
         {"hello2", "question", "happy", "surprise", "think", "nod", "point", "sad", "thanks"}) {
        // The skin is fixed here, as only the movement changes. These 9 cells follow the 15 above
        // and complete three rows of 8.
        partners.push_back({[](SkeletonNode& n) {
                                (void)n.skeleton().setSkin("cloth_Wsuzy");
                                n.skeleton().setSlotsToSetupPose();
                            },
                            partner, a, 0.5f});
    }
    sheets.write("partner", partners, 8, figureArea, 195, 240);

    // The seated figure: both skins and tones, and its timer and loss animations.
    std::vector<Cell> seated;
    for (int g = 0; g < 2; ++g) {
        for (int t = 0; t < 3; ++t) {
            // Seven animations match the seven columns, so each row is one gender and tone. The
            // moment 0.7 s lies inside both the 1.5 s timer steps and the 2 s loss.
            for (const char* a : {"normal", "grade1", "grade2", "grade3", "grade4", "grade5", "lose"}) {
                Look l;
                l.gender = g;
                l.tone = t;
                l.hairStyle = t + g;
                l.hairColor = t + 1;
                l.eyeColor = t;
                seated.push_back({[l](SkeletonNode& n) { dressGame(n.skeleton(), l); }, game, a, 0.7f});
            }
        }
    }
    sheets.write("game", seated, 7, figureArea, 195, 240);

    // The item box waiting and opening.
    std::vector<Cell> boxes;
    for (float t : {0.0f, 0.5f}) {
        boxes.push_back({[](SkeletonNode& n) { n.skeleton().setSlotsToSetupPose(); }, box, "normal", t});
    }
    // The moments follow the opening: the squash at 0.2, the lid in flight at 0.4, fading at 0.6
    // and gone by 0.8, then the glow at rest at 1.2.
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f, 1.2f}) {
        boxes.push_back({[](SkeletonNode& n) { n.skeleton().setSlotsToSetupPose(); }, box, "boxOpen", t});
    }
    // Drawn at one pixel per unit. The rig's origin is at 100,170 on its canvas, so this area
    // takes in canvas x from -10 to 210 and y from -20 to 200.
    sheets.write("item_box", boxes, 7, Rect{-110, -190, 220, 220}, 220, 220);
    return 0;
}
