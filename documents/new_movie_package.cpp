// The command "New movie package...".
#include "documents/new_movie_package.h"

#include "core/file_paths.h"
#include "core/folder_containment.h"
#include "documents/documents_from_disk.h"
#include "importers/movie_package_creation.h"
#include "movie/qtmovie_files.h"
#include "platform/appkit/prompt.h"
#include "ui/translation.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackageExtension = "WQpkg";

std::string said(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

void tell(const std::string& message, const std::string& information = {})
{
    platform::Alert alert;
    alert.messageText = message;
    alert.informativeText = information;
    platform::prompts().runAlert(alert);
}

bool referenceTo(const std::string& path, FSRef& file)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return FILE__Copy_NSString_to_FSRef(text.get(), &file) == 0;
}

bool opensAsMovie(const std::string& path)
{
    FSRef file{};
    return referenceTo(path, file) && QTMOVIE__Open_Movie_from_Disk(&file, 1) != nullptr;
}

}  // namespace

void KQNewMoviePackage()
{
    platform::OpenPanelRequest choose;
    choose.title = said(CFSTR("Choose a movie file"));
    const platform::OpenPanelAnswer movie = platform::prompts().runOpenPanel(choose);
    if (!movie.confirmed || movie.path.empty())
        return;
    if (!opensAsMovie(movie.path)) {
        tell(said(CFSTR("Quillmatch is unable to open this file.")));
        return;
    }
    platform::SavePanelRequest place;
    place.title = said(CFSTR("New movie package"));
    place.directory = fs::path(movie.path).parent_path().string();
    place.proposedName = fs::path(movie.path).stem().string() + "." + kPackageExtension;
    place.requiredExtension = kPackageExtension;
    const platform::SavePanelAnswer package = platform::prompts().runSavePanel(place);
    if (!package.confirmed || package.path.empty())
        return;
    if (fs::path(package.path).extension() != std::string(".") + kPackageExtension) {
        tell(said(CFSTR("Incorrect file extension.")));
        return;
    }
    // Replacing the package must never delete the movie that goes into it.
    if (FILE__Lies_Inside_Folder(movie.path, package.path)) {
        tell(said(CFSTR("The movie lies inside the package it would replace. Choose another name for the package.")));
        return;
    }
    std::string error;
    if (!KQMoviePackageCreation::createStandAloneMoviePackageWithMovieURLs({movie.path}, package.path, error)) {
        tell(said(CFSTR("The movie package could not be made.")), error);
        return;
    }
    // Opened as any package from disk, so it also becomes the newest recent document.
    FSRef made{};
    SInt32 alreadyOpen = 0;
    if (referenceTo(package.path, made))
        Open_File_From_Disk(&made, alreadyOpen);
}
