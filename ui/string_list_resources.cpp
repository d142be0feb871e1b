#include "ui/string_list_resources.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/input_state.h"
#include "core/resource_pictures.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "ui/dialogs/alerts.h"
#include "ui/text_resources.h"
#include "ui/translation_tools.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr SInt32 kDefaultStep = 50;
constexpr SInt32 kShortListPadding = 40;
constexpr SInt32 kFirstTranslatedList = 300;
constexpr SInt32 kFirstBlankedString = 29;
constexpr CFIndex kLargestFile = 64L * 1024 * 1024;

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

CFStringRef listKey(SInt32 list, CFRef<CFStringRef>& holder)
{
    holder = cf(std::to_string(list));
    return holder.get();
}

// The resources of one type ("STR#", "PICT"), keyed by number; null when the file has none.
CFDictionaryRef resourcesOfType(CFDictionaryRef resources, CFStringRef type)
{
    const auto all = static_cast<CFDictionaryRef>(resources ? CFDictionaryGetValue(resources, type) : nullptr);
    return all && CFGetTypeID(all) == CFDictionaryGetTypeID() ? all : nullptr;
}

CFDictionaryRef lists(CFDictionaryRef resources) { return resourcesOfType(resources, CFSTR("STR#")); }

// The bytes of the resource of that type and number; null when absent.
CFDataRef resourceBytes(CFDictionaryRef resources, CFStringRef type, SInt32 number)
{
    CFRef<CFStringRef> key;
    const CFDictionaryRef all = resourcesOfType(resources, type);
    const auto data = static_cast<CFDataRef>(all ? CFDictionaryGetValue(all, listKey(number, key)) : nullptr);
    return data && CFGetTypeID(data) == CFDataGetTypeID() ? data : nullptr;
}

void setResourceBytes(CFMutableDictionaryRef resources, CFStringRef type, SInt32 number, const UInt8* bytes, std::size_t size)
{
    const CFDictionaryRef present = resourcesOfType(resources, type);
    auto all = CFRef<CFMutableDictionaryRef>::adopt(
        present ? CFDictionaryCreateMutableCopy(nullptr, 0, present)
                : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, static_cast<CFIndex>(size)));
    CFRef<CFStringRef> key;
    CFDictionarySetValue(all.get(), listKey(number, key), data.get());
    CFDictionarySetValue(resources, type, all.get());
}

SInt32 statedCount(const StringListBytes& bytes)
{
    return bytes.size() < 2 ? 0 : static_cast<SInt16>((bytes[0] << 8) | bytes[1]);
}

void report(const std::string& text) { Show_cStr(text.c_str(), 1); }

void tell(const std::string& text) { Msg_cf(cf(text).get()); }

std::string askForFile(const char* title)
{
    platform::OpenPanelRequest request;
    request.title = title;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    return answer.confirmed ? answer.path : std::string();
}

// The resource file chosen by the developer; null (after telling why) when it cannot be read.
CFRef<CFMutableDictionaryRef> askForResources(const char* title, std::string& path)
{
    path = askForFile(title);
    if (path.empty())
        return {};
    CFRef<CFMutableDictionaryRef> resources = Read_Resource_File(path);
    if (!resources)
        tell("The file \"" + path + "\" holds no resources.");
    return resources;
}

void save(CFDictionaryRef resources, const std::string& path)
{
    if (!Write_Resource_File(resources, path))
        tell("The file \"" + path + "\" could not be saved.");
}

}  // namespace

StringListBytes STR_resource(CFDictionaryRef resources, SInt32 list)
{
    const CFDataRef data = resourceBytes(resources, CFSTR("STR#"), list);
    if (!data)
        return {};
    return StringListBytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
}

void Set_STR_resource(CFMutableDictionaryRef resources, SInt32 list, const StringListBytes& bytes)
{
    setResourceBytes(resources, CFSTR("STR#"), list, bytes.data(), bytes.size());
}

PicHandle PICT_resource(CFDictionaryRef resources, SInt16 number)
{
    const CFDataRef data = resourceBytes(resources, CFSTR("PICT"), number);
    if (!data)
        return nullptr;
    return NewPictureFromBytes(std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                                                static_cast<std::size_t>(CFDataGetLength(data))));
}

SInt32 Test_write_PIC_resource(const std::string& path, PicHandle picture, SInt16 number)
{
    const std::string bytes = BytesOfPicture(picture);
    if (bytes.empty())
        return -1;
    CFRef<CFMutableDictionaryRef> resources = Read_Resource_File(path);
    if (!resources) {
        if (std::error_code error; std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) > 0)
            return -1;   // some other file: never written over
        resources = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    setResourceBytes(resources.get(), CFSTR("PICT"), number, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
    return Write_Resource_File(resources.get(), path) ? 0 : -1;
}

std::vector<std::string> STR_strings(const StringListBytes& bytes)
{
    std::vector<std::string> strings;
    std::size_t at = 2;
    for (SInt32 i = 0; i < statedCount(bytes) && at < bytes.size() && at + 1 + bytes[at] <= bytes.size(); ++i) {
        strings.emplace_back(reinterpret_cast<const char*>(bytes.data() + at + 1), bytes[at]);
        at += 1 + bytes[at];
    }
    return strings;
}

StringListBytes STR_bytes(const std::vector<std::string>& strings)
{
    const std::size_t count = std::min<std::size_t>(strings.size(), 0x7FFF);
    StringListBytes bytes(2);
    Convert_long_to_2_part_STR_counter(static_cast<SInt32>(count), &bytes[0], &bytes[1]);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = std::min<std::size_t>(strings[i].size(), 255);
        bytes.push_back(static_cast<UInt8>(length));
        bytes.insert(bytes.end(), strings[i].begin(), strings[i].begin() + static_cast<std::ptrdiff_t>(length));
    }
    return bytes;
}

TableGroupCounts& TRANSLATE_v2__table_group_counts()
{
    static TableGroupCounts counts{};
    return counts;
}

SInt32 TRANSLATE_v2__Get_Strings_File_Name_for_old_STR_Num(SInt32 list, StringPtr name)
{
    struct Group {
        SInt32 first, last;
        const char* table;
    };
    static constexpr Group groups[] = {
        {10998, 11025, "TRANS_MENUS"}, {INT32_MIN, 1000, "TRANS_D"}, {1001, 2000, "TRANS_E"},  {2001, 10000, "TRANS_F"},
        {10001, 10500, "TRANS_G"},     {10501, 10997, "TRANS_H"},    {11026, 30000, "TRANS_I"},
    };
    name[0] = 0;
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        if (list < groups[g].first || list > groups[g].last)
            continue;
        ++TRANSLATE_v2__table_group_counts()[g];
        name[0] = static_cast<UInt8>(std::strlen(groups[g].table));
        std::memcpy(name + 1, groups[g].table, name[0]);
        return 0;
    }
    return 1;
}

TableGroupCounts TRANSLATE_v2__count_old_translations_for_each_new_file_group(CFDictionaryRef resources)
{
    TableGroupCounts strings{};
    TRANSLATE_v2__table_group_counts() = {};
    for (SInt32 list = 1; list <= kLastOldStringList; ++list) {
        const SInt32 count = Count_Strings_in_STR_Resource(resources, list);
        if (count == 0)
            continue;
        const TableGroupCounts before = TRANSLATE_v2__table_group_counts();
        Str255 table;
        TRANSLATE_v2__Get_Strings_File_Name_for_old_STR_Num(list, table);
        for (std::size_t g = 0; g < strings.size(); ++g)
            strings[g] += (TRANSLATE_v2__table_group_counts()[g] - before[g]) * count;
    }
    static constexpr const char* names[] = {"TRANS_MENUS", "TRANS_D", "TRANS_E", "TRANS_F",
                                            "TRANS_G",     "TRANS_H", "TRANS_I"};
    for (std::size_t g = 0; g < strings.size(); ++g)
        report(std::string(names[g]) + ": " + std::to_string(TRANSLATE_v2__table_group_counts()[g]) + " lists, " +
               std::to_string(strings[g]) + " strings");
    return strings;
}

SInt32 TRANSLATE_v2__Create_New_INDEX_Translation_Files_from_old_STR_RESOURCES__once_only()
{
    tell("The translation tables have been made from the old string lists already.");
    return 0;
}

SInt32 Get_Start_and_Length_of_STR_resource_in_Handle(const StringListBytes& bytes, SInt32 n, SInt32* start,
                                                      SInt32* length)
{
    *start = *length = 0;
    if (n < 1 || n > statedCount(bytes))
        return -1;
    std::size_t at = 2;
    for (SInt32 i = 1; i < n; ++i) {
        if (at >= bytes.size())
            return -2;
        at += 1 + bytes[at];
    }
    if (at >= bytes.size() || at + 1 + bytes[at] > bytes.size())
        return -2;
    *start = static_cast<SInt32>(at);
    *length = bytes[at];
    return 0;
}

void Convert_long_to_2_part_STR_counter(SInt32 count, UInt8* high, UInt8* low)
{
    *high = count > 127 ? static_cast<UInt8>(count / 256) : 0;
    *low = static_cast<UInt8>(count > 127 ? count % 256 : count);
}

SInt32 Count_Strings_in_STR_Resource(CFDictionaryRef resources, SInt32 list)
{
    return statedCount(STR_resource(resources, list));
}

SInt64 Get_Sum_of_STR_Handles(CFDictionaryRef resources)
{
    SInt64 sum = 0;
    for (SInt32 list = 1; list <= kLastOldStringList; ++list)
        sum += static_cast<SInt64>(STR_resource(resources, list).size());
    report("Size of all string lists: " + std::to_string(sum));
    return sum;
}

SInt32 Expand_STR(CFMutableDictionaryRef resources, SInt32 list, SInt32 count)
{
    StringListBytes bytes = STR_resource(resources, list);
    if (bytes.empty() || count < 0 || count > kLongestExpandedList)
        return -1;
    std::vector<std::string> strings = STR_strings(bytes);
    if (static_cast<SInt32>(strings.size()) < count)
        strings.resize(static_cast<std::size_t>(count));
    Set_STR_resource(resources, list, STR_bytes(strings));
    return 0;
}

SInt32 Expand_STRs(CFMutableDictionaryRef resources)
{
    SInt32 padded = 0;
    for (SInt32 list = 1; list <= kLastOldStringList && !Escape_Key(); ++list) {
        const SInt32 count = Count_Strings_in_STR_Resource(resources, list);
        if (count >= 1 && count < kShortListPadding && Expand_STR(resources, list, kShortListPadding) == 0)
            ++padded;
    }
    report("String lists padded to 40: " + std::to_string(padded));
    return padded;
}

SInt32 Check_All_STR_resources_format(CFDictionaryRef resources)
{
    SInt32 bad = 0;
    for (SInt32 list = 1; list <= kLastOldStringList && !Escape_Key(); ++list) {
        const StringListBytes bytes = STR_resource(resources, list);
        if (bytes.empty())
            continue;
        const auto held = static_cast<SInt32>(STR_strings(bytes).size());
        SInt32 start = 0, length = 0;
        const bool whole = held == statedCount(bytes) &&
                           (held == 0 ? bytes.size() == 2
                                      : Get_Start_and_Length_of_STR_resource_in_Handle(bytes, held, &start, &length) == 0 &&
                                            static_cast<std::size_t>(start + 1 + length) == bytes.size());
        report("STR# " + std::to_string(list) + ": count " + std::to_string(statedCount(bytes)) + ", holds " +
               std::to_string(held) + ", " + std::to_string(bytes.size()) + " bytes" + (whole ? "" : "  <BAD FORMAT>"));
        bad += whole ? 0 : 1;
    }
    return bad;
}

SInt32 zero_STR_resource(CFMutableDictionaryRef resources, SInt32 list, SInt32 n)
{
    std::vector<std::string> strings = STR_strings(STR_resource(resources, list));
    if (n < 1 || n > static_cast<SInt32>(strings.size()))
        return -1;
    strings[static_cast<std::size_t>(n - 1)].clear();
    Set_STR_resource(resources, list, STR_bytes(strings));
    return 0;
}

void write_STR_resource() {}

SInt32 Delete_All_Translations_for_Language(CFMutableDictionaryRef resources)
{
    SInt32 changed = 0;
    for (SInt32 list = kFirstTranslatedList; list <= kLastOldStringList && !Escape_Key(); ++list) {
        std::vector<std::string> strings = STR_strings(STR_resource(resources, list));
        if (static_cast<SInt32>(strings.size()) < kFirstBlankedString)
            continue;
        for (std::size_t i = kFirstBlankedString - 1; i < strings.size(); i += kDefaultStep)
            strings[i].clear();
        Set_STR_resource(resources, list, STR_bytes(strings));
        ++changed;
    }
    report("String lists with a language blanked: " + std::to_string(changed));
    return changed;
}

SInt32 Find_string_in_RESOURCE_string(CFDictionaryRef resources, const std::string& text)
{
    SInt32 found = 0;
    if (text.empty())
        return 0;
    for (SInt32 list = 1; list <= kLastOldStringList; ++list) {
        const std::vector<std::string> strings = STR_strings(STR_resource(resources, list));
        for (std::size_t i = 0; i < strings.size(); ++i) {
            if (strings[i].find(text) == std::string::npos)
                continue;
            report("STR# " + std::to_string(list) + " string " + std::to_string(i + 1) + ": " + strings[i]);
            ++found;
        }
    }
    return found;
}

SInt32 Find_and_replace_in_STR(CFMutableDictionaryRef resources, const std::string& find, const std::string& replace)
{
    SInt32 changed = 0;
    if (find.empty())
        return 0;
    for (SInt32 list = 1; list <= kLastOldStringList; ++list) {
        std::vector<std::string> strings = STR_strings(STR_resource(resources, list));
        bool listChanged = false;
        for (std::string& text : strings) {
            std::string result;
            std::size_t from = 0;
            for (std::size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size())
                result += text.substr(from, at - from) + replace;
            if (from == 0)
                continue;
            result += text.substr(from);
            if (result.size() > 255) {
                report("STR# " + std::to_string(list) + ": too long after the replacement, left: " + text);
                continue;
            }
            text = result;
            listChanged = true;
            ++changed;
        }
        if (listChanged)
            Set_STR_resource(resources, list, STR_bytes(strings));
    }
    return changed;
}

SInt32 Write__Items_To_Translation_File(CFDictionaryRef resources, SInt32 list, const std::string& path)
{
    const std::vector<std::string> strings = STR_strings(STR_resource(resources, list));
    if (strings.empty())
        return -1;
    SInt32 step = strings[0].empty() ? 0 : std::atoi(strings[0].c_str());
    step = step > 0 ? step : kDefaultStep;
    const std::size_t offset = static_cast<std::size_t>(step) * static_cast<std::size_t>(Get_OFFSET_from_English_for_language_Translation());
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    std::string lines;
    for (std::size_t i = 1; i < std::min<std::size_t>(strings.size(), static_cast<std::size_t>(step)); ++i) {
        if (strings[i].empty())
            continue;
        const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
            nullptr, reinterpret_cast<const UInt8*>(strings[i].data()), static_cast<CFIndex>(strings[i].size()), encoding, false));
        if (!english)
            continue;
        lines += TRANSLATE_v2__source_line(english.get());
        if (offset > 0 && i + offset < strings.size() && !strings[i + offset].empty())
            report(strings[i] + " = " + strings[i + offset]);
    }
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(lines.data()), static_cast<CFIndex>(lines.size())));
    if (!platform::writeDataToFileAtomically(data.get(), path)) {
        tell("The translation file \"" + path + "\" could not be saved.");
        return -1;
    }
    return 0;
}

SInt32 TRANSLATE_v2__check_file_for_quotes_and_semi_colons(const std::string& path)
{
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kLargestFile));
    if (!data)
        return -1;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, CFDataGetBytePtr(data.get()), CFDataGetLength(data.get()), kCFStringEncodingUTF8, false));
    if (!text) {
        report("Not a UTF-8 text: " + path);
        return -1;
    }
    const CFIndex listed = std::min<CFIndex>(CFStringGetLength(text.get()), 50);
    for (CFIndex i = 0; i < listed; ++i) {
        const UniChar c = CFStringGetCharacterAtIndex(text.get(), i);
        Show_Char(c, 1);
        Show(static_cast<SInt32>(c), 0);
    }
    return static_cast<SInt32>(listed);
}

SInt32 Test_write_STR(CFDictionaryRef resources, SInt32 list)
{
    const StringListBytes bytes = STR_resource(resources, list);
    const std::size_t dumped = std::min<std::size_t>(bytes.size(), 64);
    std::string line = "STR# " + std::to_string(list) + ":";
    for (std::size_t i = 0; i < dumped; ++i)
        line += " " + std::to_string(bytes[i]);
    report(line);
    return static_cast<SInt32>(dumped);
}

std::string Test_translations()
{
    const auto message = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("The file '**1**' does not look like a movie.")));
    std::string text = CFStringToUTF8(message.get());
    const std::string marker = "**1**";
    if (const std::size_t at = text.find(marker); at != std::string::npos)
        text.replace(at, marker.size(), "Test.mov");
    tell(text);
    return text;
}

void Developer_Test_write_PIC_resource()
{
    platform::SavePanelRequest request;
    request.title = "Write a picture resource to a test file";
    request.proposedName = "Picture test";
    const platform::SavePanelAnswer saved = platform::prompts().runSavePanel(request);
    if (!saved.confirmed)
        return;
    if (Test_write_PIC_resource(saved.path, GetPicture_(kTestPicture), kTestPictureResource) != 0) {
        tell("The picture resource could not be written to \"" + saved.path + "\".");
        return;
    }
    report("PICT " + std::to_string(kTestPictureResource) + " written to " + saved.path);
}

void Import_Translations_to_File() { report("Import_Translations_to_File"); }

void Export_Translations_to_File() { report("Export_Translations_to_File"); }

void TRANSLATE_v2__developer_count_old_translations()
{
    std::string path;
    if (const auto resources = askForResources("Count the string lists of…", path))
        TRANSLATE_v2__count_old_translations_for_each_new_file_group(resources.get());
}

void TRANSLATE_v2__developer_check_file_for_quotes()
{
    const std::string path = askForFile("Check the translation file…");
    if (!path.empty() && TRANSLATE_v2__check_file_for_quotes_and_semi_colons(path) < 0)
        tell("The file \"" + path + "\" could not be read as text.");
}

void Developer_Delete_All_Translations_for_Language()
{
    std::string path;
    if (const auto resources = askForResources("Blank a language in the string lists of…", path);
        resources && Delete_All_Translations_for_Language(resources.get()) > 0)
        save(resources.get(), path);
}

void Developer_Expand_STRs()
{
    std::string path;
    if (const auto resources = askForResources("Pad the short string lists of…", path);
        resources && Expand_STRs(resources.get()) > 0)
        save(resources.get(), path);
}

void Developer_Check_All_STR_resources_format()
{
    std::string path;
    if (const auto resources = askForResources("Check the string lists of…", path)) {
        const SInt32 bad = Check_All_STR_resources_format(resources.get());
        Get_Sum_of_STR_Handles(resources.get());
        if (bad > 0)
            tell(std::to_string(bad) + " string lists do not hold the count they state.");
    }
}

void Developer_Find_and_replace_in_STR()
{
    std::string path;
    const auto resources = askForResources("Search the string lists of…", path);
    if (!resources)
        return;
    platform::Alert alert;
    alert.messageText = "Find in the string lists of \"" + path + "\"";
    alert.buttons = {"Find", "Replace", "Cancel"};
    platform::AccessoryControl find, replace;
    find.kind = replace.kind = platform::AccessoryControl::Kind::textField;
    find.label = "Find:";
    replace.label = "Replace with:";
    find.maxBytes = replace.maxBytes = 255;
    alert.accessory = {find, replace};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    const std::string& text = answer.accessory.at(0).text;
    if (answer.button == 2 || text.empty())
        return;
    if (answer.button == 0) {
        report("Strings holding it: " + std::to_string(Find_string_in_RESOURCE_string(resources.get(), text)));
        return;
    }
    const SInt32 changed = Find_and_replace_in_STR(resources.get(), text, answer.accessory.at(1).text);
    report("Strings changed: " + std::to_string(changed));
    if (changed > 0)
        save(resources.get(), path);
}

void Developer_Write_Items_To_Translation_File()
{
    std::string path;
    const auto resources = askForResources("Write a string list of…", path);
    if (!resources)
        return;
    platform::Alert alert;
    alert.messageText = "Which string list of \"" + path + "\" should be written?";
    alert.buttons = {"Write...", "Cancel"};
    platform::AccessoryControl number;
    number.kind = platform::AccessoryControl::Kind::textField;
    number.label = "String list:";
    number.maxBytes = 6;
    alert.accessory = {number};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0)
        return;
    const std::string& typed = answer.accessory.at(0).text;
    SInt32 list = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), list);
    if (error != std::errc() || end != typed.data() + typed.size() || Count_Strings_in_STR_Resource(resources.get(), list) == 0) {
        tell("The file has no string list \"" + typed + "\".");
        return;
    }
    Test_write_STR(resources.get(), list);
    platform::SavePanelRequest request;
    request.title = "Save the translation file";
    request.proposedName = "STR_" + std::to_string(list) + ".strings";
    request.requiredExtension = "strings";
    const platform::SavePanelAnswer saved = platform::prompts().runSavePanel(request);
    if (saved.confirmed)
        Write__Items_To_Translation_File(resources.get(), list, saved.path);
}
