// HTTP/1.1 requests read from a byte stream, within fixed bounds: a request line and headers of at
// most kMaxHTTPHeaderBytes and kMaxHTTPHeaderCount fields, a body of at most kMaxHTTPBodyBytes,
// given by Content-Length or in chunks. Obsolete line folding, a Content-Length that is not plain
// digits, two different lengths, or a length together with chunks are refused. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

inline constexpr std::size_t kMaxHTTPHeaderBytes = 16 * 1024;
inline constexpr std::size_t kMaxHTTPHeaderCount = 64;
inline constexpr std::size_t kMaxHTTPBodyBytes = 1024 * 1024;

struct HTTPRequest {
    std::string method;
    std::string uri;       // as received, query included
    std::string version;   // "HTTP/1.1" or "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers;   // in order, values trimmed
    std::string body;
    bool hasBody = false;  // a Content-Length or chunks were given (a length of 0 counts)

    // The first field of that name (compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;
    // Whether the connection stays open after the answer (HTTP/1.1 without "Connection: close").
    bool keepAlive() const;
};

enum class HTTPParseStatus {
    incomplete,   // more bytes are needed
    complete,     // a request is read; `consumed` bytes belong to it
    invalid,      // malformed: answer 400 and close
    tooLarge,     // over a bound: answer 413 (431 for headers) and close
};

struct HTTPParseResult {
    HTTPParseStatus status = HTTPParseStatus::incomplete;
    std::size_t consumed = 0;
    int errorStatus = 0;   // the status to answer for invalid and tooLarge
    HTTPRequest request;
};

// Reads the first request of the buffer.
HTTPParseResult parseHTTPRequest(std::string_view buffer);

// The text of a whole response with a body (Content-Length always set; Content-Type when given).
std::string serializeHTTPResponse(int status, std::string_view contentType, std::string_view body, bool keepAlive);
// The status line and headers of such a response, up to the blank line that ends them.
std::string serializeHTTPResponseHead(int status, std::string_view contentType, std::size_t contentLength, bool keepAlive);
// The reason phrase of a status ("OK", "Not Found"…); "Status" for one not known here.
std::string_view HTTPReasonPhrase(int status);

}  // namespace platform::net
