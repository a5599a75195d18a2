/*
 * Keeps the server addresses in static strings that start from compile-time values and can be
 * redirected at run time. NetManager reads them anew for each request, so a redirect affects only
 * requests built after it. The Facebook id is fixed, and pointAtServer leaves it alone.
 */
#include "src/net/NetSettings.h"

#include "protocol/Paths.h"
#include "src/net/UrlEncoding.h"

namespace app {

// Each build sets these through compile definitions; these are the defaults.
#ifndef OV_URL_PUBLIC
#define OV_URL_PUBLIC "https://grammar.dasom.example"
#endif
#ifndef OV_URL_PROFILE_PIC
#define OV_URL_PROFILE_PIC "https://grammar-pic.dasom.example/Grammar/user_pic"
#endif
#ifndef OV_URL_OV_LOGIN
#define OV_URL_OV_LOGIN "https://portal.dasom.example/api/member/security/"
#endif
#ifndef OV_URL_OV_HOME
#define OV_URL_OV_HOME "https://portal.dasom.example/"
#endif
#ifndef OV_FACEBOOK_APP_ID
#define OV_FACEBOOK_APP_ID "100000000000000"
#endif

std::string NetSettings::_urlPublic = OV_URL_PUBLIC;
std::string NetSettings::_urlProfilePic = OV_URL_PROFILE_PIC;
std::string NetSettings::_urlOvLogin = OV_URL_OV_LOGIN;
std::string NetSettings::_urlOvHome = OV_URL_OV_HOME;

const std::string& NetSettings::URL_PUBLIC() {
    return _urlPublic;
}

const std::string& NetSettings::URL_PROFILE_PIC() {
    return _urlProfilePic;
}

const std::string& NetSettings::URL_OV_LOGIN() {
    return _urlOvLogin;
}

const std::string& NetSettings::URL_OV_HOME() {
    return _urlOvHome;
}

const std::string& NetSettings::FACEBOOK_APP_ID() {
    static const std::string id = OV_FACEBOOK_APP_ID;
    return id;
}

void NetSettings::pointAtServer(const std::string& baseUrl) {
    std::string base = baseUrl;
    // Removes all trailing slashes, not just one, because the parts appended below would otherwise
    // follow a doubled slash.
    while (base.ends_with('/'))
        base.pop_back();
    _urlPublic = base;
    _urlProfilePic = base + protocol::path::PROFILE_PICTURES;
    _urlOvLogin = base + protocol::path::PORTAL_LOGIN;
    _urlOvHome = base + "/";
}

std::string NetSettings::profilePictureUrl(const std::string& uniqId) {
    // The id is encoded as one segment, so a slash inside it cannot change the folder.
    return _urlProfilePic + "/" + encodePathSegment(uniqId) + protocol::path::PICTURE_SUFFIX;
}

void NetSettings::resetForTests() {
    // Undoes pointAtServer, whose redirect would otherwise last into the next test.
    _urlPublic = OV_URL_PUBLIC;
    _urlProfilePic = OV_URL_PROFILE_PIC;
    _urlOvLogin = OV_URL_OV_LOGIN;
    _urlOvHome = OV_URL_OV_HOME;
}

} // namespace app
