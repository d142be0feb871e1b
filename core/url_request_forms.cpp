#include "core/url_request_forms.h"

#include "platform/cf/url.h"

#include <vector>

const char* const KQMultipartFileBoundary = "---------------------------14737809831466499882746641449";

namespace {

std::string formEncoded(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (kept)
            encoded += c;
        else if (c == ' ')
            encoded += '+';
        else
            encoded += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return encoded;
}

// A quoted-string's content: no line breaks, quotes and backslashes escaped.
std::string quotedContent(const std::string& text)
{
    std::string quoted;
    for (const char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

}  // namespace

void kq_setHTTPPostParameters(platform::URLRequest& request, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string body;
    for (const auto& [key, value] : pairs)
        body += (body.empty() ? "" : "&") + formEncoded(key) + "=" + formEncoded(value);
    request.method = "POST";
    request.body = body;
    request.setValue_forHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    request.setValue_forHTTPHeaderField(std::to_string(body.size()), "Content-Length");
}

void kq_setHTTPPostFile(platform::URLRequest& request, const std::optional<std::string>& text,
                        const std::string& filename, const std::string& key)
{
    if (!text)
        return;
    const std::string boundary = KQMultipartFileBoundary;
    request.method = "POST";
    request.body = "--" + boundary + "\r\n" + "Content-Disposition: attachment; name=\"" + quotedContent(key) +
                   "\"; filename=\"" + quotedContent(filename) + "\"\r\n" + "Content-Type: text/xml\r\n\r\n" + *text +
                   "\r\n" + "--" + boundary + "--\r\n";
    request.setValue_forHTTPHeaderField("multipart/form-data; boundary=" + boundary, "Content-Type");
    request.setValue_forHTTPHeaderField(std::to_string(request.body.size()), "Content-Length");
}

CFStringRef enhancedEncodeURLStringWithEncoding(CFStringRef text, CFStringEncoding encoding)
{
    const auto plain = CFRef<CFStringRef>::adopt(CFURLCreateStringByReplacingPercentEscapes(nullptr, text, CFSTR("")));
    if (!plain)
        return nullptr;
    return CFURLCreateStringByAddingPercentEscapes(nullptr, text, nullptr, CFSTR("[]{}<>()/\\|~?!@#$^&%*+=,:; '\"`"), encoding);
}

CFStringRef encodedUrlParameterStringFromDictionary_encoding(CFDictionaryRef parameters, CFStringEncoding encoding)
{
    CFMutableStringRef joined = CFStringCreateMutable(nullptr, 0);
    if (!parameters)
        return joined;
    const CFIndex count = CFDictionaryGetCount(parameters);
    std::vector<const void*> keys(static_cast<std::size_t>(count)), values(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(parameters, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
        const auto key = static_cast<CFStringRef>(keys[static_cast<std::size_t>(i)]);
        const auto value = static_cast<CFStringRef>(values[static_cast<std::size_t>(i)]);
        if (CFGetTypeID(key) != CFStringGetTypeID() || CFGetTypeID(value) != CFStringGetTypeID())
            continue;
        const auto name = CFRef<CFStringRef>::adopt(enhancedEncodeURLStringWithEncoding(key, encoding));
        const auto text = CFRef<CFStringRef>::adopt(enhancedEncodeURLStringWithEncoding(value, encoding));
        if (CFStringGetLength(joined) > 0)
            CFStringAppend(joined, CFSTR("&"));
        if (name)
            CFStringAppend(joined, name.get());
        CFStringAppend(joined, CFSTR("="));
        if (text)
            CFStringAppend(joined, text.get());
    }
    return joined;
}
