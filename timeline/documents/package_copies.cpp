// Stand-alone and reference package copies.
#include "timeline/documents/package_copies.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/media_info.h"
#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/window_groups.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/volumes.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/package_folders.h"
#include "timeline/documents/package_placing.h"
#include "timeline/documents/save_panels.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/volume_checks.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_window.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"


#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* kCopyPackageExtension = "GZpkg";
constexpr const char* kPackageMovieName = "movie data 0001.mov";
constexpr double kBytesPerGB = 1024.0 * 1024.0 * 1024.0;

CFRef<CFStringRef> copyText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string translatedText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

bool refOfCopyPath(const std::string& path, FSRef& ref)
{
    return FILE__Copy_NSString_to_FSRef(copyText(path).get(), &ref) == 0;
}

// The pair comes to the front in the order it had: the front one selected, the other behind it.
void bringPairForward(WindowRef timelineWindow, WindowRef movieWindow)
{
    WindowRef front = timelineWindow, back = movieWindow;
    for (NSWindow* window : NSWindow::windows()) {
        if (window->windowRef_() == movieWindow) {
            std::swap(front, back);
            break;
        }
        if (window->windowRef_() == timelineWindow)
            break;
    }
    SelectWindow(front);
    SendBehind(back, front);
}

// The space check of the package's volume; false after its message.
bool roomForMovie(const std::string& package, Movie movie)
{
    VolumeParameters volume;
    if (GetVolumeParametersForPath(package, &volume) != noErr)
        volume = VolumeParameters{};
    const double movieMB = GetMovie_Size_MB(movie);
    const bool startUp = VOLUME_INFO__Get_Drive_Number(volume.vRefNum) == 1;
    const double shortfall = Package_Copy_Space_Shortfall_GB(volume.freeBytes, startUp, movieMB);
    if (shortfall > 0) {
        SaveAsStandAloneMovieShowNotEnoughSpaceMessage(movieMB / 1024.0 - shortfall, movieMB / 1024.0, volume.vRefNum);
        return false;
    }
    if (!Volume_Holds_File_of_MB(volume.vRefNum, movieMB)) {
        Msg(PSTR("This device does not support files larger than 2 GB."));
        return false;
    }
    return true;
}

// Writes the package movie; false after "Cancelled." or after the message that nothing was written.
bool writePackageMovie(QTMovie* movie, const fs::path& movieData, SInt32 kind)
{
    FSRef folder{};
    if (!refOfCopyPath(movieData.string(), folder)) {
        Msg(PSTR("The movie could not be written into the package."));
        return false;
    }
    FSRef written{};
    if (kind == kPackageCopyStandAlone) {
        SInt32 cancelled = 0;
        QTMOVIE__Save_flattened_movie_with_progress_bar(movie, &folder, copyText(kPackageMovieName).get(), &written,
                                                        &cancelled);
        if (cancelled) {
            Msg(PSTR("Cancelled."));
            return false;
        }
    } else {
        QTMOVIE__Save_as_Reference_Movie(movie, &folder, copyText(kPackageMovieName).get(), &written);
    }
    std::error_code missing;
    if (fs::is_regular_file(movieData / kPackageMovieName, missing))
        return true;
    Msg(PSTR("The movie could not be written into the package."));
    return false;
}

// A new timeline window linked to the package's movie with a copy of the old timeline, saved in
// the package: the copy's result.
SInt32 newTimelineInPackage(WindowRef oldTimeline, const fs::path& package, const std::string& topMovie)
{
    NSWindow* host = nullptr;
    WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return kPackageCopyFailed;
    Package_Relink_Timeline(*timeline, package.string(), package.stem().string() + ".TLcodes", topMovie);
    FSRef movie{};
    if (refOfCopyPath(topMovie, movie))
        QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(&movie, window, 1);
    const SInt32 result = TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(oldTimeline, window, 0);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, window, 0);
    if (Window_Exists(timeline->source_movie_window())) {
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(timeline->source_movie_window(), 1, 1);
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(timeline->source_movie_window(), -1, 1);
        ShowWindow(timeline->source_movie_window());
    }
    Nav_Serv__Save_As_Dialog_TIMELINE(window, 0);
    ShowWindow(window);
    Time_Line__* old = timelineOfWindow(oldTimeline);
    if (old && old->timeline_file().FILE__Is_Parent_path_a_Movie_Package() == 1)
        PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(oldTimeline, window);
    return result;
}

SInt32 failed(const fs::path& package)
{
    platform::logSaveFailure(package.string(), "the package could not be made");
    FSRef folder{};
    std::error_code ignored;
    if (refOfCopyPath(package.string(), folder) && Delete_FOLDER_contents(&folder) == 0)
        std::filesystem::remove(package, ignored);
    return kPackageCopyFailed;
}

}  // namespace

double Package_Copy_Space_Shortfall_GB(UInt64 freeBytes, bool startUpDisk, double movieMB)
{
    double adjusted = static_cast<double>(freeBytes) / kBytesPerGB * 0.995 - 0.2;
    if (startUpDisk)
        adjusted -= 2.0;
    return movieMB / 1024.0 - adjusted;
}

void SaveAsStandAloneMovieShowNotEnoughSpaceMessage(double adjustedGB, double requiredGB, FSVolumeRefNum vRefNum)
{
    Str255 name{};
    std::ignore = VOLUME_INFO__Get_Volume_Name(vRefNum, name);
    Str255 missing{};
    Double_to_pString_F_sig_places(requiredGB - adjustedGB, 10, 3, 1, missing);
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut,
                       copyText(std::string(reinterpret_cast<const char*>(name + 1), name[0])).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut,
                       copyText(std::string(reinterpret_cast<const char*>(missing + 1), missing[0])).get());
    Msg(PSTR("There is not enough free space on '**1**'.  An additonal **2** GB are required."));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, nullptr);
}

SInt32 NAVIGATION_SERVICES__Create__Prepare__for_COMPLETE_COPY_and_create_package_folder(const std::string& movieTitle,
                                                                                         std::string& package,
                                                                                         SInt32 kind)
{
    package.clear();
    platform::SavePanelRequest request;
    const std::string phrase = translatedText(kind == kPackageCopyReference
                                                  ? CFSTR("Create reference movie package and timeline of")
                                                  : CFSTR("Create standalone copy of"));
    request.title = phrase + " '" + movieTitle + "'";
    request.proposedName = fs::path(movieTitle).stem().string() + "." + kCopyPackageExtension;
    request.requiredExtension = kCopyPackageExtension;
    platform::SavePanelAnswer answer;
    if (KQSaveRunModal(request, nullptr, &answer) != 1)
        return -1;
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(answer.path, ignored))) {
        Msg(PSTR("File name already exists! Unable to save file."));
        return -1;
    }
    if (!platform::createNewFolder(answer.path)) {
        Msg(PSTR("Error creating movie package."));
        return ioErr;
    }
    FSRef made{};
    if (refOfCopyPath(answer.path, made))
        FILE__Extension__Hide(&made, 1);
    package = answer.path;
    return 0;
}

SInt32 Save_as_STANDALONE_or_REFERENCE_package(SInt32 kind)
{
    return Save_as_STANDALONE_or_REFERENCE_package__v2__902(kind);
}

SInt32 Save_as_STANDALONE_or_REFERENCE_package__v2__902(SInt32 kind)
{
    WindowRef timelineWindow = nullptr, movieWindow = nullptr;
    if (!Get_Front_Timeline_and_Source_movie_Pair(timelineWindow, movieWindow)) {
        Msg(PSTR("Cannot find a linked movie and Timeline."));
        return -1;
    }
    bringPairForward(timelineWindow, movieWindow);
    if (windowType_F(movieWindow) != SOURCE_MOVIE_WINDOW) {
        Msg(PSTR("Could not find a source movie window."));
        return -1;
    }
    NSWindow* movieNSWindow = NSWindow::fromWindowRef(movieWindow);
    const std::string title = movieNSWindow && movieNSWindow->title() ? CFStringToUTF8(movieNSWindow->title()) : "";
    std::string packagePath;
    if (NAVIGATION_SERVICES__Create__Prepare__for_COMPLETE_COPY_and_create_package_folder(title, packagePath, kind) != 0)
        return -1;
    const fs::path package(packagePath);
    const fs::path movieData = package / "MOVIE DATA folder";
    if (!platform::createNewFolder(movieData.string())) {
        Msg(PSTR("Error creating movie package."));
        failed(package);
        return ioErr;
    }
    Source_Movie_Class__* source = timelineOfWindow(timelineWindow)->Get_Source_Movie_Class();
    if (!source) {
        failed(package);
        return 0;
    }
    QTMovie* movie = source->qt_movie.get();
    if (!movie) {
        failed(package);
        return -1;
    }
    if (!roomForMovie(package.string(), movie->quickTimeMovie()))
        return failed(package);
    QTMovie* edited = QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(movie, nullptr);
    if (!writePackageMovie(edited ? edited : movie, movieData, kind))
        return failed(package);
    const std::string topMovie = (package / (package.stem().string() + ".mov")).string();
    if (!Package_Write_Reference_Movie((movieData / kPackageMovieName).string(), topMovie)) {
        Msg(PSTR("The movie could not be written into the package."));
        return failed(package);
    }
    return newTimelineInPackage(timelineWindow, package, topMovie);
}
