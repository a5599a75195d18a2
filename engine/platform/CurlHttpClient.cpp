/*
 * Runs HTTP requests on libcurl's multi interface without a thread of its own. Sending loads
 * libcurl if needed, configures a transfer and adds it to the multi handle; pumping then moves the
 * data and collects finished transfers. A result is not handed over directly but posted to the UI
 * task queue, so an id passes from the running transfers to the posted set before its completion
 * runs. Cancelling works in either stage. Sending and pumping must happen on the UI thread, and
 * data moves only while pumping continues.
 */
#include "engine/platform/CurlHttpClient.h"

#include "engine/core/Assert.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/SharedLibrary.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

// The libcurl functions this client calls. Where the build delays libraries, libcurl is opened
// at the first request rather than with the program (it and what it pulls in cost every start
// more than 10 ms); otherwise they are linked.
#define OV_CURL_FUNCTIONS(X)                                                                                 \
    X(curl_global_init)                                                                                      \
    X(curl_global_cleanup)                                                                                   \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_poll)                                                                                       \
    X(curl_slist_append)                                                                                     \
    X(curl_slist_free_all)

namespace engine {

// One pointer for each function in the list above, with its type taken from the curl header. A
// function has to be added to that list before it can be called through this table.
struct CurlHttpClient::Api {
#define OV_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    OV_CURL_FUNCTIONS(OV_CURL_MEMBER)
#undef OV_CURL_MEMBER
};

namespace {

#if OV_DELAY_LOADED_LIBRARIES
bool bindAll(const SharedLibrary& library, CurlHttpClient::Api& api) {
    bool complete = true;
// The bind call stands before "&& complete", so the remaining names are still tried after one has
// failed.
#define OV_CURL_BIND(name) complete = library.bind(api.name, #name) && complete;
    OV_CURL_FUNCTIONS(OV_CURL_BIND)
#undef OV_CURL_BIND
    return complete;
}
#endif

Result<CurlHttpClient::Api> loadApi() {
#if OV_DELAY_LOADED_LIBRARIES
    return SharedLibrary::load<CurlHttpClient::Api>(OV_CURL_LIBRARY, "the HTTP client", bindAll);
#else
    CurlHttpClient::Api api;
#define OV_CURL_BIND(name) api.name = &::name;
    OV_CURL_FUNCTIONS(OV_CURL_BIND)
#undef OV_CURL_BIND
    return api;
#endif
}

// The deleters keep a pointer to the function table, so the table must outlive each handle and
// list they free. unique_ptr skips the deleter for null, so an empty pointer never reaches
// libcurl.
struct EasyCleanup {
    const CurlHttpClient::Api* api = nullptr;
    void operator()(CURL* easy) const { api->curl_easy_cleanup(easy); }
};
struct SlistFree {
    const CurlHttpClient::Api* api = nullptr;
    void operator()(curl_slist* list) const { api->curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyCleanup>;
using SlistPtr = std::unique_ptr<curl_slist, SlistFree>;

constexpr int MAX_REDIRECTS = 5;

// Carriage return and line feed end a header line in HTTP, so neither may appear in a name or a
// value.
bool isHeaderSafe(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The cast matters where char is signed: tolower is undefined for negative values
               // other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// Holds a reference to the function table and calls through it on destruction, so it must be
// destroyed before the table. The handle is null if libcurl could not create one; sending checks
// for that.
struct CurlHttpClient::Multi {
    const Api& api;
    CURLM* handle = nullptr;
    explicit Multi(const Api& functions)
        : api(functions)
        , handle(functions.curl_multi_init()) {}
    ~Multi() { api.curl_multi_cleanup(handle); }
};

// Everything one request needs until it ends. libcurl keeps raw pointers to this object, its error
// buffer and its request body, so it lives on the heap and must not be copied or moved while its
// handle is in use.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCompletion onDone;
    EasyPtr easy;
    SlistPtr headers;
    std::string response;
    const char* refusal = nullptr; // why the transfer was stopped from our side
    char errorText[CURL_ERROR_SIZE] = {};

    // Returning less than it was given stops the transfer.
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // Checked before appending, so the stored reply never passes the limit. With a limit of
        // 1000 and 900 bytes held, a chunk of 100 fits and one of 200 stops the transfer.
        if (transfer.response.size() + bytes > transfer.request.maxReplyBytes) {
            transfer.refusal = "reply larger than allowed";
            return 0;
        }
        transfer.response.append(data, bytes);
        return bytes;
    }
    // Nothing is asked to come encoded, so an encoded reply is not what was asked for.
    static std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        constexpr std::string_view ENCODING = "content-encoding:";
        // libcurl passes one complete header line at a time, line ending included, which is why
        // the value is trimmed at both ends before the comparison.
        if (startsWithIgnoringCase(line, ENCODING)) {
            std::string_view value = line.substr(ENCODING.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
                value.remove_suffix(1);
            if (!value.empty() && !startsWithIgnoringCase(value, "identity")) {
                transfer.refusal = "reply in an encoding not asked for";
                return 0;
            }
        }
        return size * count;
    }
};

CurlHttpClient::CurlHttpClient(UiTaskQueue& queue)
    : CurlHttpClient(queue, Options{}) {}

CurlHttpClient::CurlHttpClient(UiTaskQueue& queue, Options options)
    : _queue(queue)
    , _options(options) {}

// Order matters: the easy handles leave the multi handle before they are freed, the multi handle
// goes next, and the global cleanup comes last. If libcurl was never loaded there is nothing to
// undo.
CurlHttpClient::~CurlHttpClient() {
    if (!_api)
        return;
    for (auto& [id, transfer] : _transfers)
        _api->curl_multi_remove_handle(_multi->handle, transfer->easy.get());
    _transfers.clear();
    _multi.reset();
    _api->curl_global_cleanup();
}

// Loads libcurl at the first call and returns at once on later ones. A failed load is remembered
// and reported again without another attempt.
Status CurlHttpClient::prepare() {
    if (_api)
        return {};
    if (_loadError)
        return Error{*_loadError};
    auto api = loadApi();
    if (!api) {
        _loadError = api.error().message;
        return api.error();
    }
    // The table moves to the heap before anything refers to it, since the multi handle and the
    // deleters keep its address.
    _api = std::make_unique<Api>(*api);
    _api->curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = std::make_unique<Multi>(*_api);
    return {};
}

// Returns 0 when the request cannot be started, and the completion is then never called. Up to the
// point where the transfer joins the map, each early return frees the handle and the headers
// through their owners.
HttpRequestId CurlHttpClient::send(HttpRequest request, HttpCompletion onDone) {
    ENGINE_ASSERT(_queue.isUiThread(), "CurlHttpClient::send off the UI thread");
    if (!prepare() || !_multi->handle)
        return 0;
    const Api& curl = *_api;
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = EasyPtr(curl.curl_easy_init(), EasyCleanup{&curl});
    transfer->headers = SlistPtr(nullptr, SlistFree{&curl});
    if (!transfer->easy)
        return 0;
    transfer->id = _nextId++;
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    CURL* easy = transfer->easy.get();
    const HttpRequest& r = transfer->request;

    // A header with a line break would let its value write further headers.
    for (const auto& header : r.headers) {
        if (!isHeaderSafe(header.name) || !isHeaderSafe(header.value))
            return 0;
        std::string line = header.name + ": " + header.value;
        // Appending returns the head of the list, or null on failure with the old list left intact
        // and still owned here.
        curl_slist* grown = curl.curl_slist_append(transfer->headers.get(), line.c_str());
        if (!grown)
            return 0;
        // Released before the reset because the new head is usually the old one: a reset alone
        // would free the list just extended.
        transfer->headers.release();
        transfer->headers.reset(grown);
    }
    if (r.method == HttpMethod::Post) {
        // No "Expect: 100-continue" round trip before larger bodies.
        curl_slist* grown = curl.curl_slist_append(transfer->headers.get(), "Expect:");
        if (!grown)
            return 0;
        transfer->headers.release();
        transfer->headers.reset(grown);
    }

    curl.curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit, so a reply cannot lead the client to another scheme such as
    // file.
    curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                          static_cast<long>(_options.connectTimeout.count()));
    // Together with the next option this ends a transfer that stays below one byte per second for
    // the idle time, even if the total time has not run out.
    curl.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_options.idleTimeout.count()));
    curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.totalTimeout.count()));
    // A declared length over the limit is refused before the body comes.
    curl.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the check of its
    // chain.
    curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Transfer::appendBody);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Transfer::readHeader);
    curl.curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets pump() get from a finished easy handle back to its transfer.
    curl.curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (transfer->headers)
        curl.curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    switch (r.method) {
    case HttpMethod::Get:
        curl.curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Only GET follows redirects. A POST answered with 302 ends there, and that status reaches
        // the completion as a reply.
        curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MAX_REDIRECTS));
        break;
    case HttpMethod::Post:
        curl.curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy this data. It stays valid because the body belongs to the
        // transfer, which outlives its use of the handle.
        curl.curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl.curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        break;
    }

    if (curl.curl_multi_add_handle(_multi->handle, easy) != CURLM_OK)
        return 0;
    // Read before the transfer is moved into the map.
    HttpRequestId id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
    return id;
}

// A running transfer is detached and destroyed. One that has finished but whose completion is
// still queued loses its entry in the posted set, which makes the queued task return without
// calling anyone. An unknown id has no effect.
void CurlHttpClient::cancel(HttpRequestId id) {
    if (auto it = _transfers.find(id); it != _transfers.end()) {
        _api->curl_multi_remove_handle(_multi->handle, it->second->easy.get());
        _transfers.erase(it);
        return;
    }
    _posted.erase(id);
}

void CurlHttpClient::pump() {
    ENGINE_ASSERT(_queue.isUiThread(), "CurlHttpClient::pump off the UI thread");
    if (_transfers.empty())
        return;
    const Api& curl = *_api; // transfers exist only once it is loaded
    int running = 0;
    // Does what work is possible without waiting; the body and header callbacks run inside this
    // call.
    curl.curl_multi_perform(_multi->handle, &running);
    int queued = 0;
    while (CURLMsg* message = curl.curl_multi_info_read(_multi->handle, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* raw = nullptr;
        curl.curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = _transfers.find(raw->id);
        if (it == _transfers.end())
            continue;
        // Taken out of the map first, so from here on the transfer is owned locally and freed at
        // the end of this pass.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        _transfers.erase(it);
        // Copied before the handle is removed, because the message is no longer valid after that.
        CURLcode code = message->data.result;
        curl.curl_multi_remove_handle(_multi->handle, transfer->easy.get());

        long status = 0;
        curl.curl_easy_getinfo(transfer->easy.get(), CURLINFO_RESPONSE_CODE, &status);
        HttpResult result = [&]() -> HttpResult {
            if (code != CURLE_OK) {
                // Our own refusal comes first, since libcurl would only report that a callback
                // failed. Next comes its detailed text, and last the general text for the code.
                std::string cause = transfer->refusal        ? transfer->refusal
                                    : transfer->errorText[0] ? transfer->errorText
                                                             : curl.curl_easy_strerror(code);
                return Error{transfer->request.url + ": " + cause};
            }
            // A 404 becomes an error and its body is dropped; a 204 or an unfollowed 302 is still
            // a reply.
            if (status >= 400)
                return Error{transfer->request.url + ": HTTP " + std::to_string(status)};
            return HttpReply{static_cast<int>(status), std::move(transfer->response)};
        }();

        HttpRequestId id = transfer->id;
        _posted.insert(id);
        _queue.post([this, alive = _lifetime.weak(), id, onDone = std::move(transfer->onDone),
                     result = std::move(result)]() mutable {
            // The lifetime is tested first because the posted set belongs to the client, which may
            // be gone by now. Erasing nothing means the request was cancelled after it had
            // finished.
            if (!alive.isAlive() || _posted.erase(id) == 0)
                return;
            if (onDone)
                onDone(std::move(result));
        });
    }
}

// Blocks until a transfer has socket activity or the timeout passes. It moves no data itself, so
// pump() has to follow.
void CurlHttpClient::waitForActivity(std::chrono::milliseconds timeout) {
    if (!_multi)
        return; // nothing was ever sent, so nothing can become ready
    _api->curl_multi_poll(_multi->handle, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

} // namespace engine
