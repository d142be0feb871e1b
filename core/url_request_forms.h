// Request bodies of the importers' servers: a form POST of text pairs and a multipart POST of one
// XML file. Any thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/net/url_loading.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The fixed boundary of kq_setHTTPPostFile.
extern const char* const KQMultipartFileBoundary;

// A POST whose body is the pairs "key=value" joined by "&", in order: letters, digits and "-._~"
// stay, a blank becomes "+", every other UTF-8 byte "%XX". Content-Type form encoding,
// Content-Length the body's length.
void kq_setHTTPPostParameters(platform::URLRequest& request, const std::vector<std::pair<std::string, std::string>>& pairs);
// Without a text nothing changes; otherwise a multipart POST of one part: the field name and file
// name (carriage returns and line feeds removed, quotes escaped), "text/xml", the text.
void kq_setHTTPPostFile(platform::URLRequest& request, const std::optional<std::string>& text,
                        const std::string& filename, const std::string& key);

// The text with percent escapes (in the encoding; only UTF-8 is known) for every character not
// legal in a URL and for [ ] { } < > ( ) / \ | ~ ? ! @ # $ ^ & % * + = , : ; space, quotes and the
// grave accent: a new string, or null when the text's own escapes cannot be read.
CFStringRef enhancedEncodeURLStringWithEncoding(CFStringRef text, CFStringEncoding encoding);
// "name=value" for every entry (in the dictionary's order), joined by "&", both escaped as above:
// a new string.
CFStringRef encodedUrlParameterStringFromDictionary_encoding(CFDictionaryRef parameters, CFStringEncoding encoding);
