#include "remote/companion_server.h"

#include "platform/cf/digest.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "remote/services.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::string_view kBearer = "Bearer ";

platform::net::HTTPResponse statusOnly(int status)
{
    return {status, "", ""};
}

platform::net::HTTPResponse written(HTTPResponseObject& response)
{
    platform::net::HTTPResponse result{response.status(), "", ""};
    for (const auto& [name, value] : response.httpHeaders())
        if (strcasecmp(name.c_str(), "Content-Type") == 0)
            result.contentType = value;
    if (std::optional<std::vector<platform::net::HTTPSharedBytes>> whole = response.takeBody()) {
        result.sharedBody = std::move(*whole);
        return result;
    }
    result.body.reserve(response.contentLength() - response.offset());
    while (!response.isDone()) {
        const std::string_view chunk = response.readDataOfLength(64 * 1024);
        if (chunk.empty())
            break;
        result.body.append(chunk);
    }
    return result;
}

bool isJSONContentType(std::string_view type)
{
    const std::string_view mediaType = type.substr(0, type.find(';'));
    return strncasecmp(mediaType.data(), "application/json", mediaType.size()) == 0 &&
           mediaType.size() == std::string_view("application/json").size();
}

bool tokenMatches(const platform::net::HTTPRequest& request, std::string_view token)
{
    const std::optional<std::string> authorization = request.header("Authorization");
    if (!authorization || authorization->compare(0, kBearer.size(), kBearer) != 0)
        return false;
    return ConstantTimeEqual(std::string_view(*authorization).substr(kBearer.size()), token);
}

bool isUTF8(const std::string& bytes)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                                             static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, false))
               .get() != nullptr;
}

CFTypeRef valueOf(CFDictionaryRef body, CFStringRef key)
{
    return body ? CFDictionaryGetValue(body, key) : nullptr;
}

}  // namespace

HTTPJSONResponse::HTTPJSONResponse(CFStringRef json) : HTTPJSONResponse(json ? CFStringToUTF8(json) : std::string()) {}

HTTPJSONResponse::HTTPJSONResponse(std::string json)
    : HTTPJSONResponse(std::vector<platform::net::HTTPSharedBytes>{std::make_shared<const std::string>(std::move(json))})
{
}

HTTPJSONResponse::HTTPJSONResponse(std::vector<platform::net::HTTPSharedBytes> pieces) : pieces_(std::move(pieces))
{
    std::erase_if(pieces_, [](const platform::net::HTTPSharedBytes& piece) { return !piece || piece->empty(); });
    for (const platform::net::HTTPSharedBytes& piece : pieces_)
        length_ += piece->size();
}

const std::string& HTTPJSONResponse::joined()
{
    static const std::string empty;
    if (pieces_.size() > 1) {
        std::string whole;
        whole.reserve(length_);
        for (const platform::net::HTTPSharedBytes& piece : pieces_)
            whole += *piece;
        pieces_ = {std::make_shared<const std::string>(std::move(whole))};
    }
    return pieces_.empty() ? empty : *pieces_.front();
}

std::optional<std::vector<platform::net::HTTPSharedBytes>> HTTPJSONResponse::takeBody()
{
    std::vector<platform::net::HTTPSharedBytes> rest;
    if (offset_ == 0)
        rest = std::move(pieces_);
    else if (offset_ < length_)
        rest = {std::make_shared<const std::string>(joined().substr(offset_))};
    pieces_.clear();
    offset_ = length_;
    return rest;
}

std::string_view HTTPJSONResponse::readDataOfLength(std::size_t length)
{
    if (offset_ >= length_)
        return {};
    const std::size_t count = std::min<std::size_t>(length, length_ - offset_);
    const std::string_view chunk = std::string_view(joined()).substr(offset_, count);
    offset_ += count;
    return chunk;
}

GZ32HTTPConnection::GZ32HTTPConnection()
{
    registerRequestHandlers();
}

void GZ32HTTPConnection::registerRequestHandlers()
{
    requestHandlers_.clear();
    for (const RequestHandlerFactory& factory : remoteServices().companionRoutes) {
        std::unique_ptr<RequestHandler> handler = factory();
        if (handler)
            requestHandlers_[handler->requestPath()] = std::move(handler);
    }
}

platform::net::HTTPResponse GZ32HTTPConnection::responseFor(const platform::net::HTTPRequest& request,
                                                            std::uint16_t listeningPort, std::string_view token)
{
    if (request.method != "POST")
        return statusOnly(405);
    if (!request.hasBody)
        return statusOnly(400);
    const std::string expectedHost = "localhost:" + std::to_string(listeningPort);
    const std::optional<std::string> host = request.header("Host");
    if (host != expectedHost) {
        std::fprintf(stderr, "GZ32HTTPConnection: %s - host (%s) and expectedHost (%s) did not match!\n", request.uri.c_str(),
                     host ? host->c_str() : "(null)", expectedHost.c_str());
        return statusOnly(403);
    }
    if (request.header("Origin") || !tokenMatches(request, token)) {
        std::fprintf(stderr, "GZ32HTTPConnection: %s - refused: %s\n", request.uri.c_str(),
                     request.header("Origin") ? "a request with an Origin" : "no valid token");
        return statusOnly(403);
    }
    platform::net::HTTPResponse response = authenticatedResponseFor(request);
    response.authenticated = true;
    return response;
}

platform::net::HTTPResponse GZ32HTTPConnection::authenticatedResponseFor(const platform::net::HTTPRequest& request)
{
    const std::optional<std::string> contentType = request.header("Content-Type");
    if ((contentType && !isJSONContentType(*contentType)) || (!contentType && !request.body.empty()))
        return statusOnly(415);
    if (request.body.empty() || !isUTF8(request.body))
        return statusOnly(400);
    const CFRef<CFTypeRef> body = JSONObjectWithData(request.body);
    if (!body || CFGetTypeID(body.get()) != CFDictionaryGetTypeID())
        return statusOnly(400);
    const auto handler = requestHandlers_.find(request.uri);
    if (handler == requestHandlers_.end())
        return statusOnly(404);
    std::unique_ptr<HTTPResponseObject> response = handler->second->handleRequest(static_cast<CFDictionaryRef>(body.get()));
    return response ? written(*response) : statusOnly(500);
}

GZ32HTTPServer::GZ32HTTPServer()
    : token_(HexText(SecureRandomBytes(kTokenBytes))),
      server_([this](const platform::net::HTTPRequest& request) {
          return connection_.responseFor(request, listeningPort(), token_);
      })
{
}

GZ32HTTPServer* GZ32HTTPServer::sharedInstance()
{
    static GZ32HTTPServer* shared = new GZ32HTTPServer;
    return shared;
}

void GZ32HTTPServer::start()
{
    connection_.registerRequestHandlers();
    std::string error;
    if (server_.start(port_, &error))
        std::fprintf(stderr, "LocalHTTPInterface started on port %d\n", static_cast<int>(server_.listeningPort()));
    else
        std::fprintf(stderr, "LocalHTTPInterface failed to start: %s\n", error.c_str());
}

void GZ32HTTPServer::shutdown()
{
    server_.stop();
}

bool GZ32HTTPServer::isRunning() const
{
    return server_.isRunning();
}

std::uint16_t GZ32HTTPServer::listeningPort() const
{
    return server_.listeningPort();
}

HTTPFieldRefusal::HTTPFieldRefusal(const std::string& field, bool missing)
    : HTTPJSONResponse(std::string("{\"error\":\"") + (missing ? "missing" : "invalid") + "\",\"field\":\"" + field + "\"}")
{
}

void GZ32BodyReader::markWrong(CFStringRef key)
{
    if (!wrongType)
        wrongKey = CFStringToUTF8(key);
    wrongType = true;
}

std::unique_ptr<HTTPResponseObject> GZ32BodyReader::refusal(std::initializer_list<std::pair<const char*, bool>> failedChecks) const
{
    if (wrongType)
        return std::make_unique<HTTPFieldRefusal>(wrongKey, false);
    for (const auto& [field, failed] : failedChecks)
        if (failed)
            return std::make_unique<HTTPFieldRefusal>(
                field, !valueOf(body, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(field)).get()));
    return nullptr;
}

std::optional<std::string> GZ32BodyReader::string(CFStringRef key)
{
    const CFTypeRef value = valueOf(body, key);
    if (!value)
        return std::nullopt;
    if (CFGetTypeID(value) != CFStringGetTypeID()) {
        markWrong(key);
        return std::nullopt;
    }
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

std::optional<double> GZ32BodyReader::number(CFStringRef key)
{
    const CFTypeRef value = valueOf(body, key);
    if (!value)
        return std::nullopt;
    double number = 0;
    if (CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number)) {
        markWrong(key);
        return std::nullopt;
    }
    return number;
}

std::optional<long long> GZ32BodyReader::integer(CFStringRef key)
{
    const std::optional<double> number = this->number(key);
    if (!number)
        return std::nullopt;
    if (std::trunc(*number) != *number || std::fabs(*number) > 9.0e15) {
        markWrong(key);
        return std::nullopt;
    }
    return static_cast<long long>(*number);
}

std::optional<bool> GZ32BodyReader::boolean(CFStringRef key)
{
    const CFTypeRef value = valueOf(body, key);
    if (!value)
        return std::nullopt;
    if (CFGetTypeID(value) != CFBooleanGetTypeID()) {
        markWrong(key);
        return std::nullopt;
    }
    return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0;
}
