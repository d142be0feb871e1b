// Rules for the names of files that the program creates.
#include "core/files/file_name_rules.h"

#include "core/text/bytestrings.h"
#include "core/text/cf_strings.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/flags.h"
#include "core/services.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "platform/cf/clock.h"
#include "platform/cf/url.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

using String = CFRef<CFStringRef>;
using MutableString = CFRef<CFMutableStringRef>;

constexpr int kMaxCopyIndex = 10000;

MutableString mutableCopy(CFStringRef text)
{
    return MutableString::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
}

void append(CFMutableStringRef text, const std::u16string& units)
{
    CFStringAppendCharacters(text, reinterpret_cast<const UniChar*>(units.data()), static_cast<CFIndex>(units.size()));
}

std::u16string decimal(long number)
{
    std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The first free candidate made by `candidate(k)` for k in [first, 10000]; it replaces *name.
template <typename Candidate>
SInt32 replaceWithFreeName(const FSRef* folder, CFMutableStringRef* name, int first, Candidate candidate)
{
    for (int k = first; k <= kMaxCopyIndex; ++k) {
        MutableString tried = candidate(k);
        if (!FILE__Does_File_or_Folder_Exist(folder, tried.get())) {
            CFRelease(*name);
            *name = tried.release();
            return 0;
        }
    }
    return -1;
}

std::string twoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// prefix + " " + the local time of `hundredths` (since 1970) as "yyyy-MM-dd HH-mm-ss.SS" + ".mov".
String movieNameAt(CFStringRef prefix, long long hundredths)
{
    std::time_t seconds = static_cast<std::time_t>(hundredths / 100);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::string stamp = std::to_string(local.tm_year + 1900) + "-" + twoDigits(local.tm_mon + 1) + "-" + twoDigits(local.tm_mday)
                        + " " + twoDigits(local.tm_hour) + "-" + twoDigits(local.tm_min) + "-" + twoDigits(local.tm_sec)
                        + "." + twoDigits(static_cast<int>(hundredths % 100));
    MutableString name = mutableCopy(prefix);
    CFStringFindAndReplace(name, CFSTR(":"), CFSTR("-"), CFRangeMake(0, CFStringGetLength(name)), 0);
    CFStringFindAndReplace(name, CFSTR("/"), CFSTR("|"), CFRangeMake(0, CFStringGetLength(name)), 0);
    CFStringAppendCString(name, (" " + stamp + ".mov").c_str(), kCFStringEncodingUTF8);
    return String::adopt(CFStringCreateCopy(nullptr, name));
}

long long currentHundredths()
{
    return static_cast<long long>(std::floor(platform::clock().wallSecondsSince1970() * 100.0));
}

String& lastMovieName()
{
    static String last = String::adopt(CFStringCreateCopy(nullptr, CFSTR("none")));
    return last;
}

long long sLastMovieNameHundredths = 0;

// Tells the user that the name is too long. Returns 1.
SInt32 tellNameTooLong()
{
    if (TRANSLATE_v2__Is_Language_MULTIBYTE()) {
        coreServices().Msg(PSTR("Please use a shorter name."), nullptr);
    } else {
        coreServices().Msg(PSTR("Please use a name less than **1** characters."), PSTR("25"));
    }
    return 1;
}

}  // namespace

SInt32 FILE__Unique_file_name_for_directory(const FSRef* folder, CFMutableStringRef* name, CFStringRef extension)
{
    if (!extension || !name || !*name)
        return -1;
    FILE__Extension_Remove__cfMut(*name);
    CFStringAppend(*name, CFSTR("."));
    CFStringAppend(*name, extension);
    if (!FILE__Does_File_or_Folder_Exist(folder, *name))
        return 0;
    return replaceWithFreeName(folder, name, 2, [&](int k) {
        MutableString candidate = mutableCopy(*name);
        FILE__Extension_Remove__cfMut(candidate);
        CFString__Removed_Bracketed_version_number_from_end_of_string__707(candidate);
        append(candidate, u"[" + decimal(k) + u"].");
        CFStringAppend(candidate, extension);
        return candidate;
    });
}

SInt32 FILE__Unique_file_name_for_directory(const FSRef* folder, CFMutableStringRef* name)
{
    if (!name || !*name)
        return -1;
    if (!FILE__Does_File_or_Folder_Exist(folder, *name))
        return 0;
    return replaceWithFreeName(folder, name, 1, [&](int k) {
        MutableString candidate = mutableCopy(*name);
        CFString__Removed_Bracketed_version_number_from_end_of_string__707(candidate);
        append(candidate, u"[" + decimal(k) + u"]");
        return candidate;
    });
}

SInt32 FILE__file_name__replace_index_inside_brackets_with_count(CFMutableStringRef name, SInt32 count)
{
    if (!name)
        return -1;
    CFIndex length = CFStringGetLength(name);
    FILE__Percents_Remove(name);
    bool escaped = CFStringGetLength(name) < length;

    std::u16string& units = name->mutableCharacters();
    std::size_t open = units.rfind(u'(');
    std::size_t close = units.rfind(u')');
    SInt32 result = 0;
    if (open == std::u16string::npos || close == std::u16string::npos) {
        std::size_t dot = units.rfind(u'.');
        units.insert(dot == std::u16string::npos ? units.size() : dot, u" (" + decimal(count) + u")");
    } else if (open < close) {
        std::u16string inside = units.substr(open + 1, close - open - 1);
        if (inside.find_first_not_of(u"0123456789 .") != std::u16string::npos)
            result = -1;
        else
            units.replace(open + 1, close - open - 1, decimal(count));
    }
    if (escaped)
        FILE__Percents_Add(name);
    return result;
}

SInt32 FILE__Percents_Remove(CFMutableStringRef text)
{
    String decoded = String::adopt(text ? CFURLCreateStringByReplacingPercentEscapes(nullptr, text, CFSTR("")) : nullptr);
    if (!decoded)
        return -1;
    CFStringReplaceAll(text, decoded);
    return 0;
}

SInt32 FILE__Percents_Add(CFMutableStringRef text)
{
    String escaped = String::adopt(
        text ? CFURLCreateStringByAddingPercentEscapes(nullptr, text, nullptr, nullptr, kCFStringEncodingUTF8) : nullptr);
    if (!escaped)
        return -1;
    CFStringReplaceAll(text, escaped);
    return 0;
}

const CFStringRef g_ILLEGAL_CHARACTERS_for_file_names_cfStr = CFSTR("&:;!~/\r\n\t\"'\\");

SInt32 FILE__file_name__Replace_Illegal_characters_with(CFMutableStringRef name, UniChar replacement)
{
    if (!name || replacement == 0)
        return -1;
    for (char16_t& unit : name->mutableCharacters())
        if (g_ILLEGAL_CHARACTERS_for_file_names_cfStr->characters().find(unit) != std::u16string::npos)
            unit = replacement;
    return 0;
}

SInt32 FILE__file_name_contains_illegal_character(CFStringRef name, SInt32 quiet)
{
    if (!name)
        return 0;
    for (UniChar illegal : g_ILLEGAL_CHARACTERS_for_file_names_cfStr->characters()) {
        if (name->characters().find(illegal) == std::u16string::npos)
            continue;
        if (quiet)
            return 1;
        if (illegal == u'\r' || illegal == u'\n' || illegal == u'\t') {
            coreServices().Msg(PSTR("The file name contains an illegal character."), nullptr);
        } else {
            const Str255 character{1, static_cast<unsigned char>(illegal)};
            coreServices().Msg(PSTR("The file name contains the illegal character    **1**"), character);
        }
        return 1;
    }
    return 0;
}

CFStringRef Unique_Movie_file_Name_Date(CFStringRef prefix)
{
    CFStringRef base = prefix ? prefix : TRANSLATE_NSString(CFSTR("Movie"));
    String& last = lastMovieName();
    long long hundredths = currentHundredths();
    String name = movieNameAt(base, hundredths);
    for (int attempt = 1; attempt < kMaxCopyIndex && CFEqual(name, last); ++attempt) {
        hundredths = currentHundredths();
        name = movieNameAt(base, hundredths);
    }
    // A clock that stands or goes back must not give an earlier name again.
    if (CFEqual(name, last) || hundredths < sLastMovieNameHundredths) {
        hundredths = sLastMovieNameHundredths + 1;
        name = movieNameAt(base, hundredths);
    }
    last = String::adopt(CFStringCreateCopy(nullptr, name));
    sLastMovieNameHundredths = hundredths;
    return name.release();
}

SInt32 FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(ConstStr255Param name)
{
    if (g_LONG_FILE_NAMES___allow || !name || name[0] < 25)
        return 0;
    return tellNameTooLong();
}

SInt32 FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(CFStringRef name)
{
    if (g_LONG_FILE_NAMES___allow || !name || CFStringGetLength(name) < 25)
        return 0;
    return tellNameTooLong();
}

SInt32 FILE__Navigation_Services__Get_save_as_name_from_WindowRef_and_add_extension_if_required(WindowRef window,
                                                                                                CFStringRef* name,
                                                                                                CFStringRef extension)
{
    if (!window) {
        Bug(CFSTR("FILE__Navigation_Services__Get_save_as_name_from_WindowRef_and_add_extension_if_required - no window"));
        return -1;
    }
    if (!name)
        return -1;
    if (*name)
        Bug(CFSTR("FILE__Navigation_Services__Get_save_as_name_from_WindowRef_and_add_extension_if_required - name should be 0"));
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(window, &title);
    if (!title)
        return -1;
    *name = title;
    FILE__Extension_replace_existing_extension_with__809(name, extension);
    return 0;
}

CFStringRef FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009()
{
    return CFSTR("WQpkg");
}

CFStringRef FILE__Create_Extension__MOVIE_PACKAGE__801()
{
    return CFStringCreateCopy(nullptr, FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009());
}

OSErr FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FFSpec(const FSSpec* file, HFSUniStr255* name)
{
    FSRef ref{};
    if (const OSErr error = file ? FSpMakeFSRef(file, &ref) : paramErr; error != noErr)
        return error;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, name, nullptr, nullptr);
}

OSErr FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name(const FSSpec* file, const HFSUniStr255& name)
{
    FSRef ref{};
    OSErr error = file ? FSpMakeFSRef(file, &ref) : paramErr;
    if (error == noErr)
        error = FSRenameUnicode(&ref, name.length, name.unicode, 0xFFFF, nullptr);
    if (error != noErr)
        Bug(PSTR("FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name - error"), error);
    return error;
}

OSErr FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name_from_FSSpec(WindowRef window, const FSSpec* file)
{
    FSRef ref{};
    if (const OSErr error = file ? FSpMakeFSRef(file, &ref) : paramErr; error != noErr) {
        Bug(CFSTR("FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name_from_FSSpec"), error);
        return error;
    }
    HFSUniStr255 name{};
    if (const OSErr error = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr); error != noErr)
        return error;
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    std::ignore = SetWindowTitleWithCFString_(window, title.get());
    return noErr;
}

SInt32 FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name(WindowRef window, const HFSUniStr255& name)
{
    if (name.length == 0)
        return -1;
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    std::ignore = SetWindowTitleWithCFString_(window, title.get());
    return 0;
}

std::string get_unique_filename(const std::string& folder, const std::string& name)
{
    constexpr int kMostCandidates = 20000;
    const std::filesystem::path path(name);
    const std::string stem = path.stem().string();
    const std::string extension = path.has_extension() ? path.extension().string().substr(1) : std::string();
    std::string candidate = name;
    for (int index = 2; index <= kMostCandidates; ++index) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(folder) / candidate, error))
            return candidate;
        candidate = stem + " (" + std::to_string(index) + ")." + extension;
    }
    return candidate;
}

NSURL* uniqueURLForFile(CFURLRef url)
{
    const auto path = url ? CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) : CFRef<CFStringRef>();
    if (!path)
        return nullptr;
    const std::filesystem::path file(CFStringToUTF8(path.get()));
    const std::filesystem::path unique = file.parent_path() / get_unique_filename(file.parent_path().string(), file.filename().string());
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(unique.string()));
    return const_cast<NSURL*>(static_cast<CFURLRef>(
        CFAutorelease(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false))));
}
