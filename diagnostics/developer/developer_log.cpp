// Developer trace lines.
#include "diagnostics/developer/developer_log.h"

#include "platform/appkit/services/class_name.h"
#include "platform/cf/number.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The tag's thread part: the current thread's own object.
const void* currentThreadObject()
{
    thread_local const char object = 0;
    return &object;
}

const char* lastPathComponent(const char* path)
{
    const std::string_view text(path ? path : "");
    const std::size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? text.data() : text.data() + slash + 1;
}

void writeHeader(const char* file, int line, const char* function, const char* label, long count)
{
    std::fprintf(stderr, "%p/%s (%s:%d) %s%ld\n", currentThreadObject(), function, lastPathComponent(file), line, label, count);
}

bool isText(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID();
}

std::string descriptionOf(CFTypeRef value)
{
    const CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(CFCopyDescription(value));
    return CFStringToUTF8(description.get());
}

}  // namespace

void _DevLog(const char* file, int line, const char* function, CFStringRef message, ...)
{
    std::string text = CFStringToUTF8(message);
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fprintf(stderr, "%p/%s (%s:%d) %s", currentThreadObject(), function, lastPathComponent(file), line, text.c_str());
}

void _DevLogDict(const char* file, int line, const char* function, CFDictionaryRef dictionary, ...)
{
    const CFIndex count = dictionary ? CFDictionaryGetCount(dictionary) : 0;
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    if (count > 0)
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    writeHeader(file, line, function, "Dictionary values:", count);
    for (CFIndex i = 0; i < count; ++i) {
        const auto key = static_cast<CFTypeRef>(keys[static_cast<std::size_t>(i)]);
        const auto value = static_cast<CFTypeRef>(values[static_cast<std::size_t>(i)]);
        if (!isText(key) || !value)
            continue;
        const std::string keyText = CFStringToUTF8(static_cast<CFStringRef>(key));
        if (isText(value))
            std::fprintf(stderr, "\t(%ld)\tKey: %s\t\t String: %s\n", static_cast<long>(i), keyText.c_str(),
                         CFStringToUTF8(static_cast<CFStringRef>(value)).c_str());
        else if (CFGetTypeID(value) == CFNumberGetTypeID())
            std::fprintf(stderr, "\t(%ld)\tKey: %s\t\t Number: %s\n", static_cast<long>(i), keyText.c_str(),
                         descriptionOf(value).c_str());
        else
            std::fprintf(stderr, "\t(%ld)\tKey: %s\t\t Unknown: %s\n", static_cast<long>(i), keyText.c_str(),
                         platform::className(static_cast<const NSObject*>(value)).c_str());
    }
}

void _DevLogArray(const char* file, int line, const char* function, CFTypeRef array, ...)
{
    if (!array || CFGetTypeID(array) != CFArrayGetTypeID())
        return;
    const auto elements = static_cast<CFArrayRef>(array);
    const CFIndex count = CFArrayGetCount(elements);
    writeHeader(file, line, function, "Array values:", count);
    for (CFIndex i = 0; i < count; ++i) {
        const auto element = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(elements, i));
        if (isText(element))
            std::fprintf(stderr, "\t(%ld)\t\t\t String: %s\n", static_cast<long>(i),
                         CFStringToUTF8(static_cast<CFStringRef>(element)).c_str());
    }
}
