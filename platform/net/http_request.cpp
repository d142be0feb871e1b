#include "platform/net/http_request.h"

#include <algorithm>
#include <cctype>

namespace platform::net {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxChunkLine = 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isToken(std::string_view text)
{
    static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 32 && byte < 127 && kSeparators.find(c) == std::string_view::npos;
    });
}

bool hasControlCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 32 && c != '\t') || byte == 127;
    });
}

HTTPParseResult failure(HTTPParseStatus status, int errorStatus)
{
    HTTPParseResult result;
    result.status = status;
    result.errorStatus = errorStatus;
    return result;
}

bool parseRequestLine(std::string_view line, HTTPRequest& request)
{
    const std::size_t firstSpace = line.find(' ');
    const std::size_t lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return false;
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view uri = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (!isToken(method) || uri.empty() || uri.find(' ') != std::string_view::npos || hasControlCharacters(uri))
        return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return false;
    request.method = method;
    request.uri = uri;
    request.version = version;
    return true;
}

bool parseHeaderLine(std::string_view line, HTTPRequest& request)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
        return false;
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (hasControlCharacters(value))
        return false;
    request.headers.emplace_back(line.substr(0, colon), value);
    return true;
}

std::optional<std::size_t> parseDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::size_t>(c - '0');
    return value;
}

// The declared length: none when absent; SIZE_MAX when malformed or contradictory.
std::optional<std::size_t> declaredLength(const HTTPRequest& request)
{
    std::optional<std::size_t> length;
    for (const auto& [name, value] : request.headers) {
        if (!equalsIgnoringCase(name, "Content-Length"))
            continue;
        const std::optional<std::size_t> parsed = parseDecimal(value);
        if (!parsed || (length && *length != *parsed))
            return SIZE_MAX;
        length = parsed;
    }
    return length;
}

// Reads chunks from `at`; on completion the body is filled and `at` is past the trailers.
HTTPParseStatus readChunks(std::string_view buffer, std::size_t& at, std::string& body, int& errorStatus)
{
    for (;;) {
        const std::size_t lineEnd = buffer.find(kLineEnd, at);
        if (lineEnd == std::string_view::npos)
            return buffer.size() - at > kMaxChunkLine ? (errorStatus = 400, HTTPParseStatus::invalid) : HTTPParseStatus::incomplete;
        std::string_view sizeText = buffer.substr(at, lineEnd - at);
        sizeText = trimmed(sizeText.substr(0, sizeText.find(';')));
        if (sizeText.empty() || sizeText.size() > 8 || !std::all_of(sizeText.begin(), sizeText.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            errorStatus = 400;
            return HTTPParseStatus::invalid;
        }
        const std::size_t size = std::stoul(std::string(sizeText), nullptr, 16);
        if (size > kMaxHTTPBodyBytes - body.size()) {
            errorStatus = 413;
            return HTTPParseStatus::tooLarge;
        }
        at = lineEnd + kLineEnd.size();
        if (size == 0)
            break;
        if (buffer.size() - at < size + kLineEnd.size())
            return HTTPParseStatus::incomplete;
        if (buffer.substr(at + size, kLineEnd.size()) != kLineEnd) {
            errorStatus = 400;
            return HTTPParseStatus::invalid;
        }
        body.append(buffer.substr(at, size));
        at += size + kLineEnd.size();
    }
    // Trailer fields, ignored, up to the empty line.
    for (std::size_t trailers = 0;; ++trailers) {
        const std::size_t lineEnd = buffer.find(kLineEnd, at);
        if (lineEnd == std::string_view::npos)
            return buffer.size() - at > kMaxChunkLine ? (errorStatus = 400, HTTPParseStatus::invalid) : HTTPParseStatus::incomplete;
        if (trailers > kMaxHTTPHeaderCount || lineEnd - at > kMaxChunkLine) {
            errorStatus = 400;
            return HTTPParseStatus::invalid;
        }
        const bool last = lineEnd == at;
        at = lineEnd + kLineEnd.size();
        if (last)
            return HTTPParseStatus::complete;
    }
}

}  // namespace

std::optional<std::string> HTTPRequest::header(std::string_view name) const
{
    for (const auto& [field, value] : headers)
        if (equalsIgnoringCase(field, name))
            return value;
    return std::nullopt;
}

bool HTTPRequest::keepAlive() const
{
    const std::optional<std::string> connection = header("Connection");
    if (version == "HTTP/1.0")
        return connection && equalsIgnoringCase(*connection, "keep-alive");
    return !connection || !equalsIgnoringCase(*connection, "close");
}

HTTPParseResult parseHTTPRequest(std::string_view buffer)
{
    const std::size_t headerEnd = buffer.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos)
        return buffer.size() > kMaxHTTPHeaderBytes ? failure(HTTPParseStatus::tooLarge, 431) : HTTPParseResult{};
    if (headerEnd + 4 > kMaxHTTPHeaderBytes)
        return failure(HTTPParseStatus::tooLarge, 431);

    HTTPParseResult result;
    HTTPRequest& request = result.request;
    std::string_view head = buffer.substr(0, headerEnd + kLineEnd.size());
    std::size_t lineEnd = head.find(kLineEnd);
    if (!parseRequestLine(head.substr(0, lineEnd), request))
        return failure(HTTPParseStatus::invalid, 400);
    for (std::size_t at = lineEnd + kLineEnd.size(); at < head.size(); at = lineEnd + kLineEnd.size()) {
        lineEnd = head.find(kLineEnd, at);
        const std::string_view line = head.substr(at, lineEnd - at);
        if (line.front() == ' ' || line.front() == '\t' || !parseHeaderLine(line, request))
            return failure(HTTPParseStatus::invalid, 400);
        if (request.headers.size() > kMaxHTTPHeaderCount)
            return failure(HTTPParseStatus::tooLarge, 431);
    }

    std::size_t at = headerEnd + 4;
    const std::optional<std::string> transferEncoding = request.header("Transfer-Encoding");
    const std::optional<std::size_t> length = declaredLength(request);
    if (transferEncoding) {
        if (!equalsIgnoringCase(*transferEncoding, "chunked") || length)
            return failure(HTTPParseStatus::invalid, 400);
        int errorStatus = 0;
        const HTTPParseStatus status = readChunks(buffer, at, request.body, errorStatus);
        if (status != HTTPParseStatus::complete)
            return status == HTTPParseStatus::incomplete ? HTTPParseResult{} : failure(status, errorStatus);
        request.hasBody = true;
    } else if (length) {
        if (*length == SIZE_MAX)
            return failure(HTTPParseStatus::invalid, 400);
        if (*length > kMaxHTTPBodyBytes)
            return failure(HTTPParseStatus::tooLarge, 413);
        if (buffer.size() - at < *length)
            return HTTPParseResult{};
        request.body = buffer.substr(at, *length);
        request.hasBody = true;
        at += *length;
    }
    result.status = HTTPParseStatus::complete;
    result.consumed = at;
    return result;
}

std::string_view HTTPReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string serializeHTTPResponseHead(int status, std::string_view contentType, std::size_t contentLength, bool keepAlive)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(HTTPReasonPhrase(status)) + "\r\n";
    if (!contentType.empty())
        text += "Content-Type: " + std::string(contentType) + "\r\n";
    text += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return text;
}

std::string serializeHTTPResponse(int status, std::string_view contentType, std::string_view body, bool keepAlive)
{
    std::string text = serializeHTTPResponseHead(status, contentType, body.size(), keepAlive);
    text += body;
    return text;
}

}  // namespace platform::net
