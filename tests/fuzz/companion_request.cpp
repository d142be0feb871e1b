// Requests to the companion link's loopback server: any bytes are read within the parser's bounds,
// and every complete request is routed (with the server's token, so that the handlers' checks run)
// without harm; no timeline is open, so nothing is changed.
#include "app/remote_communication.h"
#include "platform/cf/cf.h"
#include "platform/net/http_request.h"
#include "remote/companion_server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static const bool registered = (registerRemoteServices(), true);
    static GZ32HTTPConnection router;
    (void)registered;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    while (!bytes.empty()) {
        const platform::net::HTTPParseResult parsed = platform::net::parseHTTPRequest(bytes);
        if (parsed.status != platform::net::HTTPParseStatus::complete)
            break;
        if (parsed.consumed == 0 || parsed.consumed > bytes.size() || parsed.request.body.size() > platform::net::kMaxHTTPBodyBytes)
            std::abort();
        const platform::net::HTTPResponse response =
            router.responseFor(parsed.request, 7000, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
        if (response.status < 200 || response.status > 599)
            std::abort();
        bytes.remove_prefix(parsed.consumed);
    }
    return 0;
}
