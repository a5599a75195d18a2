/*
 * Turns a picture path into a server id, then answers with the stored PNG, a 404 or a storage
 * failure.
 */
#include "server/PictureRoute.h"

namespace server {

Checked<PictureRoute::PictureName> PictureRoute::check(std::string_view path) {
    // The path must already start with PICTURE_PREFIX; substr throws on a shorter one.
    const std::string_view name = path.substr(PICTURE_PREFIX.size());
    const std::string_view suffix = path::PICTURE_SUFFIX;
    if (!name.ends_with(suffix) || !isServerId(name.substr(0, name.size() - suffix.size())))
        return refused(400, "picture name is not a server id");
    return PictureName{std::string(name.substr(0, name.size() - suffix.size()))};
}

Reply PictureRoute::serve(const PictureName& request) {
    auto png = _store.picture(request.serverId);
    if (!png)
        return storageFailure(png.error());
    if (!png->has_value())
        return refused(404, "no picture");
    Reply reply{200, std::move(**png), "image/png"};
    // A new upload replaces the picture under the same path, so caches must revalidate.
    reply.headers.push_back({"Cache-Control", "no-cache"});
    return reply;
}

} // namespace server
