// The HTTP requests of the service client: a GET with header fields, a POST with a form-encoded or
// JSON body, and a POST with a multipart form that carries files. Texts travel as UTF-8, whose
// character-set name ("utf-8") the content types carry. Every request reloads, ignoring locally
// cached data, and fails after 60 seconds without progress. Any thread.
#pragma once

#include "platform/net/url_loading.h"

#include <string>
#include <utility>
#include <vector>

// Field names to values, in the order given: header fields, form parameters, multipart fields.
using KQParameters = std::vector<std::pair<std::string, std::string>>;

// The fixed first part of every multipart boundary.
extern const char* const KQFenwyBoundaryPrefix;

// One file of a multipart form: form field name, file name, content type and content.
class KQUploadFile {
public:
    // Every text is required; an empty one is a programming error, said on the developer log.
    KQUploadFile(std::string name, std::string fileName, std::string type, std::string data);

    const std::string& name() const { return name_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& type() const { return type_; }
    const std::string& data() const { return data_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
    void setType(std::string type) { type_ = std::move(type); }
    void setData(std::string data) { data_ = std::move(data); }

private:
    std::string name_;
    std::string fileName_;
    std::string type_;
    std::string data_;
};

class KQURLRequest : public platform::URLRequest {
public:
    enum Method { GET = 0, POST = 1 };
    enum ParameterEncoding { form = 0, json = 1 };

    // Method 0: GET with the header fields; body parameters are not used. Method 1: POST with the
    // content type of the encoding, then the header fields (which may replace it), and the body:
    // the form encoding of the parameters ("k=v" pairs joined by "&", both percent-encoded), or
    // their compact JSON object; without parameters (null) no body. Other codes: URL, cache
    // policy and time-out only.
    static KQURLRequest initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
        const std::string& url, int method, int encoding, const KQParameters& headers, const KQParameters* body,
        platform::URLCachePolicy cachePolicy, double timeout);
    // A multipart POST: the header fields, then "Content-Type: multipart/form-data; charset=utf-8;
    // boundary=…" (a new boundary per request: the prefix and 32 random hexadecimal digits), and a
    // body of the fields, then the files, closed by the final delimiter; empty without either.
    static KQURLRequest initWithURL_headerParameters_bodyParameters_files_cachePolicy_timeoutInterval(
        const std::string& url, const KQParameters& headers, const KQParameters& fields,
        const std::vector<KQUploadFile>& files, platform::URLCachePolicy cachePolicy, double timeout);

    // The constructors above with the defaults.
    static KQURLRequest requestGetWithURL_headerParameters(const std::string& url, const KQParameters& headers);
    static KQURLRequest requestPOSTWithURL_headerParameters_bodyParameters(const std::string& url, const KQParameters& headers,
                                                                           const KQParameters& body);
    // The JSON POST carries only its content type and body.
    static KQURLRequest jsonPOSTWithURL_headerParameters_bodyParameters(const std::string& url, const KQParameters& headers,
                                                                        const KQParameters& body);
    static KQURLRequest requestPOSTWithURL_headerParameters_bodyParameters_files(const std::string& url,
                                                                                 const KQParameters& headers,
                                                                                 const KQParameters& fields,
                                                                                 const std::vector<KQUploadFile>& files);

private:
    KQURLRequest(const std::string& url, platform::URLCachePolicy cachePolicy, double timeout);
    void setHeaderFields(const KQParameters& headers);
};
