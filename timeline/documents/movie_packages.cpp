// Movie packages recognised by name.
#include "timeline/documents/movie_packages.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 7> kMovieTimelineEndings{".GZpkg", ".WQpkg", ".ZBpkg", "GZrf",
                                                                "WQrf",   "ZBrf",   "Refpg"};
constexpr std::array<std::string_view, 2> kMultiCellEndings{".MStxt", ".MCtxt"};

std::string_view textOf(ConstStr255Param name)
{
    return name ? std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) : std::string_view();
}

bool endsWithAnyCase(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

template <std::size_t N>
bool endsWithOneOf(std::string_view text, const std::array<std::string_view, N>& endings)
{
    return std::any_of(endings.begin(), endings.end(), [text](std::string_view ending) { return endsWithAnyCase(text, ending); });
}

}  // namespace

std::vector<std::string> PACKAGE__Folder_Extensions()
{
    return {"GZpkg", "WQpkg", "ZBpkg", "GZrf", "WQrf", "ZBrf", "Refpg", "MStxt", "MCtxt"};
}

bool Is_FSRef_a_GZ_PACKAGE(const FSRef* ref)
{
    return ref && FILE__Is_a_Package__712(ref) != 0;
}

bool Does_Name_End_with_GZ__MOVIE_TIMELINE_PACKAGE__ID(ConstStr255Param name)
{
    return endsWithOneOf(textOf(name), kMovieTimelineEndings);
}

bool Does_Name_End_with_ANY_type_of_GZ_PACKAGE__ID(ConstStr255Param name)
{
    return Does_Name_End_with_GZ__MOVIE_TIMELINE_PACKAGE__ID(name) || endsWithOneOf(textOf(name), kMultiCellEndings);
}

bool Parent_is_GZ_PACKAGE(const FSSpec* item, long)
{
    if (!item || item->vRefNum == 0 || item->parID == 0 || item->name[0] == 0)
        return false;
    FSRef ref{}, parent{};
    if (FSpMakeFSRef(item, &ref) != noErr || FSGetParentRef(&ref, &parent) != 0)
        return false;
    const std::string path = CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&parent));
    return !path.empty() && endsWithOneOf(std::string_view(path).substr(path.rfind('/') + 1), kMovieTimelineEndings);
}
