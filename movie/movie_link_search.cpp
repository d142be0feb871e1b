#include "movie/movie_link_search.h"

#include "core/error_log.h"
#include "platform/cf/url.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 7> kLinkPackageMarkers{".GZpkg/", ".WQpkg/", ".ZBpkg/", ".GZrf/",
                                                          ".WQrf/",  ".ZBrf/",  ".Refpg/"};

// The non-empty components of the address, each with its trailing "/".
std::vector<std::string> linkComponentsOf(std::string address)
{
    if (address.back() != '/')
        address += '/';
    std::vector<std::string> components;
    std::size_t start = 0;
    for (std::size_t slash = address.find('/'); slash != std::string::npos; slash = address.find('/', start)) {
        if (slash > start)
            components.push_back(address.substr(start, slash - start + 1));
        start = slash + 1;
    }
    return components;
}

// The last count non-empty components of the address, joined by "/" (escapes kept).
std::string linkLastComponents(const std::string& address, std::size_t count)
{
    const std::vector<std::string> components = linkComponentsOf(address);
    std::string text;
    for (std::size_t i = components.size() - std::min(count, components.size()); i < components.size(); ++i)
        text += components[i];
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string linkUnescaped(const std::string& text)
{
    const auto escaped = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const auto plain = CFRef<CFStringRef>::adopt(CFURLCreateStringByReplacingPercentEscapes(nullptr, escaped.get(), CFSTR("")));
    return plain ? CFStringToUTF8(plain.get()) : std::string();
}

// The local path of a file URL string or an absolute path; empty for anything else.
std::string linkLocalPathOf(CFStringRef address)
{
    const std::string text = CFStringToUTF8(address);
    if (!text.empty() && text.front() == '/')
        return text;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, address, nullptr));
    if (!url || text.rfind("file:", 0) != 0)
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

// The POSIX path of a file URL string of this machine; nothing for any other string.
std::optional<std::string> linkFileURLPath(CFStringRef urlString)
{
    if (!urlString || CFStringGetLength(urlString) == 0)
        return std::nullopt;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlString, nullptr));
    const auto scheme = url ? CFRef<CFStringRef>::adopt(CFURLCopyScheme(url.get())) : CFRef<CFStringRef>();
    if (!scheme || CFStringCompare(scheme.get(), CFSTR("file"), kCFCompareCaseInsensitive) != kCFCompareEqualTo)
        return std::nullopt;
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    std::string result = CFStringToUTF8(path.get());
    if (result.empty() || result.front() != '/')
        return std::nullopt;
    return result;
}

bool linkIsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

SInt32 FILE__Get_PATH_component_containing_PACKAGE_EXTENSION(CFStringRef address)
{
    if (!address || CFStringGetLength(address) == 0)
        return 0;
    const std::vector<std::string> components = linkComponentsOf(CFStringToUTF8(address));
    for (std::size_t fromEnd = 1; fromEnd <= components.size(); ++fromEnd) {
        const std::string& component = components[components.size() - fromEnd];
        for (std::string_view marker : kLinkPackageMarkers)
            if (component.find(marker) != std::string::npos)
                return static_cast<SInt32>(fromEnd);
    }
    return 0;
}

std::string FILE__Movie_Link_Search_Text(CFStringRef address)
{
    if (!address || CFStringGetLength(address) == 0)
        return {};
    const std::size_t count = std::max<SInt32>(1, FILE__Get_PATH_component_containing_PACKAGE_EXTENSION(address));
    return linkLastComponents(CFStringToUTF8(address), count);
}

SInt32 FILE__Get_MOVIE_FSRef__by_searching_for_Movie_Data_in_the_same_directory_level_as_the_source_instance_file(
    CFStringRef stored, FSRef* found, WindowRef window)
{
    CFStringRef document = nullptr;
    if (!WINDOW__Kind(windowType_F(window)).movieLinkDocument(window, document)) {
        Bug(CFSTR(" window type not defined for this"));
        return -1;
    }
    const std::string documentPath = document ? linkLocalPathOf(document) : std::string();
    if (documentPath.empty() || !stored)
        return -1;
    if (linkLocalPathOf(stored).empty())
        return -1;
    // The movie's folder (its package) and file name, beside the document.
    const std::string text = linkUnescaped(linkLastComponents(CFStringToUTF8(stored), 2));
    if (text.empty())
        return -1;
    const std::filesystem::path relative(text);
    for (const auto& part : relative)
        if (part == ".." || part == ".")
            return -1;   // the stored address may not lead out of the document's folder
    const std::filesystem::path candidate = std::filesystem::path(documentPath).parent_path() / relative;
    std::error_code error;
    if (!std::filesystem::exists(candidate, error))
        return -1;
    const auto candidateUrl = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(candidate.string())).get(), kCFURLPOSIXPathStyle,
        std::filesystem::is_directory(candidate, error)));
    return candidateUrl && found && CFURLGetFSRef(candidateUrl.get(), found) ? 0 : -1;
}

SInt32 FILE__Find_Path_Differences(CFStringRef a, CFStringRef b, CFStringRef* head_a, CFStringRef* head_b)
{
    *head_a = nullptr;
    *head_b = nullptr;
    const CFIndex lengthA = a ? CFStringGetLength(a) : 0;
    const CFIndex lengthB = b ? CFStringGetLength(b) : 0;
    if (lengthA == 0 || lengthB == 0)
        return -1;
    for (CFIndex k = 0; k < std::min(lengthA, lengthB) - 1; ++k) {
        const CFIndex i = lengthA - 1 - k;
        const CFIndex j = lengthB - 1 - k;
        if (CFStringGetCharacterAtIndex(a, i) == CFStringGetCharacterAtIndex(b, j))
            continue;
        if (j > 0) {
            *head_a = CFStringCreateWithSubstring(nullptr, a, CFRangeMake(0, i + 1));
            *head_b = CFStringCreateWithSubstring(nullptr, b, CFRangeMake(0, j + 1));
        }
        break;
    }
    return 0;
}

SInt32 FILE__SCAN___for_RELATIVE_Movie_path__901(CFStringRef current_base, CFStringRef previous_base,
                                                 CFStringRef previous_movie_path, CFStringRef* new_movie_path,
                                                 SInt32& no_change)
{
    *new_movie_path = nullptr;
    no_change = 0;
    if (!current_base || !previous_base || !previous_movie_path)
        return -1;
    const auto previousMovie = linkFileURLPath(previous_movie_path);
    if (CFStringCompare(current_base, previous_base, 0) == kCFCompareEqualTo && previousMovie && linkIsFile(*previousMovie)) {
        *new_movie_path = CFStringCreateCopy(nullptr, previous_movie_path);
        no_change = 1;
        return 0;
    }
    CFStringRef headCurrent = nullptr;
    CFStringRef headPrevious = nullptr;
    FILE__Find_Path_Differences(current_base, previous_base, &headCurrent, &headPrevious);
    const CFRef<CFStringRef> current = CFRef<CFStringRef>::adopt(headCurrent);
    const CFRef<CFStringRef> previous = CFRef<CFStringRef>::adopt(headPrevious);
    if (!current || !previous)
        return -1;
    auto moved = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, previous_movie_path));
    CFStringFindAndReplace(moved.get(), previous.get(), current.get(), CFRangeMake(0, CFStringGetLength(moved.get())), 0);
    const auto path = linkFileURLPath(moved.get());
    if (!path || !linkIsFile(*path))
        return -1;
    *new_movie_path = moved.release();
    return 0;
}
