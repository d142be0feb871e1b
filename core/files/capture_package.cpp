// Names inside a capture package, its cut-times file and its movie parts.
#include "core/files/capture_package.h"

#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/files/package_movie.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/dictionary.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

CFStringRef g_MOVIE_DATA_folder_name_cfStr_v2 = CFSTR("MOVIE DATA folder");

namespace {

// A capture's cut times are a few lines per cut: far below this.
constexpr std::size_t kCutTimesFileMaxBytes = 64L * 1024 * 1024;

using String = CFRef<CFStringRef>;
using core::files::autoreleased;

CFStringRef autoreleasedCopy(CFStringRef text)
{
    return autoreleased(CFStringCreateCopy(nullptr, text));
}

CFStringRef escaped(CFStringRef text)
{
    return text ? autoreleased(CFURLCreateStringByAddingPercentEscapes(nullptr, text, nullptr, nullptr, kCFStringEncodingUTF8))
                : nullptr;
}

CFStringRef fromUnits(std::u16string units)
{
    return autoreleased(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()),
                                                     static_cast<CFIndex>(units.size())));
}

CFArrayRef autoreleasedArray(const std::vector<CFStringRef>& strings)
{
    std::vector<const void*> values(strings.begin(), strings.end());
    return static_cast<CFArrayRef>(
        CFAutorelease(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks)));
}

// Path strings as Cocoa's path methods read them: trailing "/" ignored, the extension after the
// last "." of the last component unless that dot begins it.
std::u16string withoutTrailingSlashes(std::u16string path)
{
    while (path.size() > 1 && path.back() == u'/')
        path.pop_back();
    return path;
}

std::u16string lastComponent(const std::u16string& path)
{
    std::u16string trimmed = withoutTrailingSlashes(path);
    std::size_t slash = trimmed.rfind(u'/');
    return slash == std::u16string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

std::size_t extensionDot(const std::u16string& component)
{
    std::size_t dot = component.rfind(u'.');
    return dot == 0 ? std::u16string::npos : dot;
}

std::u16string pathExtension(CFStringRef path)
{
    std::u16string component = lastComponent(path ? path->characters() : std::u16string());
    std::size_t dot = extensionDot(component);
    return dot == std::u16string::npos ? std::u16string() : component.substr(dot + 1);
}

// The whole file; nothing when it is not a readable regular file within the bound.
std::optional<std::string> readWholeFile(const std::string& path)
{
    std::string bytes;
    if (platform::readRegularFile(path, kCutTimesFileMaxBytes, bytes) != platform::FileReadFailure::none)
        return std::nullopt;
    return bytes;
}

void systemLog(const char* message)
{
    std::fprintf(stderr, "Quillmatch: %s\n", message);
}

bool isLineEnd(char16_t unit)
{
    return unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r' || unit == u'\u0085' || unit == u'\u2028'
           || unit == u'\u2029';
}

// The lines of the text; a carriage return followed by a line feed ends one line.
std::vector<std::u16string> linesOf(const std::u16string& text)
{
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text[i])) {
            lines.back() += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.emplace_back();
    }
    return lines;
}

struct CutRecord {
    std::u16string file;
    std::u16string cutTime;
};

// The records of the cut-times text: groups of three lines whose third is ":". Where a group is
// not one, the walk moves on by one line until groups line up again; damagedStretches counts the
// places where that happened.
std::vector<CutRecord> cutRecordsOf(const std::u16string& text, int& damagedStretches)
{
    std::vector<std::u16string> lines = linesOf(text);
    std::vector<CutRecord> records;
    damagedStretches = 0;
    bool inDamage = false;
    for (std::size_t i = 0; i + 2 < lines.size();) {
        if (lines[i + 2] == u":") {
            records.push_back({lines[i], lines[i + 1]});
            i += 3;
            inDamage = false;
        } else {
            damagedStretches += inDamage ? 0 : 1;
            inDamage = true;
            ++i;
        }
    }
    return records;
}

// The text of the package's cut-times file; nothing when it cannot be read or is not UTF-8.
std::optional<std::u16string> cutTimesTextOfPackage(CFURLRef package)
{
    std::optional<std::string> folder = core::files::utf8Path(package);
    std::optional<std::string> bytes = folder ? readWholeFile(*folder + "/cut_times.txt") : std::nullopt;
    return bytes ? platform::text::decode(*bytes, kCFStringEncodingUTF8) : std::nullopt;
}

std::optional<std::string> movieFolderPath(CFURLRef package)
{
    std::optional<std::string> path = core::files::utf8Path(package);
    if (path)
        *path += "/" + CFStringToUTF8(g_MOVIE_DATA_folder_name_cfStr_v2);
    return path;
}

// The entry names of the folder, in listing order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> listing(const std::string& folder)
{
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error)
        return std::nullopt;
    return names;
}

bool hasMovExtension(const std::string& name)
{
    String text = String::adopt(CFStringCreateWithUTF8(name));
    std::u16string extension = pathExtension(text);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return extension == u"mov";
}

CFComparisonResult compareStrings(const void* a, const void* b, void*)
{
    return CFStringCompare(static_cast<CFStringRef>(a), static_cast<CFStringRef>(b), 0);
}

}  // namespace

CFStringRef NSString_capture_WX::q_CAPT_date_format() { return CFSTR("yyyy-MM-dd HH:mm:ss.SS Z"); }

CFStringRef NSString_capture_WX::q_CAPT_movie_package_extension()
{
    return autoreleased(FILE__Create_Extension__MOVIE_PACKAGE__801());
}

CFStringRef NSString_capture_WX::q_CAPT_movie_file_path(CFURLRef package)
{
    FSRef packageRef{};
    if (!package || !CFURLGetFSRef(package, &packageRef))
        return CFSTR("movie reference.mov");
    FSRef movie{};
    PACKAGE__Get_Movie_Reference_Inside_Package__806(&packageRef, &movie);
    return FILE__Does_File_or_Folder_Exist_FSRef(&movie) ? FILE__Copy_FSRef_to_NSString(&movie) : nullptr;
}

CFStringRef NSString_capture_WX::q_CAPT_movie_url_path(CFURLRef package) { return escaped(q_CAPT_movie_file_path(package)); }

CFStringRef NSString_capture_WX::q_CAPT_cut_times_file_name() { return CFSTR("cut_times.txt"); }

CFStringRef NSString_capture_WX::q_CAPT_movie_folder_name() { return autoreleasedCopy(g_MOVIE_DATA_folder_name_cfStr_v2); }

CFStringRef NSString_capture_WX::q_CAPT_movie_folder_url_name() { return escaped(q_CAPT_movie_folder_name()); }

CFStringRef NSString_capture_WX::q_CAPT_export_folder_name() { return CFSTR("EXPORT DATA folder"); }

CFStringRef NSString_capture_WX::q_CAPT_export_folder_url_name() { return escaped(q_CAPT_export_folder_name()); }

CFStringRef NSString_capture_WX::q_CAPT_movie_information_file_url_name() { return CFSTR("movie_information.plist"); }

CFStringRef NSString_capture_WX::q_CAPT_movie_information_file_path_name() { return CFSTR("movie_information.plist"); }

CFStringRef NSString_capture_WX::q_CAPT_export_information_file_name() { return CFSTR("export_information.plist"); }

CFStringRef NSString_capture_WX::q_CAPT_movie_filename_using_part_count(SInt32 part)
{
    return autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("captured movie part %06d.mov"), part));
}

CFStringRef NSString_capture_WX::q_CAPT_movie_path_using_part_count(SInt32 part)
{
    return autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@/%@"), q_CAPT_movie_folder_name(),
                                                 q_CAPT_movie_filename_using_part_count(part)));
}

CFStringRef NSString_capture_WX::q_CAPT_movie_url_name_using_part_count(SInt32 part)
{
    return escaped(q_CAPT_movie_path_using_part_count(part));
}

CFStringRef NSString_capture_WX::q_CAPT_compression_options() { return CFSTR("compression_options"); }

CFStringRef NSString_capture_WX::q_CAPT_timeline_movie_file_name(CFStringRef self)
{
    std::u16string name = lastComponent(self ? self->characters() : std::u16string());
    std::size_t dot = extensionDot(name);
    if (dot != std::u16string::npos)
        name.erase(dot);
    return fromUnits(name + u".mov");
}

CFStringRef NSString_capture_WX::q_CAPT_timeline_movie(CFStringRef self)
{
    std::u16string path = withoutTrailingSlashes(self ? self->characters() : std::u16string());
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    return fromUnits(path + q_CAPT_timeline_movie_file_name(self)->characters());
}

bool NSString_capture_WX::q_valid_movie_package(CFStringRef self)
{
    CFStringRef extension = fromUnits(pathExtension(self));
    return MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(extension) != 0;
}

bool NSString_capture_WX::q_valid_timeline(CFStringRef self)
{
    std::u16string extension = pathExtension(self);
    return extension == u"TLcodes" || extension == u"TLshare";
}

bool NSString_capture_WX::q_valid_movie_package_or_timeline(CFStringRef self)
{
    return q_valid_movie_package(self) || q_valid_timeline(self);
}

CFArrayRef NSArray_WX::q_valid_movie_packages()
{
    return autoreleasedArray({CFSTR("GZpkg"), CFSTR("WQpkg"), CFSTR("ZBpkg"), CFSTR("GZrf"), CFSTR("WQrf"), CFSTR("ZBrf"),
                              CFSTR("Refpg")});
}

CFArrayRef NSArray_WX::q_valid_movie_packages_or_timeline()
{
    return autoreleasedArray({CFSTR("GZpkg"), CFSTR("WQpkg"), CFSTR("ZBpkg"), CFSTR("GZrf"), CFSTR("WQrf"), CFSTR("ZBrf"),
                              CFSTR("Refpg"), CFSTR("TLcodes"), CFSTR("TLshare")});
}

CFArrayRef NSArray_cut_times_WX::read_cut_times_from_capture(CFStringRef path)
{
    std::optional<std::string> utf8Path = core::files::utf8Path(path);
    std::optional<std::string> bytes = utf8Path ? readWholeFile(*utf8Path) : std::nullopt;
    if (!bytes)
        return nullptr;
    std::optional<std::u16string> text = platform::text::decode(*bytes, kCFStringEncodingUTF8);
    if (!text) {
        systemLog("read_cut_times_from_capture: Unable to read string");
        return nullptr;
    }
    int damagedStretches = 0;
    std::vector<CutRecord> records = cutRecordsOf(*text, damagedStretches);
    for (int i = 0; i < damagedStretches; ++i)
        systemLog("read_cut_times_from_capture: Confirmation character missing");

    CFMutableArrayRef result = CFArrayCreateMutable(nullptr, static_cast<CFIndex>(records.size()), &kCFTypeArrayCallBacks);
    for (const CutRecord& record : records) {
        const void* keys[] = {CFSTR("file"), CFSTR("cut_time")};
        const void* values[] = {fromUnits(record.file), fromUnits(record.cutTime)};
        CFRef<CFDictionaryRef> entry = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFArrayAppendValue(result, entry.get());
    }
    return static_cast<CFArrayRef>(CFAutorelease(result));
}

QTTime cut_time_for_movie_file_name(CFArrayRef cutTimes, CFStringRef fileName)
{
    for (CFIndex i = 0; i < CFArrayGetCount(cutTimes); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(cutTimes, i));
        auto file = static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("file")));
        if (file && fileName && CFEqual(file, fileName))
            return QTTimeFromString(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("cut_time"))));
    }
    return QTZeroTime;
}

CFStringRef PACKAGE__Get_captured_movie_part_name(SInt32 part)
{
    return autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("captured movie part %06ld.mov"), static_cast<long>(part)));
}

CFArrayRef PACKAGE__Get_Array_of_CUT_Times(CFURLRef package)
{
    std::optional<std::u16string> text = cutTimesTextOfPackage(package);
    if (!text)
        return nullptr;
    int damagedStretches = 0;
    std::vector<CFStringRef> times;
    for (const CutRecord& record : cutRecordsOf(*text, damagedStretches))
        times.push_back(fromUnits(record.cutTime));
    return autoreleasedArray(times);
}

QTTime KQPackageGetCutTimeForMoviePart(CFURLRef package, SInt32 index, bool& pastEnd)
{
    pastEnd = false;
    if (index < 0)
        return QTZeroTime;
    CFArrayRef times = PACKAGE__Get_Array_of_CUT_Times(package);
    if (CFArrayGetCount(times) == 0)
        return QTZeroTime;
    if (index >= CFArrayGetCount(times)) {
        pastEnd = true;
        return QTZeroTime;
    }
    return QTTimeFromString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(times, index)));
}

CFArrayRef PACKAGE__Get_Array_of_movie_parts_from_package(CFURLRef package)
{
    std::optional<std::string> folder = movieFolderPath(package);
    std::optional<std::vector<std::string>> names = folder ? listing(*folder) : std::nullopt;
    if (!names)
        return nullptr;
    std::vector<CFStringRef> paths;
    for (const std::string& name : *names)
        paths.push_back(autoreleased(CFStringCreateWithUTF8(*folder + "/" + name)));
    return autoreleasedArray(paths);
}

SInt32 PACKAGE__Get_Array_of_movie_parts_from_package(const FSRef* package, CFArrayRef* parts)
{
    CFURLRef url = FILE__Copy_FSRef_to_NSURL(package);
    if (!url || !parts)
        return -1;
    std::optional<std::string> folder = movieFolderPath(url);
    std::optional<std::vector<std::string>> names = folder ? listing(*folder) : std::nullopt;
    if (!names)
        return 0;
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, nullptr);
    for (const std::string& name : *names) {
        if (!hasMovExtension(name))
            continue;
        String path = String::adopt(CFStringCreateWithUTF8(*folder + "/" + name));
        CFRef<CFURLRef> file = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
        if (file)
            CFArrayAppendValue(list, CFStringCreateCopy(nullptr, CFURLGetString(file)));
    }
    CFArraySortValues(list, CFRangeMake(0, CFArrayGetCount(list)), compareStrings, nullptr);
    *parts = list;
    return 0;
}

SInt32 TIMELINE_SHARE__Insert_full_path_at_start_for_Array_of_movie_parts(const FSRef* package, CFMutableArrayRef parts)
{
    if (!FILE__Does_File_or_Folder_Exist_FSRef(package) || !parts)
        return -1;
    FSRef folder{};
    if (SInt32 error = FILE__Get_FSRef_using_Parent_and_file_Name(package, g_MOVIE_DATA_folder_name_cfStr_v2, &folder))
        return error;
    CFRef<CFMutableStringRef> prefix = CFRef<CFMutableStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(&folder));
    if (!prefix)
        return -1;
    if (!CFStringHasSuffix(prefix, CFSTR("/")))
        CFStringAppend(prefix, CFSTR("/"));
    for (CFIndex i = 0; i < CFArrayGetCount(parts); ++i) {
        auto* part = dynamic_cast<NSMutableString*>(const_cast<NSObject*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(parts, i))));
        if (part && CFStringGetLength(part) > 0)
            CFStringInsert(part, 0, prefix);
    }
    return 0;
}
