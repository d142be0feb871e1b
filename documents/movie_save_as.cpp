// Save As of a movie display window.
#include "documents/movie_save_as.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "documents/file_dialog_area.h"
#include "documents/movie_save_panel.h"
#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "ui/dialogs/messages.h"

namespace {

// The disk area makes room for the movie's size above the disk line.
constexpr SInt32 kMovieLineHeight = 20;
constexpr SInt32 kDiskLineOffset = 17;

}  // namespace

SInt32 Save_As_MOVIE_Dialog__v3__1107(NSWindow* window, WindowRef windowRef)
{
    Movie_Display_Class__* display = windowRef ? Movie_Display_Object(windowRef) : nullptr;
    if (!display || !display->qt_Movie_MD)
        return -1;
    const auto title = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Save movie")));
    SInt32 confirmed = 0;
    g_the_Movie_being_saved = display->q_Movie_MD;
    g_extra_custom_rect_height_Nav_Serv = kMovieLineHeight;
    g_extra_offset_disk_info_Nav_serv = kDiskLineOffset;
    const std::string path =
        FILE__SAVE_PANEL__Movie_Dialog(window ? window->title() : nullptr, title.get(), nullptr, nullptr, &confirmed);
    g_the_Movie_being_saved = nullptr;
    g_extra_custom_rect_height_Nav_Serv = 0;
    g_extra_offset_disk_info_Nav_serv = 0;
    if (!confirmed)
        return 0;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    QTMovie* movie = display->qt_Movie_MD.get();
    SInt32 written = -1;
    switch (User_Defaults__Get_Flag_for__Accessory_view_for_save_movie()) {
    case NSView_NSOpenPanel_Accessory_View___save_Movie::kStandAlone:
    case NSView_NSOpenPanel_Accessory_View___save_Movie::kPlayerStandAlone:
        written = QTMOVIE__Save_flattened_movie_with_progress_bar_NSURL(movie, url.get(), nullptr);
        break;
    case NSView_NSOpenPanel_Accessory_View___save_Movie::kReference:
    case NSView_NSOpenPanel_Accessory_View___save_Movie::kPlayerReference:
        // The reference plays the display's temporary movie files: they stay when it closes.
        display->keep_Temp_Movie_File = 1;
        QTMOVIE__Save_as_Reference_Movie__NSURL(movie, url.get());
        written = 0;
        break;
    default:
        return 0;
    }
    FSRef file{};
    if (written != 0 || FILE__Copy_NSURL_to_FSRef(url.get(), &file) != 0) {
        platform::logSaveFailure(CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)).get()),
                                 "the movie could not be written");
        Msg(PSTR("Could not save movie."));
        return 0;
    }
    display->needs_Save = false;
    FILE__Extension__Hide(&file, 1);
    OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&file);
    return 0;
}
