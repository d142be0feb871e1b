// Movie references of many clips at once, the labels menu list taken from a timeline, and pictures
// pasted into picture rows.
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "organiser_model.h"
#include "platform/appkit/services/beep.h"
#include "ui/dialogs/alerts.h"
#include "core/text/menu_list_text.h"
#include "ui/pasteboard_types.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

template <typename Visit>
void forEveryClip(const Movie_Organiser_Class__& organiser, Visit visit)
{
    for (SInt32 row = 1; row <= organiser.Nu_Rows(); ++row) {
        const ROW_movie_organiser* r = organiser.Get_Row(row);
        for (SInt32 clip = 1; r && clip <= r->Nu_Instances(); ++clip)
            visit(row, clip, *r->Get_Instance(clip));
    }
}

void showTranslated(CFStringRef english)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
    Msg_cf(text ? text.get() : english);
}

}  // namespace

SInt32 Movie_Organiser_Class__::FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(CFStringRef url,
                                                                                       const FSRef* found)
{
    if (!url)
        return -1;
    if (CFStringGetLength(url) == 0)
        return -2;
    if (!found || !FILE__Does_File_or_Folder_Exist_FSRef(found))
        return -3;
    forEveryClip(*this, [&](SInt32, SInt32, INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_instance_movie__URL_path_cf && CFEqual(clip.c_instance_movie__URL_path_cf.get(), url))
            clip.c_instance_movie__URL_path_cf =
                CFRef<CFMutableStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(found));
    });
    return 0;
}

SInt32 Movie_Organiser_Class__::Update_all_instance_movie_references(const FSSpec* oldFile, const FSSpec* newFile)
{
    KQLogActivity::KQLogToFile(CFSTR("Movie_Organiser_Class__::Update_all_instance_movie_references"));
    FSSpec target = *newFile;
    if (Is_FSSpec_A_Folder(newFile) && PACKAGE__Get_Movie_Reference_Inside_Package__DEP(newFile, &target) != 0) {
        showTranslated(CFSTR("A time reference could not be found."));
        return -1;
    }
    forEveryClip(*this, [&](SInt32 row, SInt32 clip, INSTANCE_class_Movie_Organiser& instance) {
        Update_FSSpecs_Using_Searched_for_FSRef__712(row, clip);
        if (Are_FSSpec_Same(&instance.c_movie_FSSpec, oldFile))
            instance.c_movie_FSSpec = target;
    });
    return 0;
}

SInt32 Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(WindowRef timelineWindow, WindowRef organiserWindow)
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(organiserWindow);
    if (!organiser) {
        KQLogActivity::KQLogToFile(CFSTR("Not MOVIE_ORGANISER_WINDOW"));
        return -1;
    }
    const Time_Line__* timeline = timelineOfWindow(timelineWindow);
    if (!timeline) {
        KQLogActivity::KQLogToFile(CFSTR("Not TIMELINE_WINDOW"));
        return -1;
    }
    WINDOW__Kind(TIMELINE_WINDOW).keepMenuListEdits(timelineWindow);
    if (timeline->menu_list_text().empty()) {
        KQLogActivity::KQLogToFile(CFSTR("no master list"));
        return -2;
    }
    organiser->Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    for (const std::string& line : MENU_LIST__Lines(timeline->menu_list_text())) {
        if (!Is_string_already_in_Master_Labels_List_TEXT(organiser->c_popup_menu_list_STORAGE_Hnd, line))
            organiser->c_popup_menu_list_STORAGE_Hnd += line + '\r';
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_First_Row_with_selected_Pic_Rect() const
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (Get_Row(row)->c_pict_selected)
            return row;
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::Do_Paste()
{
    ROW_movie_organiser* r = Get_Row(Get_First_Row_with_selected_Pic_Rect());
    if (!r) {
        NSBeep();
        return 0;
    }
    PicHandle picture = nullptr;
    const std::string bytes = PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(picture) == 0 ? BytesOfPicture(picture) : std::string();
    KillPicture(picture);
    if (bytes.empty()) {
        showTranslated(CFSTR("There is nothing to paste."));
        return 0;
    }
    r->c_row_PicHandle.assign(bytes.begin(), bytes.end());
    r->c_thumb_PicHandle.clear();
    Draw_Content_();
    c_needs_saving = 1;
    return 0;
}
