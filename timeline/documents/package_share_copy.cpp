#include "timeline/documents/package_share_copy.h"

#include "core/files/file_extensions.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_attributes.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/saving/replacement_file.h"
#include "timeline/documents/shared_capture_following.h"
#include "timeline/documents/stacked_share.h"
#include "ui/dialogs/messages.h"


#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackageExtension = "GZpkg";

std::string text(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("message")));
}

bool liesDirectlyInMoviePackage(const fs::path& file)
{
    const auto parent = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.parent_path().string()));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, parent.get(), kCFURLPOSIXPathStyle, true));
    return url && FILE__Is_a_MOVIE_Package__1003(url.get()) != 0;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    return names;
}

// Writes the file beside its place and moves it there whole, with the source's date.
bool copyFile(const fs::path& source, const fs::path& destination)
{
    platform::saving::ReplacementFile copy(destination.string());
    if (!copy.copyFrom(source.string()))
        return false;
    std::error_code error;
    fs::last_write_time(copy.path(), fs::last_write_time(source, error), error);
    return !error && copy.commit();
}

bool copyFolder(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to, error);
    if (error)
        return false;
    const std::vector<std::string> present = namesIn(to);
    bool copied = true;
    for (const std::string& name : namesIn(from)) {
        const fs::path source = from / name;
        if (fs::is_symlink(source, error))
            continue;
        if (fs::is_directory(source, error))
            copied = copyFolder(source, to / name) && copied;
        else if (TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT(from.string(), to.string(), name, &present))
            copied = copyFile(source, to / name) && copied;
    }
    return copied;
}

}  // namespace

SInt32 TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT(const std::string& from_folder, const std::string& to_folder,
                                                                    const std::string& name,
                                                                    const std::vector<std::string>* names_at_destination)
{
    if (name.empty() || !names_at_destination)
        return 0;
    if (std::find(names_at_destination->begin(), names_at_destination->end(), name) == names_at_destination->end())
        return 1;
    const fs::path source = fs::path(from_folder) / name, destination = fs::path(to_folder) / name;
    const bool dated = name.find(".plist") != std::string::npos ||
                       (source.string().find(".mov") != std::string::npos && liesDirectlyInMoviePackage(source));
    std::error_code failure;
    const auto from = platform::itemAttributes(source.string()), to = platform::itemAttributes(destination.string());
    if (!from || fs::is_directory(fs::symlink_status(source, failure)) || !to)
        return 0;
    if (dated && from->modifiedNanoseconds != to->modifiedNanoseconds)
        return 1;
    return from->size != to->size ? 1 : 0;
}

bool TIMELINE_SHARE__Copy_Package(const std::string& from, const std::string& to)
{
    std::error_code error;
    const fs::path source = fs::weakly_canonical(from, error), destination = fs::weakly_canonical(to, error);
    if (error || !fs::is_directory(source, error))
        return false;
    const auto [end, at] = std::mismatch(source.begin(), source.end(), destination.begin(), destination.end());
    if (end == source.end())
        return false;
    return copyFolder(source, destination);
}

SInt32 TIMELINE_SHARE__Share_and_copy_package___get_from_to_PATHS__905(std::string& from, std::string& to)
{
    from.clear();
    to.clear();
    platform::OpenPanelRequest choose;
    choose.title = text(CFSTR("Choose movie package to copy"));
    choose.prompt = text(CFSTR("Choose package"));
    const platform::OpenPanelAnswer chosen = platform::prompts().runOpenPanel(choose);
    if (!chosen.confirmed || chosen.path.empty())
        return 0;
    from = chosen.path;
    platform::SavePanelRequest place;
    place.title = text(CFSTR("Save movie package as..."));
    place.requiredExtension = kPackageExtension;
    place.message = text(CFSTR("Copy package to this directory and begin timeline sharing."));
    place.proposedName = fs::path(from).stem().string() + "." + kPackageExtension;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(place);
    if (answer.confirmed && !answer.path.empty())
        to = answer.path;
    return 0;
}

SInt32 TIMELINE_SHARE__Share_and_copy_package_905()
{
    std::string from, to;
    TIMELINE_SHARE__Share_and_copy_package___get_from_to_PATHS__905(from, to);
    std::error_code error;
    if (from.empty() || to.empty() || !fs::is_directory(from, error))
        return 0;
    if (!TIMELINE_SHARE__Copy_Package(from, to)) {
        Msg(KQTranslate(CFSTR("The movie package could not be copied."), CFSTR("message")));
        return 0;
    }
    const std::string share = PACKAGE__Get_First_Timeline_Share_file_in_Directory(to);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(share));
    const auto url = CFRef<CFURLRef>::adopt(share.empty() ? nullptr
                                                          : CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    FSRef file{};
    if (url && CFURLGetFSRef(url.get(), &file))
        TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file);
    return 0;
}
