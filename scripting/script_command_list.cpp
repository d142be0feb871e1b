#include "script_command_list.h"

#include "core/text/translation.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/cf.h"
#include "core/logging.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

CFStringRef stringValue(CFDictionaryRef entry, CFStringRef key)
{
    CFTypeRef value = CFDictionaryGetValue(entry, key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

std::u16string translated(CFStringRef text)
{
    const auto translation = CFRef<CFStringRef>::adopt(f_localizedCopy(text));
    return translation ? translation->characters() : text->characters();
}

std::optional<KQScriptCommand> commandOf(CFTypeRef item)
{
    if (!item || CFGetTypeID(item) != CFDictionaryGetTypeID())
        return std::nullopt;
    auto entry = static_cast<CFDictionaryRef>(item);
    CFStringRef command = stringValue(entry, CFSTR("command"));
    CFStringRef description = stringValue(entry, CFSTR("Description"));
    CFTypeRef formats = CFDictionaryGetValue(entry, CFSTR("Formats"));
    CFTypeRef kind = CFDictionaryGetValue(entry, CFSTR("Kind"));
    if (!command || !description || !formats || CFGetTypeID(formats) != CFArrayGetTypeID() || !kind ||
        CFGetTypeID(kind) != CFNumberGetTypeID() || CFNumberIsFloatType(static_cast<CFNumberRef>(kind)))
        return std::nullopt;
    KQScriptCommand result{command->characters(), translated(description), {}, 0};
    CFNumberGetValue(static_cast<CFNumberRef>(kind), kCFNumberSInt32Type, &result.kind);
    if (result.kind < 1 || result.kind > 7)
        return std::nullopt;
    auto list = static_cast<CFArrayRef>(formats);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        CFTypeRef format = CFArrayGetValueAtIndex(list, i);
        if (!format || CFGetTypeID(format) != CFStringGetTypeID())
            return std::nullopt;
        result.formats.push_back(translated(static_cast<CFStringRef>(format)));
    }
    return result;
}

std::u16string trimmed(const std::u16string& text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

std::string resourceBytes()
{
    NSAutoreleasePool pool;
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("script_commands"), CFSTR("plist"),
                                                                                  CFSTR("scripts"));
    if (!path)
        return {};
    std::ifstream in(CFStringToUTF8(path), std::ios::binary);
    std::string bytes;
    for (std::istreambuf_iterator<char> at(in), end; at != end && bytes.size() <= kScriptCommandsMaxBytes; ++at)
        bytes.push_back(*at);
    return bytes.size() > kScriptCommandsMaxBytes ? std::string() : bytes;
}

std::mutex listLock;
std::optional<std::vector<KQScriptCommand>> kept;

}  // namespace

bool scriptCommandApplies(std::int32_t kind, std::int32_t languageKind) { return kind == 1 || (kind & languageKind) != 0; }

std::vector<KQScriptCommand> script_commands_from_data(const std::string& bytes)
{
    std::vector<KQScriptCommand> commands;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const auto list = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(kCFAllocatorDefault, data, 0, nullptr, nullptr));
    if (!list || CFGetTypeID(list) != CFArrayGetTypeID())
        return commands;
    auto items = static_cast<CFArrayRef>(list.get());
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i) {
        if (auto command = commandOf(CFArrayGetValueAtIndex(items, i)))
            commands.push_back(std::move(*command));
        else
            XBLogWarning("script_commands: entry %ld is not a command", static_cast<long>(i));
    }
    return commands;
}

std::vector<KQScriptCommand> script_commands()
{
    std::lock_guard<std::mutex> hold(listLock);
    if (!kept) {
        std::vector<KQScriptCommand> commands = script_commands_from_data(resourceBytes());
        if (commands.empty()) {
            XBLogWarning("Missing script commands");
            return {};
        }
        kept = std::move(commands);
    }
    return *kept;
}

std::vector<KQScriptFormat> script_formats()
{
    std::vector<KQScriptFormat> formats;
    for (const KQScriptCommand& command : script_commands())
        for (const std::u16string& format : command.formats)
            formats.push_back({trimmed(format), command.kind});
    std::stable_sort(formats.begin(), formats.end(), [](const KQScriptFormat& a, const KQScriptFormat& b) {
        return CFStringFoldCase(a.format) < CFStringFoldCase(b.format);
    });
    return formats;
}
