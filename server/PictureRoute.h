// PictureRoute: GET /Grammar/user_pic/<server id>.png, the profile pictures. Only a well-formed
// server id ever becomes part of a file name.
#pragma once

#include "server/Route.h"
#include "server/Store.h"

#include <string>
#include <string_view>

namespace server {

// The folder's path with its closing "/".
inline const std::string PICTURE_PREFIX = std::string(path::PROFILE_PICTURES) + "/";

class PictureRoute {
public:
    struct PictureName {
        std::string serverId;
    };

    explicit PictureRoute(Store& store)
        : _store(store) {}

    // The picture a path names; a refusal for anything under the folder that is not a server id.
    [[nodiscard]] static Checked<PictureName> check(std::string_view path);
    [[nodiscard]] Reply serve(const PictureName& request);

private:
    Store& _store;
};

} // namespace server
