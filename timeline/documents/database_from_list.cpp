// The database export of a preparation list, and the movie organiser's database button.
#include "timeline/documents/database_from_list.h"

#include "moviemaking/export/services.h"
#include "core/files/capture_package.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "core/text/translation.h"
#include "moviemaking/making/database_list.h"
#include "moviemaking/making/database_parts.h"
#include "movie/media_info.h"
#include "movie/movie_info.h"
#include "movie/package_movie_reference.h"
#include "movie/prep_items.h"
#include "movie/user_data_text.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/database_export.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_backup.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"

#include <filesystem>
#include <string>

namespace {

using String = CFRef<CFStringRef>;

constexpr SInt32 kListExportScreenNests = 10;
constexpr SInt32 kMissingTarget = -43;
const CFStringRef kListPartsFolder = CFSTR("MOVIE DATA folder");

String databaseURLOf(const FSRef* item)
{
    return String::adopt(FILE__CFURLCreateString_from_fsRef(item, 0));
}

// Removes the part a cancelled write may have left.
void removeUnfinishedPart(const FSRef* folder, CFStringRef name)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(folder);
    std::error_code ignored;
    if (path)
        std::filesystem::remove(std::filesystem::path(CFStringToUTF8(path)) / CFStringToUTF8(name), ignored);
}

// Backs up the package's movie reference and the database timeline file.
void backUpDatabase(const FSRef* package, const FSRef* target)
{
    FSRef movie{};
    PACKAGE__Get_Movie_Reference_Inside_Package__806(package, &movie);
    if (FILE__Does_File_or_Folder_Exist_FSRef(&movie))
        PACKAGE__Backup_Timeline_and_Movie_reference(package, databaseURLOf(&movie).get());
    PACKAGE__Backup_Timeline_and_Movie_reference(package, databaseURLOf(target).get());
}

// Writes the movie as the package's next part and appends it to the movie reference; *insertTime
// is the database movie's duration before. 0, or the result that ends the export.
SInt32 appendListPart(QTMovie* made, const FSRef* package, const FSRef* target, double* insertTime, bool* appended)
{
    *appended = false;
    FSRef folder{};
    if (const SInt32 error = FILE__Get_or_Create_Folder_inside_Direcotry(package, kListPartsFolder, &folder))
        return error;
    const SInt32 number = DATABASE__Next_Movie_Part_Number(package);
    if (number < 0)
        return 0;
    const CFStringRef name = PACKAGE__Get_captured_movie_part_name(number);
    FSRef part{};
    SInt32 cancelled = 0;
    const SInt32 written =
        DATABASE__Save_or_compress_movie__906(made, made->quickTimeMovie(), name, &folder, &part, &cancelled);
    if (cancelled || !FILE__Does_File_or_Folder_Exist_FSRef(&part)) {
        removeUnfinishedPart(&folder, name);
        Msg(PSTR("Cancelled."));
        return written;
    }
    backUpDatabase(package, target);
    FSRef movie{};
    Disable_Screen_Updates(kListExportScreenNests);
    const SInt32 result = PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(package, &part, &movie, insertTime);
    Enable_Screen_Updates(kListExportScreenNests);
    if (result != 0) {
        Msg(PSTR("Error exporting database."));
        return result;
    }
    *appended = true;
    return written;
}

}  // namespace

SInt32 KQDataBaseDisplayUserMessageToProceed(const PREP_ITEM__Super_Class__& list, const FSRef* target, QTMovie* movie)
{
    if (!list.c_source_window_WPtr_of_instances_if_used)
        return 0;
    FSRef folder{};
    if (!FILE__Does_File_or_Folder_Exist_FSRef(target) || FSGetParentRef(target, &folder) != 0
        || !FILE__Does_File_or_Folder_Exist_FSRef(&folder))
        return kMissingTarget;
    const String name = String::adopt(FILE__Get_Parent_directory_without_extension(target));
    if (!name)
        return 0;
    const double mb = movie ? GetMovie_Size_MB(movie->quickTimeMovie()) : 0;
    return DATABASE__show_users_messages_to_check_if_they_want_to_proceed_with_export(
               list.c_source_window_WPtr_of_instances_if_used, nullptr, name.get(), mb)
                   == 1
               ? 0
               : -1;
}

SInt32 PREP_ITEM__DB_Tidy_Up_Timeline_after_database_export(WindowRef window, const FSRef* timelineFile, double currentTime,
                                                            double)
{
    if (!window || !IsValidWindowPtr(window))
        return -1;
    if (!FILE__Does_File_or_Folder_Exist_FSRef(timelineFile)) {
        Msg(PSTR("Database does not exist."));
        return -1;
    }
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return 0;
    if (!timeline->Get_Source_QuickTime_Movie())
        return -1;
    double viewStart = 0, play = 0, viewEnd = 0;
    timeline->Get_Movie_Times(viewStart, play, viewEnd);
    viewStart = 0;
    if (currentTime >= 0)
        play = currentTime;
    viewEnd = timeline->Get_Maximum_Possible_current_Time_value();
    timeline->Set_Movie_Times(viewStart, play, viewEnd, 0);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timeline->ns_window(), window, 0);
    g_MSG_position_centre_in_this_Window = window;
    Msg(DATABASE__Export_Movie_Kind() == kDatabaseExportReference
            ? PSTR("This database has been successfully updated with reference movies.  For this database to work, do not "
                   "delete the original movie.")
            : PSTR("The database has been updated."));
    g_MSG_position_centre_in_this_Window = nullptr;
    return 0;
}

SInt32 DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003(PREP_ITEM__Super_Class__& list,
                                                                                    const FSRef* target)
{
    list.PREP_ITEM__Remember_Maximum_Movie_Duration_for_each_item();
    list.PREP_ITEM__Padd_Instance_Times_while_checking_max_Movie_Length(g_instance_padding_time_for_export_to_database);
    QTMovie* built = nullptr;
    Movie movie = nullptr;
    Rect box{};
    list.PREP_ITEM__DB__Create_Simple_Movie_Display_in_Memory_from_simple_PREP_Items__1003(&built, &movie, &box, true);
    const auto made = CFRef<QTMovie*>::adopt(built);
    if (!made)
        return 0;
    if (const SInt32 answer = KQDataBaseDisplayUserMessageToProceed(list, target, made.get()))
        return answer;
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(movie);
    FSRef package{};
    if (!FILE__Does_File_or_Folder_Exist_FSRef(target) || FSGetParentRef(target, &package) != 0)
        return 0;
    const String targetPath = String::retain(FILE__Copy_FSRef_to_NSString(target));
    double insertTime = 0;
    bool appended = false;
    SInt32 result = appendListPart(made.get(), &package, target, &insertTime, &appended);
    if (!appended)
        return result;

    FSRef timelineFile{};
    FILE__Copy_NSString_to_FSRef(targetPath.get(), &timelineFile);
    NSWindow* host = nullptr;
    result = Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&timelineFile, 0, &host);
    const WindowRef window = host ? host->windowRef_() : nullptr;
    if (result != 0 || !window) {
        Msg(PSTR("Could not open file from disk."));
        return result != 0 ? result : -1;
    }
    list.PREP_ITEM__DB__Add_Instances_to_Timeline(window, insertTime, g_instance_padding_time_for_export_to_database);
    PREP_ITEM__DB_Tidy_Up_Timeline_after_database_export(window, &timelineFile,
                                                         insertTime + g_instance_padding_time_for_export_to_database,
                                                         MOVIE__Get_Ideal_movie_ratio(box));
    return result;
}
