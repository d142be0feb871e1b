#include "importers/sportsdata/sportvu_server.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/files/dictionary_files.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "core/url_request_forms.h"
#include "importers/sportsdata/nested_xml_parser.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/base64.h"
#include "platform/net/udp.h"

#include <algorithm>
#include <mutex>
#include <string_view>

using platform::URLRequest;
using platform::URLResult;

namespace {

constexpr double kRequestTimeout = 30.0;
const CFStringRef kURLErrorDomain = CFSTR("NSURLErrorDomain");

CFRef<CFStringRef> serverText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

KQError errorWith(CFStringRef domain, long code, const std::string& description, const std::string& recovery)
{
    auto userInfo = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (!description.empty())
        CFDictionarySetValue(userInfo.get(), kCFErrorLocalizedDescriptionKey, serverText(description).get());
    if (!recovery.empty())
        CFDictionarySetValue(userInfo.get(), kCFErrorLocalizedRecoverySuggestionKey, serverText(recovery).get());
    return KQError::adopt(CFErrorCreate(kCFAllocatorDefault, domain, code, userInfo.get()));
}

std::string translated(CFStringRef english, CFStringRef comment)
{
    const NSAutoreleasePool pool;
    return CFStringToUTF8(KQTranslate(english, comment));
}

// The text of a status, as the platform words it.
std::string statusText(int status)
{
    switch (status) {
    case 400: return "bad request";
    case 401: return "unauthorized";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 408: return "request timed out";
    case 500: return "internal server error";
    case 501: return "unimplemented";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    case 504: return "gateway timed out";
    default: break;
    }
    if (status >= 100 && status < 200)
        return "informational";
    if (status >= 200 && status < 300)
        return "success";
    if (status >= 300 && status < 400)
        return "redirected";
    if (status >= 400 && status < 500)
        return "client error";
    return "server error";
}

// The root URL under the key of the application's "Info" list, or "".
std::string infoListURL(const char* key)
{
    const NSAutoreleasePool pool;
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("Info"), CFSTR("plist"), nullptr);
    if (!path)
        return {};
    const CFRef<CFDictionaryRef> info = FILE__DICTIONARY__read_path(CFStringToUTF8(path));
    const void* value = info ? CFDictionaryGetValue(info.get(), serverText(key).get()) : nullptr;
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value))
                                                             : std::string();
}

// The shared client of the server under the key, made again when its root URL has changed.
std::shared_ptr<KQSportVUXMLServer> sharedServer(const char* key, std::shared_ptr<KQSportVUXMLServer>& shared,
                                                 std::string& sharedAddress)
{
    const std::string url = KQSportVUXMLServer::serverAddress(key);
    if (url != sharedAddress || (!shared && !url.empty())) {
        sharedAddress = url;
        shared = url.empty() ? nullptr : KQSportVUXMLServer::initWithServerRootURL(url);
    }
    return shared;
}

KQError parseError(const std::string& message)
{
    return errorWith(CFSTR("NSXMLParserErrorDomain"), 1, message, {});
}

}  // namespace

KQError KQMakeError(long code, const std::string& description, const std::string& recoverySuggestion)
{
    return errorWith(KQErrorDomain, code, description, recoverySuggestion);
}

KQError KQURLError(int code, const std::string& description)
{
    return errorWith(kURLErrorDomain, code, description, {});
}

std::shared_ptr<KQSportVUXMLServer> KQSportVUXMLServer::initWithServerRootURL(const std::string& rootURL)
{
    if (rootURL.empty()) {
        core::cocoa::assertionFailed("serverRootURL");
        return nullptr;
    }
    return std::shared_ptr<KQSportVUXMLServer>(new KQSportVUXMLServer(rootURL.back() == '/' ? rootURL : rootURL + "/"));
}

std::string KQSportVUXMLServer::serverAddress(const char* key)
{
    const auto name = serverText(key);
    const CFTypeRef set = NSUserDefaults::standardUserDefaults()->objectForKey(name.get());
    if (set && CFGetTypeID(set) == CFStringGetTypeID()) {
        const std::string url = CFStringToUTF8(static_cast<CFStringRef>(set));
        if (isServerAddress(url))
            return url;
    }
    return infoListURL(key);
}

bool KQSportVUXMLServer::isServerAddress(const std::string& url)
{
    const auto text = serverText(url);
    const auto parsed = CFRef<CFURLRef>::adopt(text ? CFURLCreateWithString(nullptr, text.get(), nullptr) : nullptr);
    if (!parsed || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
        return false;
    std::string_view rest(url);
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!rest.starts_with(scheme))
            continue;
        rest.remove_prefix(scheme.size());
        // No user name or password in the address: the sign-in form carries them.
        const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        return !authority.empty() && authority.front() != ':' && authority.find('@') == std::string_view::npos;
    }
    return false;
}

bool KQSportVUXMLServer::setServerAddress(const char* key, const std::string& url)
{
    if (!isServerAddress(url))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(serverText(url).get(), serverText(key).get());
    return true;
}

std::shared_ptr<KQSportVUXMLServer> KQSportVUXMLServer::defaultSportVUXMLServer()
{
    static std::shared_ptr<KQSportVUXMLServer> server;
    static std::string address;
    return sharedServer(kFirstServerKey, server, address);
}

std::shared_ptr<KQSportVUXMLServer> KQSportVUXMLServer::defaultSportVU2XMLServer()
{
    static std::shared_ptr<KQSportVUXMLServer> server;
    static std::string address;
    return sharedServer(kSecondServerKey, server, address);
}

std::shared_ptr<KQSportVUXMLServer> KQSportVUXMLServer::copy() const
{
    auto copied = std::shared_ptr<KQSportVUXMLServer>(new KQSportVUXMLServer(rootURL_));
    copied->username_ = username_;
    copied->password_ = password_;
    return copied;
}

std::optional<URLRequest> KQSportVUXMLServer::requestForURI(std::string_view path) const
{
    std::string url = rootURL_;
    path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
    bool first = true;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (segment.empty())
            continue;
        const auto appended = platform::appendingPathSegment(first ? url : url + "/", segment);
        if (!appended)
            return std::nullopt;
        url = *appended;
        first = false;
    }
    URLRequest request;
    request.url = url;
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    request.timeoutInterval = kRequestTimeout;
    if (username_ || password_) {
        const std::string credentials = username_.value_or("") + ":" + password_.value_or("");
        request.setValue_forHTTPHeaderField(
            "Basic " + platform::base64Encode(std::vector<UInt8>(credentials.begin(), credentials.end())),
            "Authorization");
    }
    return request;
}

void KQSportVUXMLServer::setQuery(URLRequest& request, const std::string& query)
{
    if (!query.empty())
        kq_setHTTPPostParameters(request, {{"query", query}});
}

KQError KQSportVUXMLServer::badPathError() const
{
    return KQURLError(platform::URLErrorBadURL, "The path is not valid.");
}

KQError KQSportVUXMLServer::serverErrorForResponseStatus(int status)
{
    return KQMakeError(0, translated(CFSTR("SportVU Server Error"), CFSTR("SportVU importer error")), statusText(status));
}

std::unique_ptr<platform::xml::EventParser> KQSportVUXMLServer::xmlForRequest(const URLRequest& request,
                                                                             KQError& error) const
{
    URLResult result = platform::sendSynchronousRequest(request);
    if (result.transportError) {
        error = KQURLError(result.transportErrorCode, *result.transportError);
        return nullptr;
    }
    if (result.statusCode != 200) {
        error = serverErrorForResponseStatus(result.statusCode);
        return nullptr;
    }
    return KQNestedXMLParser::readerOf(std::move(result.body));
}

std::unique_ptr<platform::xml::EventParser> KQSportVUXMLServer::fetchXMLForMatchURI(const std::string& matchURI,
                                                                                   KQError& error) const
{
    const auto request = requestForURI(matchURI);
    if (!request) {
        error = badPathError();
        return nullptr;
    }
    return xmlForRequest(*request, error);
}

bool KQSportVUXMLServer::parseList(const URLRequest& request, std::shared_ptr<KQNestedXMLParserDelegate> root,
                                   KQError& error) const
{
    const auto xml = xmlForRequest(request, error);
    if (!xml)
        return false;
    const auto parser = KQNestedXMLParser::make(xml.get(), std::move(root));
    if (!parser->parse()) {
        error = parseError(parser->parserError());
        return false;
    }
    return true;
}

std::shared_ptr<KQSportVURoster> KQSportVUXMLServer::fetchRosterForSeason(long season, KQError& error) const
{
    const auto request = requestForURI("rosters/" + std::to_string(season));
    auto roster = std::make_shared<KQSportVURoster>();
    if (!request || !parseList(*request, roster, error))
        return nullptr;
    return roster;
}

std::optional<std::vector<std::shared_ptr<KQSportVUMatch>>> KQSportVUXMLServer::fetchMatchesForRequest(
    const URLRequest& request, KQError& error) const
{
    auto matches = fetchURLForRequest<KQSportVUMatch>(request, error);
    if (matches)
        std::stable_sort(matches->begin(), matches->end(), [](const auto& a, const auto& b) { return a->date > b->date; });
    return matches;
}

void KQSportVUXMLServer::runListFetch(const std::string& path, const std::string& query, ListWork work)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return;
    }
    std::optional<URLRequest> request = requestForURI(path);
    if (request)
        setQuery(*request, query);
    platform::net::runOnWorker([request = std::move(request), work = std::move(work)] { dispatch_async_main(work(request)); });
}

void KQSportVUXMLServer::fetchMatchesForQuery(const std::string& query, MatchesCallback callback)
{
    runListFetch("matches", query, [self = shared_from_this(), callback = std::move(callback)](
                                       const std::optional<URLRequest>& request) -> std::function<void()> {
        KQError error;
        auto list = request ? self->fetchMatchesForRequest(*request, error) : std::nullopt;
        return [list = std::move(list), error, callback] { callback(list, error); };
    });
}

void KQSportVUXMLServer::fetchDataForPath(const std::string& path, DataCallback callback)
{
    const std::optional<URLRequest> request = requestForURI(path);
    platform::net::runOnWorker([self = shared_from_this(), request, callback = std::move(callback)] {
        if (!request)
            return callback(std::nullopt, self->badPathError());
        URLResult result = platform::sendSynchronousRequest(*request);
        if (result.transportError)
            return callback(std::nullopt, KQURLError(result.transportErrorCode, *result.transportError));
        callback(std::move(result.body), result.statusCode == 200 ? KQError() : serverErrorForResponseStatus(result.statusCode));
    });
}

void KQSportVUXMLServer::performAccessCheck(std::function<void(bool, KQError)> block)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return;
    }
    const std::optional<URLRequest> request = requestForURI("pushServices");
    platform::net::runOnWorker([request, block = std::move(block)] {
        const URLResult result = platform::sendSynchronousRequest(*request);
        bool granted = false;
        KQError error;
        if (result.statusCode == 401 || result.transportErrorCode == platform::URLErrorUserCancelledAuthentication)
            granted = false;
        else if (result.transportError)
            error = KQURLError(result.transportErrorCode, *result.transportError);
        else if (result.statusCode != 200)
            error = serverErrorForResponseStatus(result.statusCode);
        else
            granted = true;
        dispatch_async_main([block, granted, error] { block(granted, error); });
    });
}

std::shared_ptr<platform::URLTransfer> KQSportVUXMLServer::asyncFetchDataForPath(const std::string& path,
                                                                                 ProgressBlock progress,
                                                                                 FinishBlock finish)
{
    const std::optional<URLRequest> request = requestForURI(path);
    if (!request) {
        finish({}, badPathError());
        return nullptr;
    }
    return startTransfer(*request, true, std::move(progress), std::move(finish));
}

std::shared_ptr<platform::URLTransfer> KQSportVUXMLServer::asyncSendPost(const std::string& text, const std::string& path,
                                                                         const std::string& filename, const std::string& key,
                                                                         ProgressBlock progress, FinishBlock finish)
{
    std::optional<URLRequest> request = requestForURI(path);
    if (!request) {
        finish({}, badPathError());
        return nullptr;
    }
    kq_setHTTPPostFile(*request, text, filename, key);
    return startTransfer(*request, false, std::move(progress), std::move(finish));
}

std::shared_ptr<platform::URLTransfer> KQSportVUXMLServer::startTransfer(const URLRequest& request, bool download,
                                                                         ProgressBlock progress, FinishBlock finish)
{
    finishBlock_ = std::move(finish);
    progressBlock_ = std::move(progress);
    download_ = download;
    responseData_.clear();
    downloadSize_ = 0;
    connectionError_ = {};
    auto self = shared_from_this();
    auto report = [self](double fraction) {
        if (self->progressBlock_)
            self->progressBlock_(fraction);
    };
    auto end = [self] {
        FinishBlock finishing = std::move(self->finishBlock_);
        self->finishBlock_ = nullptr;
        self->progressBlock_ = nullptr;
        if (finishing)
            finishing(self->responseData_, self->connectionError_);
    };
    platform::URLTransferEvents events;
    events.response = [self, report](int status, std::int64_t expectedLength) {
        self->responseData_.clear();
        self->connectionError_ = {};
        if (status == 200) {
            self->downloadSize_ = self->download_ ? expectedLength : 0;
            report(0.0);
        } else {
            self->connectionError_ = serverErrorForResponseStatus(status);
            self->downloadSize_ = 0;
            report(-1.0);
        }
    };
    events.data = [self, report](std::string_view piece) {
        self->responseData_.append(piece);
        if (self->download_ && self->downloadSize_ > 0)
            report(static_cast<double>(self->responseData_.size()) / static_cast<double>(self->downloadSize_));
    };
    events.sent = [self, report](std::int64_t sent, std::int64_t total) {
        if (!self->download_ && total > 0)
            report(static_cast<double>(sent) / static_cast<double>(total));
    };
    events.finished = [self, report, end] {
        if (self->downloadSize_ > 0)
            report(1.0);
        end();
    };
    events.failed = [self, end](int code, const std::string& description) {
        self->connectionError_ = KQURLError(code, description);
        end();
    };
    return platform::startTransfer(request, std::move(events));
}
