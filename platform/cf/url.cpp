// URLs: parsing into scheme, authority, path, query and fragment, resolution of relative URLs
// (dot segments removed), path operations, and percent escaping in UTF-8.
#include "platform/cf/url.h"

#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

namespace {

constexpr CFTypeID kURLTypeID = 29;

struct Components {
    std::u16string scheme;   // empty for a relative reference
    bool hasAuthority = false;
    std::u16string authority;
    std::u16string path;
    std::optional<std::u16string> query;
    std::optional<std::u16string> fragment;
};

bool isAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

bool contains(const char* set, char16_t c)
{
    for (const char* p = set; *p; ++p)
        if (static_cast<char16_t>(*p) == c)
            return true;
    return false;
}

// Characters that an escaped name or path keeps as they are.
bool isPathSafe(char16_t c)
{
    return isAlpha(c) || isDigit(c) || contains("-._~!$&'()*+,;=:@/", c);
}

// Characters that may appear in a URL string ("%" only as the start of an escape).
bool isURLCharacter(char16_t c)
{
    return isPathSafe(c) || contains("?#[]", c);
}

bool validURLString(const std::u16string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            if (i + 2 >= s.size() || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2]))
                return false;
            i += 2;
        } else if (!isURLCharacter(s[i])) {
            return false;
        }
    }
    return true;
}

Components parse(const std::u16string& s)
{
    Components c;
    size_t i = 0;
    size_t colon = s.find_first_of(u":/?#");
    if (colon != std::u16string::npos && s[colon] == u':' && colon > 0 && isAlpha(s[0])) {
        bool schemeChars = true;
        for (size_t k = 1; k < colon; ++k)
            schemeChars = schemeChars && (isAlpha(s[k]) || isDigit(s[k]) || contains("+-.", s[k]));
        if (schemeChars) {
            c.scheme = s.substr(0, colon);
            i = colon + 1;
        }
    }
    if (s.compare(i, 2, u"//") == 0) {
        size_t end = s.find_first_of(u"/?#", i + 2);
        if (end == std::u16string::npos)
            end = s.size();
        c.hasAuthority = true;
        c.authority = s.substr(i + 2, end - i - 2);
        i = end;
    }
    size_t pathEnd = s.find_first_of(u"?#", i);
    if (pathEnd == std::u16string::npos)
        pathEnd = s.size();
    c.path = s.substr(i, pathEnd - i);
    i = pathEnd;
    if (i < s.size() && s[i] == u'?') {
        size_t end = s.find(u'#', i);
        if (end == std::u16string::npos)
            end = s.size();
        c.query = s.substr(i + 1, end - i - 1);
        i = end;
    }
    if (i < s.size())
        c.fragment = s.substr(i + 1);
    return c;
}

std::u16string compose(const Components& c)
{
    std::u16string s;
    if (!c.scheme.empty())
        s += c.scheme + u":";
    if (c.hasAuthority)
        s += u"//" + c.authority;
    s += c.path;
    if (c.query)
        s += u"?" + *c.query;
    if (c.fragment)
        s += u"#" + *c.fragment;
    return s;
}

std::u16string removeDotSegments(std::u16string input)
{
    std::u16string output;
    auto dropLastOutputSegment = [&output] {
        size_t slash = output.rfind(u'/');
        output.erase(slash == std::u16string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        if (input.starts_with(u"../"))
            input.erase(0, 3);
        else if (input.starts_with(u"./"))
            input.erase(0, 2);
        else if (input.starts_with(u"/./"))
            input.erase(0, 2);
        else if (input == u"/.")
            input = u"/";
        else if (input.starts_with(u"/../")) {
            input.erase(0, 3);
            dropLastOutputSegment();
        } else if (input == u"/..") {
            input = u"/";
            dropLastOutputSegment();
        } else if (input == u"." || input == u"..")
            input.clear();
        else {
            size_t next = input.find(u'/', input[0] == u'/' ? 1 : 0);
            if (next == std::u16string::npos)
                next = input.size();
            output += input.substr(0, next);
            input.erase(0, next);
        }
    }
    return output;
}

Components resolve(const Components& base, const Components& ref)
{
    if (!ref.scheme.empty()) {
        Components t = ref;
        t.path = removeDotSegments(ref.path);
        return t;
    }
    Components t;
    t.scheme = base.scheme;
    if (ref.hasAuthority) {
        t.hasAuthority = true;
        t.authority = ref.authority;
        t.path = removeDotSegments(ref.path);
        t.query = ref.query;
    } else {
        t.hasAuthority = base.hasAuthority;
        t.authority = base.authority;
        if (ref.path.empty()) {
            t.path = base.path;
            t.query = ref.query ? ref.query : base.query;
        } else {
            if (ref.path[0] == u'/') {
                t.path = removeDotSegments(ref.path);
            } else {
                std::u16string merged;
                if (base.hasAuthority && base.path.empty())
                    merged = u"/" + ref.path;
                else
                    merged = base.path.substr(0, base.path.rfind(u'/') + 1) + ref.path;
                t.path = removeDotSegments(merged);
            }
            t.query = ref.query;
        }
    }
    t.fragment = ref.fragment;
    return t;
}

Components absoluteComponents(CFURLRef url)
{
    Components own = parse(url->string());
    if (!url->base() || !own.scheme.empty())
        return own;
    return resolve(absoluteComponents(url->base()), own);
}

// Bytes to text of the URL-safe form: %XX for every byte that must be escaped.
std::u16string escapeBytes(const std::string& bytes, CFStringRef leaveUnescaped, CFStringRef toEscape)
{
    static const char kHex[] = "0123456789ABCDEF";
    auto inSet = [](CFStringRef set, char16_t c) {
        return set && set->characters().find(c) != std::u16string::npos;
    };
    std::u16string out;
    for (unsigned char byte : bytes) {
        char16_t c = byte;
        bool keep = byte < 0x80 && ((isPathSafe(c) && !inSet(toEscape, c)) || inSet(leaveUnescaped, c));
        if (keep) {
            out.push_back(c);
        } else {
            out.push_back(u'%');
            out.push_back(static_cast<char16_t>(kHex[byte >> 4]));
            out.push_back(static_cast<char16_t>(kHex[byte & 15]));
        }
    }
    return out;
}

// A path's bytes escaped, bytes that are not UTF-8 included (see decodeUTF8KeepingBytes).
std::u16string escape(const std::u16string& text)
{
    return escapeBytes(platform::text::encodeUTF8KeepingBytes(text), nullptr, nullptr);
}

// How decoded bytes that are not UTF-8 are taken: refused (text), or kept (a file system path,
// whose names are bytes; see decodeUTF8KeepingBytes).
enum class Decoded { text, path };

// Decodes the escapes of text, keeping those of the ASCII characters in keep (all when keepAll).
std::optional<std::u16string> unescape(const std::u16string& text, const std::u16string& keep, bool keepAll,
                                       Decoded decoded = Decoded::text)
{
    std::optional<std::string> bytes = platform::text::encode(text, kCFStringEncodingUTF8);
    if (!bytes)
        return std::nullopt;
    std::string out;
    const std::string& in = *bytes;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.push_back(in[i]);
            continue;
        }
        if (i + 2 >= in.size() || !isHexDigit(static_cast<unsigned char>(in[i + 1])) ||
            !isHexDigit(static_cast<unsigned char>(in[i + 2])))
            return std::nullopt;
        auto byte = static_cast<unsigned char>(hexValue(static_cast<unsigned char>(in[i + 1])) * 16 +
                                               hexValue(static_cast<unsigned char>(in[i + 2])));
        if (keepAll || (byte < 0x80 && keep.find(static_cast<char16_t>(byte)) != std::u16string::npos))
            out.append(in, i, 3);
        else
            out.push_back(static_cast<char>(byte));
        i += 2;
    }
    if (decoded == Decoded::path)
        return platform::text::decodeUTF8KeepingBytes(out);
    return platform::text::decode(out, kCFStringEncodingUTF8);
}

// The range of the last component of a path: [start, end), a final "/" excluded.
struct ComponentRange {
    size_t start;
    size_t end;
};

ComponentRange lastComponent(const std::u16string& path)
{
    size_t end = path.size();
    if (end > 1 && path[end - 1] == u'/')
        --end;
    size_t slash = end == 0 ? std::u16string::npos : path.rfind(u'/', end - 1);
    size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    if (path == u"/")
        return {0, 1};
    return {start, end};
}

CFStringRef makeString(const std::u16string& text)
{
    return CFStringCreateWithCharacters(nullptr, text.data(), static_cast<CFIndex>(text.size()));
}

// A new URL with the same base and the path of the own string replaced by edit(path).
template <typename Edit>
CFURLRef copyWithPath(CFURLRef url, Edit edit)
{
    Components c = parse(url->string());
    c.path = edit(c.path);
    return new NSURL(compose(c), url->base());
}

}  // namespace

NSURL::NSURL(std::u16string string, const NSURL* base) : text_(new NSString(std::move(string))), base_(base)
{
    if (base_)
        base_->retain();
}

NSURL::~NSURL()
{
    text_->release();
    if (base_)
        base_->release();
}

CFTypeID NSURL::typeID() const { return kURLTypeID; }

bool NSURL::isEqual(const NSObject* other) const
{
    auto* url = dynamic_cast<const NSURL*>(other);
    return url && url->string() == string() && CFEqual(url->base_, base_);
}

CFHashCode NSURL::hash() const { return std::hash<std::u16string>()(string()); }

NSString* NSURL::copyDescription() const
{
    std::u16string text = string();
    if (base_)
        text += u" -- " + base_->string();
    return const_cast<NSString*>(makeString(text));
}

CFTypeID CFURLGetTypeID() { return kURLTypeID; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef string, CFURLRef base)
{
    if (!string || !validURLString(string->characters()))
        return nullptr;
    bool absolute = !parse(string->characters()).scheme.empty();
    return new NSURL(string->characters(), absolute ? nullptr : base);
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle, Boolean isDirectory)
{
    if (!path || path->characters().empty())
        return nullptr;
    std::u16string full = path->characters();
    if (full[0] != u'/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return nullptr;
        const std::u16string folder = platform::text::decodeUTF8KeepingBytes(cwd);
        full = folder + (folder.ends_with(u'/') ? u"" : u"/") + full;
    }
    std::u16string escaped = escape(full);
    if (isDirectory && !escaped.ends_with(u'/'))
        escaped.push_back(u'/');
    return new NSURL(u"file://" + escaped, nullptr);
}

CFStringRef CFURLGetString(CFURLRef url)
{
    return url ? url->text() : nullptr;
}

CFStringRef CFURLCopyScheme(CFURLRef url)
{
    if (!url)
        return nullptr;
    Components c = absoluteComponents(url);
    return c.scheme.empty() ? nullptr : makeString(c.scheme);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle)
{
    if (!url)
        return nullptr;
    Components c = absoluteComponents(url);
    if (c.scheme == u"file" && !c.authority.empty() && c.authority != u"localhost")
        return nullptr;
    std::optional<std::u16string> path = unescape(c.path, u"", false, Decoded::path);
    if (!path || path->find(u'\0') != std::u16string::npos)
        return nullptr;
    if (path->size() > 1 && path->ends_with(u'/'))
        path->pop_back();
    return makeString(*path);
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url)
{
    if (!url)
        return nullptr;
    std::u16string path = absoluteComponents(url).path;
    ComponentRange r = lastComponent(path);
    std::optional<std::u16string> name = unescape(path.substr(r.start, r.end - r.start), u"", false, Decoded::path);
    return name ? makeString(*name) : nullptr;
}

CFStringRef CFURLCopyPathExtension(CFURLRef url)
{
    CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url));
    if (!name)
        return nullptr;
    const std::u16string& text = name.get()->characters();
    size_t dot = text.rfind(u'.');
    if (dot == std::u16string::npos)
        return nullptr;
    return makeString(text.substr(dot + 1));
}

CFURLRef CFURLCreateCopyDeletingPathExtension(CFAllocatorRef, CFURLRef url)
{
    if (!url)
        return nullptr;
    return copyWithPath(url, [](std::u16string path) {
        ComponentRange r = lastComponent(path);
        size_t dot = path.substr(r.start, r.end - r.start).rfind(u'.');
        if (dot != std::u16string::npos)
            path.erase(r.start + dot, r.end - r.start - dot);
        return path;
    });
}

CFURLRef CFURLCreateCopyAppendingPathExtension(CFAllocatorRef, CFURLRef url, CFStringRef extension)
{
    if (!url || !extension)
        return nullptr;
    const std::u16string escaped = escape(extension->characters());
    return copyWithPath(url, [&escaped](std::u16string path) {
        ComponentRange r = lastComponent(path);
        path.insert(r.end, u"." + escaped);
        return path;
    });
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory)
{
    if (!url || !component)
        return nullptr;
    const std::u16string escaped = escape(component->characters());
    return copyWithPath(url, [&escaped, isDirectory](std::u16string path) {
        if (!path.empty() && !path.ends_with(u'/'))
            path.push_back(u'/');
        path += escaped;
        if (isDirectory && !path.ends_with(u'/'))
            path.push_back(u'/');
        return path;
    });
}

CFStringRef CFURLCreateStringByAddingPercentEscapes(CFAllocatorRef, CFStringRef text, CFStringRef leaveUnescaped,
                                                    CFStringRef toEscape, CFStringEncoding encoding)
{
    if (!text || encoding != kCFStringEncodingUTF8)
        return nullptr;
    std::optional<std::string> bytes = platform::text::encode(text->characters(), kCFStringEncodingUTF8);
    if (!bytes)
        return nullptr;
    return makeString(escapeBytes(*bytes, leaveUnescaped, toEscape));
}

CFStringRef CFURLCreateStringByReplacingPercentEscapes(CFAllocatorRef, CFStringRef text, CFStringRef leaveEscaped)
{
    if (!text)
        return nullptr;
    std::optional<std::u16string> decoded =
        unescape(text->characters(), leaveEscaped ? leaveEscaped->characters() : u"", leaveEscaped == nullptr);
    return decoded ? makeString(*decoded) : nullptr;
}
