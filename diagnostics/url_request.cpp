// Building the service client's requests.
#include "diagnostics/url_request.h"

#include "core/text/cf_strings.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <algorithm>

const char* const KQFenwyBoundaryPrefix = "4k0Rowanbel2E8";

namespace {

constexpr double kDefaultTimeout = 60.0;
constexpr auto kDefaultCachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
constexpr const char* kCRLF = "\r\n";

// Every character but the unreserved ones is escaped, so that "&", "=" and "+" stay inside a value.
std::string percentEncoded(const std::string& text)
{
    const CFRef<CFStringRef> plain = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(CFURLCreateStringByAddingPercentEscapes(
        nullptr, plain.get(), nullptr, CFSTR("!$&'()*+,;=:@/"), kCFStringEncodingUTF8));
    return CFStringToUTF8(escaped.get());
}

std::string formEncoded(const KQParameters& parameters)
{
    std::string body;
    for (const auto& [key, value] : parameters)
        body += (body.empty() ? "" : "&") + percentEncoded(key) + "=" + percentEncoded(value);
    return body;
}

std::string jsonEncoded(const KQParameters& parameters)
{
    const CFRef<CFMutableDictionaryRef> object = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const auto& [key, value] : parameters)
        CFDictionarySetValue(object.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)).get(),
                             CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value)).get());
    return dataWithJSONObject(object.get(), false).value_or("");
}

// The prefix and a new random UUID without its hyphens.
std::string newBoundary()
{
    std::string uuid = CFStringToUTF8(Unique_ID_ns());
    uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
    return KQFenwyBoundaryPrefix + uuid;
}

std::string multipartBody(const std::string& delimiter, const KQParameters& fields, const std::vector<KQUploadFile>& files)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += delimiter + kCRLF + "Content-Disposition: form-data; name=\"" + name + "\"" + kCRLF + kCRLF + value + kCRLF;
    for (const KQUploadFile& file : files)
        body += delimiter + kCRLF + "Content-Disposition: form-data; name=\"" + file.name() + "\"; filename=\"" +
                file.fileName() + "\"" + kCRLF + "Content-Type:" + file.type() + kCRLF + kCRLF + file.data() + kCRLF;
    if (!body.empty())
        body += delimiter + "--" + kCRLF;
    return body;
}

}  // namespace

KQUploadFile::KQUploadFile(std::string name, std::string fileName, std::string type, std::string data)
    : name_(std::move(name)), fileName_(std::move(fileName)), type_(std::move(type)), data_(std::move(data))
{
    if (name_.empty() || fileName_.empty() || type_.empty())
        platform::developerLog(platform::LogLevel::Error, "diagnostics/url_request", "paramenter cannot be nil");
}

KQURLRequest::KQURLRequest(const std::string& requestURL, platform::URLCachePolicy policy, double timeout)
{
    url = requestURL;
    method.clear();
    cachePolicy = policy;
    timeoutInterval = timeout;
}

void KQURLRequest::setHeaderFields(const KQParameters& headers)
{
    for (const auto& [field, value] : headers)
        setValue_forHTTPHeaderField(value, field);
}

KQURLRequest KQURLRequest::initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
    const std::string& url, int method, int encoding, const KQParameters& headers, const KQParameters* body,
    platform::URLCachePolicy cachePolicy, double timeout)
{
    KQURLRequest request(url, cachePolicy, timeout);
    if (method == GET) {
        request.method = "GET";
        request.setHeaderFields(headers);
    } else if (method == POST) {
        request.method = "POST";
        if (encoding == form) {
            request.setValue_forHTTPHeaderField("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
            request.setHeaderFields(headers);
            if (body)
                request.body = formEncoded(*body);
        } else if (encoding == json) {
            request.setValue_forHTTPHeaderField("application/json; charset=utf-8", "Content-Type");
            if (body)
                request.body = jsonEncoded(*body);
        }
    }
    return request;
}

KQURLRequest KQURLRequest::initWithURL_headerParameters_bodyParameters_files_cachePolicy_timeoutInterval(
    const std::string& url, const KQParameters& headers, const KQParameters& fields, const std::vector<KQUploadFile>& files,
    platform::URLCachePolicy cachePolicy, double timeout)
{
    KQURLRequest request(url, cachePolicy, timeout);
    request.method = "POST";
    request.setHeaderFields(headers);
    const std::string boundary = newBoundary();
    request.setValue_forHTTPHeaderField("multipart/form-data; charset=utf-8; boundary=" + boundary, "Content-Type");
    request.body = multipartBody("--" + boundary, fields, files);
    return request;
}

KQURLRequest KQURLRequest::requestGetWithURL_headerParameters(const std::string& url, const KQParameters& headers)
{
    return initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
        url, GET, form, headers, nullptr, kDefaultCachePolicy, kDefaultTimeout);
}

KQURLRequest KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters(const std::string& url,
                                                                              const KQParameters& headers,
                                                                              const KQParameters& body)
{
    return initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
        url, POST, form, headers, &body, kDefaultCachePolicy, kDefaultTimeout);
}

KQURLRequest KQURLRequest::jsonPOSTWithURL_headerParameters_bodyParameters(const std::string& url,
                                                                           const KQParameters& headers,
                                                                           const KQParameters& body)
{
    return initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
        url, POST, json, headers, &body, kDefaultCachePolicy, kDefaultTimeout);
}

KQURLRequest KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters_files(const std::string& url,
                                                                                    const KQParameters& headers,
                                                                                    const KQParameters& fields,
                                                                                    const std::vector<KQUploadFile>& files)
{
    return initWithURL_headerParameters_bodyParameters_files_cachePolicy_timeoutInterval(url, headers, fields, files,
                                                                                          kDefaultCachePolicy, kDefaultTimeout);
}
