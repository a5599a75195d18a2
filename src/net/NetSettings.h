// NetSettings: the addresses of the application server, its picture folder and the portal login,
// and the Facebook application id. Build settings; the desktop shell may point the three
// addresses at one local stand-in server before the client is created.
#pragma once

#include <string>

namespace app {

class NetSettings {
public:
    // Base address (scheme, host, port) of the application server; operation paths follow it.
    static const std::string& URL_PUBLIC();
    // The profile-picture folder: "/" + server id + ".png" follows it.
    static const std::string& URL_PROFILE_PIC();
    // The portal's login address, ending in "/": ID "/" password "/json" follows it.
    static const std::string& URL_OV_LOGIN();
    // The portal's home page, which the portal login step offers beside the login.
    static const std::string& URL_OV_HOME();
    static const std::string& FACEBOOK_APP_ID();

    // One server that stands in for all four ("http://127.0.0.1:8080"); a trailing "/" is dropped.
    static void pointAtServer(const std::string& baseUrl);

    // The picture of the learner with server id `uniqId`.
    [[nodiscard]] static std::string profilePictureUrl(const std::string& uniqId);

    static void resetForTests();

private:
    static std::string _urlPublic;
    static std::string _urlProfilePic;
    static std::string _urlOvLogin;
    static std::string _urlOvHome;
};

} // namespace app
