#include "movie/movie_link_search.h"

#include "core/error_log.h"
#include "platform/cf/url.h"
#include "ui/window_registry.h"

#include <array>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 7> kLinkPackageMarkers{".GZpkg/", ".WQpkg/", ".ZBpkg/", ".GZrf/",
                                                          ".WQrf/",  ".ZBrf/",  ".Refpg/"};

std::map<SInt32, MovieLinkDocumentOfWindow>& documentLookups()
{
    static std::map<SInt32, MovieLinkDocumentOfWindow> lookups;
    return lookups;
}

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
    const std::vector<std::string> components = linkComponentsOf(CFStringToUTF8(address));
    const std::size_t count = std::max<SInt32>(1, FILE__Get_PATH_component_containing_PACKAGE_EXTENSION(address));
    std::string text;
    for (std::size_t i = components.size() - std::min(count, components.size()); i < components.size(); ++i)
        text += components[i];
    text.pop_back();
    return text;
}

void registerMovieLinkDocument(SInt32 windowType, MovieLinkDocumentOfWindow documentOf)
{
    documentLookups()[windowType] = documentOf;
}

SInt32 FILE__Get_MOVIE_FSRef__by_searching_for_Movie_Data_in_the_same_directory_level_as_the_source_instance_file(
    CFStringRef stored, FSRef* found, WindowRef window)
{
    const auto lookup = documentLookups().find(windowType_F(window));
    if (lookup == documentLookups().end()) {
        Bug(CFSTR(" window type not defined for this"));
        return -1;
    }
    CFStringRef document = lookup->second(window);
    const std::string documentPath = document ? linkLocalPathOf(document) : std::string();
    if (documentPath.empty() || !stored)
        return -1;
    if (linkLocalPathOf(stored).empty())
        return -1;
    const std::string text = linkUnescaped(FILE__Movie_Link_Search_Text(stored));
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
