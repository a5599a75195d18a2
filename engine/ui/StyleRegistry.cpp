/*
 * Keeps looks, text formats and a picture lookup by name, and answers a failed lookup with a
 * fallback instead of an error: the shared empty look, a null format or no picture. Setting a look
 * or adding a format under a name already present replaces the entry.
 */
#include "engine/ui/StyleRegistry.h"

namespace engine {

std::shared_ptr<TextFormat> StyledFormat::forControl() const {
    if (!format)
        return std::make_shared<TextFormat>();
    switch (sharing) {
    case FormatSharing::Copy:
        return std::make_shared<TextFormat>(*format);
    case FormatSharing::Shared:
        return format;
    }
    return format;
}

void StyleRegistry::setLook(ControlKind kind, std::string styleName, Look look) {
    _looks[Key{kind, std::move(styleName)}] = std::move(look);
}

const Look& StyleRegistry::look(ControlKind kind, std::string_view styleName) const {
    if (auto it = _looks.find(Key{kind, std::string(styleName)}); it != _looks.end())
        return it->second;
    if (auto it = _looks.find(Key{kind, std::string()}); it != _looks.end())
        return it->second;
    return _empty;
}

bool StyleRegistry::hasLook(ControlKind kind, std::string_view styleName) const {
    return _looks.contains(Key{kind, std::string(styleName)});
}

// Reusing a name puts a new object in the map, so holders of the earlier one keep it and don't see
// the new values.
std::shared_ptr<TextFormat> StyleRegistry::addFormat(std::string name, TextFormat format) {
    auto shared = std::make_shared<TextFormat>(std::move(format));
    _formats[std::move(name)] = shared;
    return shared;
}

std::shared_ptr<TextFormat> StyleRegistry::format(std::string_view name) const {
    auto it = _formats.find(name);
    return it == _formats.end() ? nullptr : it->second;
}

std::optional<TextureRegion> StyleRegistry::picture(std::string_view name) const {
    if (name.empty() || !_pictures)
        return std::nullopt;
    return _pictures(name);
}

} // namespace engine
