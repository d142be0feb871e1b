// KQSportVUXMLServer: the client of a tracking-data server, an HTTP service answering in XML. One
// object per server: its root URL (always ending in "/") and the user's credentials, which every
// request built afterwards carries as Basic authorization. Paths are appended to the root one
// percent-encoded segment at a time ("." and ".." refused), so a server-supplied path never leaves
// the root's host. Requests ignore caches and time out after 30 s; credentials never travel over
// plain http except to this machine (the URL loading refuses them).
// The list fetches start on the main thread, work on a worker and answer on the main queue; the
// synchronous readers run on the calling thread; an asynchronous transfer reports on the thread
// that started it, one transfer per object at a time.
#pragma once

#include "importers/sportsdata/sportvu_model.h"
#include "platform/cf/error.h"
#include "platform/net/url_loading.h"
#include "platform/xml/xml_events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using KQError = CFRef<CFErrorRef>;

// An error of KQErrorDomain with the code and texts (texts as given, not translated here).
KQError KQMakeError(long code, const std::string& description, const std::string& recoverySuggestion = {});
// The error of a failed transfer: the platform's URL error domain and code.
KQError KQURLError(int code, const std::string& description);

class KQSportVUXMLServer : public std::enable_shared_from_this<KQSportVUXMLServer> {
public:
    using MatchesCallback = std::function<void(std::optional<std::vector<std::shared_ptr<KQSportVUMatch>>>, KQError)>;
    using DataCallback = std::function<void(std::optional<std::string>, KQError)>;
    using ProgressBlock = std::function<void(double)>;
    using FinishBlock = std::function<void(const std::string& data, KQError)>;

    // A server for the root URL; an empty one is reported ("serverRootURL") and gives null.
    static std::shared_ptr<KQSportVUXMLServer> initWithServerRootURL(const std::string& rootURL);
    // The settings of the servers' root URLs.
    static constexpr const char* kFirstServerKey = "KQSportVUXMLServerURL";
    static constexpr const char* kSecondServerKey = "KQSportVU2XMLServerURL";
    // The root URL of a server: the analyst's setting under the key, else the value under the same
    // key in the application's "Info" list; "" for none.
    static std::string serverAddress(const char* key);
    // Whether the text is a root URL a server can have: http or https with a host.
    static bool isServerAddress(const std::string& url);
    // Stores the analyst's root URL under the key; false (nothing stored) for no server address.
    static bool setServerAddress(const char* key, const std::string& url);
    // The shared client of the first server, for its root URL (kFirstServerKey); null without one.
    // A new client replaces it once the root URL changes.
    static std::shared_ptr<KQSportVUXMLServer> defaultSportVUXMLServer();
    // The shared client of the second server (kSecondServerKey); null without one.
    static std::shared_ptr<KQSportVUXMLServer> defaultSportVU2XMLServer();
    // A new client with the root URL and credentials, and no transfer.
    std::shared_ptr<KQSportVUXMLServer> copy() const;

    const std::string& serverRootURL() const { return rootURL_; }
    const std::optional<std::string>& username() const { return username_; }
    const std::optional<std::string>& password() const { return password_; }
    void setUsername(std::optional<std::string> username) { username_ = std::move(username); }
    void setPassword(std::optional<std::string> password) { password_ = std::move(password); }

    // A GET for the path under the root; none when a segment is "." or "..".
    std::optional<platform::URLRequest> requestForURI(std::string_view path) const;
    // The request becomes a form POST with the one field "query" when the query is not empty.
    static void setQuery(platform::URLRequest& request, const std::string& query);

    // Sends the request on the calling thread: a reader over the answer, not yet run, or null with
    // the transfer's error or the server error of a status other than 200.
    std::unique_ptr<platform::xml::EventParser> xmlForRequest(const platform::URLRequest& request, KQError& error) const;
    std::unique_ptr<platform::xml::EventParser> fetchXMLForMatchURI(const std::string& matchURI, KQError& error) const;
    std::shared_ptr<KQSportVURoster> fetchRosterForSeason(long season, KQError& error) const;
    // One object per child of the root element: matches sorted newest date first; other classes
    // in document order.
    std::optional<std::vector<std::shared_ptr<KQSportVUMatch>>> fetchMatchesForRequest(const platform::URLRequest& request,
                                                                                       KQError& error) const;
    template <KQNestedXMLElementClass T>
    std::optional<std::vector<std::shared_ptr<T>>> fetchURLForRequest(const platform::URLRequest& request,
                                                                      KQError& error) const
    {
        std::vector<std::shared_ptr<T>> list;
        if (!parseList(request, KQNestedXMLArrayDelegate<T>::delegateForArray(list), error))
            return std::nullopt;
        return list;
    }

    // Main thread only: the match list for the query (POST "query") or all (GET) of "matches".
    void fetchMatchesForQuery(const std::string& query, MatchesCallback callback);
    // Main thread only: a list of any element class from the path.
    template <KQNestedXMLElementClass T>
    void fetchPath(const std::string& path, const std::string& query,
                   std::function<void(std::optional<std::vector<std::shared_ptr<T>>>, KQError)> callback)
    {
        runListFetch(path, query, [self = shared_from_this(), callback = std::move(callback)](
                                      const std::optional<platform::URLRequest>& request) {
            KQError error;
            auto list = request ? self->fetchURLForRequest<T>(*request, error) : std::nullopt;
            if (!request)
                error = self->badPathError();
            return [list = std::move(list), error, callback] { callback(list, error); };
        });
    }
    // The bytes of the path; the completion runs on the worker. A status other than 200 gives the
    // bytes with the server error.
    void fetchDataForPath(const std::string& path, DataCallback callback);
    // Main thread only: asks "pushServices" whether the credentials are accepted; the block gets
    // (granted, error) on the main queue: a 401 or a refused authorization gives (false, null).
    void performAccessCheck(std::function<void(bool, KQError)> block);
    // The error of a status other than 200: "SportVU Server Error" and the status's text.
    static KQError serverErrorForResponseStatus(int status);

    // Asynchronous transfers on the calling thread's event loop; progress 0.0 at a 200 response,
    // -1.0 at another, fractions as bytes arrive (download with a known length) or are sent
    // (upload), 1.0 at the end when the length was known; finish gets the bytes and the error.
    std::shared_ptr<platform::URLTransfer> asyncFetchDataForPath(const std::string& path, ProgressBlock progress,
                                                                 FinishBlock finish);
    // An upload of the text as a multipart form POST: one part, "text/xml", field key, file name.
    std::shared_ptr<platform::URLTransfer> asyncSendPost(const std::string& text, const std::string& path,
                                                         const std::string& filename, const std::string& key,
                                                         ProgressBlock progress, FinishBlock finish);

private:
    explicit KQSportVUXMLServer(std::string rootURL) : rootURL_(std::move(rootURL)) {}
    bool parseList(const platform::URLRequest& request, std::shared_ptr<KQNestedXMLParserDelegate> root,
                   KQError& error) const;
    KQError badPathError() const;
    using ListWork = std::function<std::function<void()>(const std::optional<platform::URLRequest>&)>;
    void runListFetch(const std::string& path, const std::string& query, ListWork work);
    std::shared_ptr<platform::URLTransfer> startTransfer(const platform::URLRequest& request, bool download,
                                                         ProgressBlock progress, FinishBlock finish);

    std::string rootURL_;
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    // The current asynchronous transfer.
    std::string responseData_;
    std::int64_t downloadSize_ = 0;
    KQError connectionError_;
    FinishBlock finishBlock_;
    ProgressBlock progressBlock_;
    bool download_ = false;
};
