// Rig: builds one skeleton file and the pictures its attachments name. Parts are drawn in
// "canvas" coordinates (y down, the figure's feet at the canvas origin point), so a picture and
// its attachment are placed by the same numbers; the rig turns them into bone space (y up).
#pragma once

#include "art/generator/Draw.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace figures {

using art::Rgba;
using Json = nlohmann::json;
using DrawFn = std::function<void(cairo_t*)>;

// A rectangle of the canvas (y down).
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// One picture of the package: drawn in canvas coordinates into `box`.
struct FigurePicture {
    std::string name;
    std::string folder; // package folder
    std::string atlas;  // atlas base name
    Box box;
    DrawFn draw;
};

using Color4 = std::array<double, 4>;
inline constexpr Color4 SHOWN{1, 1, 1, 1};
inline constexpr Color4 HIDDEN{0, 0, 0, 0};

class Rig {
public:
    // originX, originY: the canvas point that is (0, 0) of the skeleton.
    Rig(std::string folder, std::string atlas, double originX, double originY)
        : _folder(std::move(folder))
        , _atlas(std::move(atlas))
        , _originX(originX)
        , _originY(originY) {}

    // A bone whose origin (its pivot) is at canvas (x, y).
    void bone(const std::string& name, const std::string& parent, double x, double y) {
        double wx = x - _originX, wy = _originY - y;
        Json b = {{"name", name}};
        double px = 0, py = 0;
        if (!parent.empty()) {
            b["parent"] = parent;
            px = _bones.at(parent).first;
            py = _bones.at(parent).second;
        }
        if (wx - px != 0) {
            b["x"] = wx - px;
        }
        if (wy - py != 0) {
            b["y"] = wy - py;
        }
        _bones[name] = {wx, wy};
        _boneList.push_back(b);
    }

    void slot(const std::string& name, const std::string& bone, const std::string& attachment = {},
              Color4 color = SHOWN) {
        Json s = {{"name", name}, {"bone", bone}};
        if (!attachment.empty()) {
            s["attachment"] = attachment;
        }
        if (color != SHOWN) {
            s["color"] = color;
        }
        _slotBone[name] = bone;
        _slots.push_back(s);
    }

    // A region attachment showing `picture`, drawn by `draw` into `box`. A picture name already
    // registered is reused (the draw function is then ignored), so skins can share pictures.
    void region(const std::string& skin, const std::string& slot, const std::string& attachment,
                const std::string& picture, Box box, DrawFn draw) {
        addPicture(picture, box, std::move(draw));
        const Box& b = _boxes.at(picture);
        auto [bx, by] = _bones.at(_slotBone.at(slot));
        double cx = b.x + b.w / 2 - _originX, cy = _originY - (b.y + b.h / 2);
        _skins[skin][slot][attachment] = {{"path", picture},
                                          {"x", round2(cx - bx)},
                                          {"y", round2(cy - by)},
                                          {"width", b.w},
                                          {"height", b.h}};
    }

    void addPicture(const std::string& picture, Box box, DrawFn draw) {
        if (_boxes.count(picture)) {
            return;
        }
        _boxes[picture] = box;
        _pictures.push_back({picture, _folder, _atlas, box, std::move(draw)});
    }

    Json& animation(const std::string& name) { return _animations[name]; }
    [[nodiscard]] bool hasSkin(const std::string& skin) const { return _skins.count(skin) > 0; }
    void emptySkin(const std::string& skin) { _skins[skin] = Json::object(); }

    [[nodiscard]] Json json() const {
        Json skins = Json::object();
        for (const auto& [name, skin] : _skins) {
            skins[name] = skin;
        }
        return {{"format", "ov-skeleton-1"},
                {"bones", _boneList},
                {"slots", _slots},
                {"skins", skins},
                {"animations", _animations}};
    }
    // In the order the slots draw them (a picture several slots show counts at the first), so an
    // atlas packed in this order draws a figure from as few runs of pages as it can.
    [[nodiscard]] std::vector<FigurePicture> pictures() const {
        std::map<std::string, std::size_t> firstSlot;
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            const std::string& slot = _slots[i]["name"].get_ref<const std::string&>();
            for (const auto& [skinName, skin] : _skins) {
                if (!skin.contains(slot)) {
                    continue;
                }
                for (const auto& attachment : skin[slot]) {
                    firstSlot.try_emplace(attachment["path"].get<std::string>(), i);
                }
            }
        }
        std::vector<FigurePicture> ordered = _pictures;
        std::stable_sort(ordered.begin(), ordered.end(), [&](const FigurePicture& a, const FigurePicture& b) {
            auto at = [&](const FigurePicture& p) {
                auto found = firstSlot.find(p.name);
                return found == firstSlot.end() ? _slots.size() : found->second;
            };
            return at(a) < at(b);
        });
        return ordered;
    }

private:
    static double round2(double v) {
        return static_cast<double>(static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100;
    }

    std::string _folder, _atlas;
    double _originX, _originY;
    std::map<std::string, std::pair<double, double>> _bones; // world position in bone space
    Json _boneList = Json::array();
    Json _slots = Json::array();
    std::map<std::string, std::string> _slotBone;
    std::map<std::string, Json> _skins;
    Json _animations = Json::object();
    std::map<std::string, Box> _boxes;
    std::vector<FigurePicture> _pictures;
};

// Builds one animation's timelines. Keys ease in and out unless told otherwise.
class Anim {
public:
    explicit Anim(Json& target, double duration)
        : _j(target) {
        _j = {{"duration", duration}, {"bones", Json::object()}, {"slots", Json::object()}};
    }
    Anim& rotate(const std::string& bone, std::vector<std::pair<double, double>> keys) {
        Json& t = _j["bones"][bone]["rotate"];
        t = Json::array();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Json k = {{"time", keys[i].first}, {"angle", keys[i].second}};
            ease(k, i + 1 < keys.size());
            t.push_back(k);
        }
        return *this;
    }
    Anim& translate(const std::string& bone, std::vector<std::array<double, 3>> keys) {
        return vector2(bone, "translate", keys);
    }
    Anim& scale(const std::string& bone, std::vector<std::array<double, 3>> keys) {
        return vector2(bone, "scale", keys);
    }
    // nullopt hides the attachment from that key on.
    Anim& attach(const std::string& slot, std::vector<std::pair<double, std::optional<std::string>>> keys) {
        Json& t = _j["slots"][slot]["attachment"];
        t = Json::array();
        for (auto& [time, name] : keys) {
            t.push_back({{"time", time}, {"name", name ? Json(*name) : Json(nullptr)}});
        }
        return *this;
    }
    Anim& color(const std::string& slot, std::vector<std::pair<double, Color4>> keys) {
        Json& t = _j["slots"][slot]["color"];
        t = Json::array();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Json k = {{"time", keys[i].first}, {"color", keys[i].second}};
            ease(k, i + 1 < keys.size());
            t.push_back(k);
        }
        return *this;
    }

private:
    static void ease(Json& key, bool notLast) {
        if (notLast) {
            key["curve"] = {0.25, 0, 0.75, 1};
        }
    }
    Anim& vector2(const std::string& bone, const char* kind, const std::vector<std::array<double, 3>>& keys) {
        Json& t = _j["bones"][bone][kind];
        t = Json::array();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Json k = {{"time", keys[i][0]}, {"x", keys[i][1]}, {"y", keys[i][2]}};
            ease(k, i + 1 < keys.size());
            t.push_back(k);
        }
        return *this;
    }
    Json& _j;
};

// One generated skeleton: its file name (without ".json") and folder.
struct FigureOutput {
    std::string name;
    std::string folder;
    Json json;
    std::vector<FigurePicture> pictures;
};

FigureOutput buildAvatar();
FigureOutput buildPartner();
FigureOutput buildGameFigure();
FigureOutput buildItemBox();
// The decoration item buttons "btn_deco/...": pictures only.
std::vector<FigurePicture> decorationButtons();

} // namespace figures
