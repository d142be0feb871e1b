// Movies made from an organiser: which rows and clips go into the preparation list, in which
// order and with what, and the hand-over to the movie maker.
#include "core/console.h"
#include "moviemaking/export/services.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/time.h"
#include "diagnostics/activity_log.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "moviemaking/making/database_list.h"
#include "organiser_window.h"
#include "movie/movie_control.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <cstring>
#include <string>

namespace {

bool gMakingMovie = false;

bool startsWith(CFStringRef text, const char* prefix)
{
    return CFStringToUTF8(text).rfind(prefix, 0) == 0;
}

CFRef<CFMutableStringRef> mutableCopyOf(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
}

// The clip's drawing, which a clip without one first gets: empty, of the clip's length and zero size.
KQDrawing* clipDrawing(INSTANCE_class_Movie_Organiser& clip)
{
    if (!clip.drawing()) {
        const auto empty = CFRef<KQDrawing*>::adopt(new KQDrawing());
        empty->setDuration(clip.c_end_time - clip.c_start_time);
        empty->setSize(CGSizeMake(0, 0));
        clip.setDrawing(empty.get());
    }
    return clip.drawing();
}

}  // namespace

OSErr MOVIE_ORGANISER__Clip_Movie_File(const INSTANCE_class_Movie_Organiser& clip, FSRef& ref)
{
    std::memset(&ref, 0, sizeof ref);
    const CFStringRef url = clip.c_instance_movie__URL_path_cf.get();
    if (url && CFStringGetLength(url) > 0) {
        if (startsWith(url, "file:") && FILE__Get_FSRef_from_CFURLString(url, &ref) == 0)
            return noErr;
        if (startsWith(url, "/") && FILE__Copy_NSString_to_FSRef(url, &ref) == 0)
            return noErr;
    }
    if (clip.c_movie_FSSpec.name[0] > 0 && FSSpec_to_FSRef(&clip.c_movie_FSSpec, &ref) == 0)
        return noErr;
    return fnfErr;
}

SInt32 Movie_Organiser_Window__::Check_All_Movie_Files_for_Selected_Instances_are_on_Disk()
{
    if (Nu_Rows() == 0)
        return -1;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        const ROW_movie_organiser* r = Get_Row(row);
        if (!r || r->c_row_type != MOVIE_ORGANISER_ROW_TYPE__INSTANCES)
            continue;
        for (SInt32 clip = 1; clip <= r->Nu_Instances(); ++clip) {
            const INSTANCE_class_Movie_Organiser* c = r->Get_Instance(clip);
            FSRef movie{};
            if (!c || !c->c_selected || MOVIE_ORGANISER__Clip_Movie_File(*c, movie) == noErr)
                continue;
            Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(clip))).get());
            Set_Message_Insert(g_Msg_REPLACE_2_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(row))).get());
            Msg(PSTR("Cannot find the source movie for instance **1** in row **2**."));
            return -8;
        }
    }
    return 0;
}

double Organiser_Picture_Time_Preference()
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"));
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(SInt32 useSelection)
{
    return PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(useSelection, false);
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(SInt32 useSelection, bool forExport)
{
    if (gMakingMovie)
        return 0;
    gMakingMovie = true;
    KQLogActivity::KQLogToFile(CFSTR("MO00001 Set up make movie from movie organiser:"));
    PREP_ITEM__Super_Class__ list;
    list.c_show_overlay_text = c_check_box_overlay_text.visible ? c_check_box_overlay_text.value : -1;
    if (c_window_unique_ID[0] == 0)
        Unique_ID_if_0(c_window_unique_ID);
    std::memcpy(list.c_timeline_unique_ID, c_window_unique_ID, sizeof c_window_unique_ID);
    list.c_source_window_WPtr_of_instances_if_used = c_window;
    list.c_add_Static_TEXT_movies = c_check_box_static_text.value;
    const EventRef event = GetCurrentEvent();
    PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, useSelection, 0, event ? event->carbonModifiers : 0);
    list.c_for_database_export = forExport ? 1 : 0;
    NSWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    const FSRef none{};
    list.PREP_ITEM__Create_Movie_from_Items___v2(&none, window, windowRef, 11, Instance_notes_option_is_on(),
                                                 CFSTR("movieOrganizer"));
    c_last_movie_window = windowRef;
    list.PREP_ITEM__Show_All(CFSTR("Handle_Click_in_Play_Button_v2"));
    gMakingMovie = false;
    KQLogActivity::KQLogToFile(CFSTR("MO00090 End make movie from movie organiser:"));
    if (windowRef)
        FenwyExporter::saveCausewayXmlToMovieDisplayClassForWindow(windowRef, list, CFSTR("organizer"), c_window,
                                                                   Instance_notes_option_is_on() != 0);
    return 0;
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(PREP_ITEM__Super_Class__& list,
                                                                                    SInt32 useSelection,
                                                                                    SInt32 drawingRowsCode,
                                                                                    UInt32 modifiers)
{
    KQpcn(CFSTR("MAKE_MOVIE_v3___COPY_INSTANCE_Information_into_Movie_Preparation_Items"));
    INSTANCE_SELECTED_VISIBLE_Count();   // clears the clips' undo positions
    const bool bySelection = useSelection != 0 || (modifiers & optionKey);
    list.c_start_item_for_TITLEs = list.c_for_database_export ? 0 : Title_option_is_on();
    if (Nu_Rows() == 0)
        return -1;
    PREP_ITEM__Get_First_Existing_Movie_fsRef(list.c_first_existing_movie_FSRef);
    SInt32 result = 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        ROW_movie_organiser* r = Get_Row(row);
        if (!r) {
            KQpcn(CFSTR("no row - Make movie 1"));
            return -1;
        }
        if (!r->visible)
            continue;
        const bool rowTaken = bySelection ? r->selected != 0 : r->c_ticked != 0;
        const CFRef<CFMutableStringRef> name = CFRef<CFMutableStringRef>::adopt(Get_Row_Name_cfStr(row));
        const bool named = name && CFStringGetLength(name.get()) > 0;
        if (r->c_row_type == MOVIE_ORGANISER_ROW_TYPE__INSTANCES) {
            SInt32 counter = 0;
            for (SInt32 n = 1; n <= r->Nu_Instances(); ++n) {
                INSTANCE_class_Movie_Organiser& clip = *r->Get_Instance(n);
                if (clip.c_end_time <= clip.c_start_time)
                    continue;
                ++counter;
                if (!(bySelection ? rowTaken || clip.c_selected : rowTaken))
                    continue;
                FSRef movie{};
                if (const SInt32 error = FILE__Get_Movie_FSRef_for_playback_object_710(row, n, &movie, 0);
                    error != 0 || !FILE__Does_File_or_Folder_Exist_FSRef(&movie)) {
                    KQpcn(CFSTR("Failed to get valid FSRef for movie."));
                    result = error != 0 ? error : fnfErr;
                    continue;
                }
                if (clip.c_unique_ID[0] == 0)
                    Unique_ID_if_0(clip.c_unique_ID);
                const SInt32 number = list.PREP_ITEM__Add_Item();
                PREP_Item___ITEM_class& item = *list.Item(number);
                item.c_item_number = number;
                item.c_instance_number = counter;
                item.c_start_secs = clip.c_start_time;
                item.c_end_secs = clip.c_end_time;
                if (named)
                    item.c_row_Name_cf = mutableCopyOf(name.get());
                item.c_row_colour = r->c_RGB_row_colour;
                item.c_custom_playback_rate = clip.c_playback_rate;
                item.c_movie_FSRef = movie;
                std::memcpy(item.c_unique_instance_ID, clip.c_unique_ID, sizeof clip.c_unique_ID);
                item.c_add_title = n == 1 && list.c_start_item_for_TITLEs ? 1 : 0;
                PREP_ITEM__Add_Labels_to_preparation_Item(*list.Item(number), row, n);
                PREP_ITEM__Add_Free_Text_to_preparation_Item(*list.Item(number), row, n);
                list.Item(number)->setDrawing(clipDrawing(clip), false);
            }
        } else if (r->c_row_type == MOVIE_ORGANISER_ROW_TYPE__PICTURE && rowTaken) {
            PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
            item.c_not_instance_clip = 1;
            item.c_add_title = list.c_start_item_for_TITLEs ? 1 : 0;
            if (named)
                item.c_row_Name_cf = mutableCopyOf(name.get());
            if (!r->c_row_PicHandle.empty()) {
                item.c_item_pic_H = NewHandle(static_cast<Size>(r->c_row_PicHandle.size()));
                if (item.c_item_pic_H)
                    std::memcpy(*item.c_item_pic_H, r->c_row_PicHandle.data(), r->c_row_PicHandle.size());
                list.c_has_picture_items = 1;
                item.c_custom_PIC_duration = r->c_pic_duration > 0 ? r->c_pic_duration : Organiser_Picture_Time_Preference();
                item.c_movie_FSRef = list.c_first_existing_movie_FSRef;
            }
        }
        (void)drawingRowsCode;   // drawing rows need the drawing renderer, which the maker lacks
    }
    return result;
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__Copy_Single_Instance_into_Preparation_Items(SInt32 row, SInt32 clip,
                                                                                       PREP_ITEM__Super_Class__& list)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (Nu_Rows() == 0 || !r)
        return -1;
    if (!r->visible || r->c_row_type != MOVIE_ORGANISER_ROW_TYPE__INSTANCES)
        return 0;
    INSTANCE_class_Movie_Organiser* c = r->Get_Instance(clip);
    if (!c) {
        KQpcn(clip < 1 ? CFSTR("instance < 1 Get_Instance_Times.") : CFSTR("instance >> Get_Instance_Times."));
        return 0;
    }
    FSRef movie{};
    if (const SInt32 error = FILE__Get_Movie_FSRef_for_playback_object_710(row, clip, &movie, 0); error != 0)
        return error;
    if (!FILE__Does_File_or_Folder_Exist_FSRef(&movie))
        return fnfErr;
    PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
    item.c_instance_number = clip;
    item.c_start_secs = c->c_start_time;
    item.c_end_secs = c->c_end_time;
    item.c_custom_playback_rate = c->c_playback_rate;
    item.c_row_colour = r->c_RGB_row_colour;
    item.c_movie_FSRef = movie;
    item.c_add_title = clip == 1 && Title_option_is_on() ? 1 : 0;
    return 0;
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__Add_Labels_to_preparation_Item(PREP_Item___ITEM_class& item, SInt32 row,
                                                                          SInt32 clip) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    const INSTANCE_class_Movie_Organiser* c = r ? r->Get_Instance(clip) : nullptr;
    if (!c)
        return -1;
    for (const auto& label : c->Xlabels_index_MvOg) {
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        if (!label->visible || !path || CFArrayGetCount(path) < 1)
            continue;
        const auto strings = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
            const auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
            if (text && CFGetTypeID(text) == CFStringGetTypeID() && CFStringGetLength(text) > 0)
                CFArrayAppendValue(strings.get(), text);
        }
        if (CFArrayGetCount(strings.get()) == 0)
            continue;
        const auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0));
        if (first && CFGetTypeID(first) == CFStringGetTypeID() && CFStringGetLength(first) > 0)
            item.c_labels.GArray_Append_Item(first);
        item.c_label_groups.GArray_Append_Item(strings.get());
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__Add_Free_Text_to_preparation_Item(PREP_Item___ITEM_class& item, SInt32 row,
                                                                             SInt32 clip) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    const INSTANCE_class_Movie_Organiser* c = r ? r->Get_Instance(clip) : nullptr;
    if (!c)
        return -1;
    if (c->c_intance_free_text_cfStr && CFStringGetLength(c->c_intance_free_text_cfStr.get()) > 0)
        item.c_free_texts.GArray_Append_Item(c->c_intance_free_text_cfStr.get());
    return 0;
}

SInt32 Movie_Organiser_Window__::PREP_ITEM__Get_First_Existing_Movie_fsRef(FSRef& ref) const
{
    std::memset(&ref, 0, sizeof ref);
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        for (const auto& clip : Get_Row(row)->c_Instances_index) {
            if (MOVIE_ORGANISER__Clip_Movie_File(*clip, ref) == noErr)
                return 0;
        }
    }
    std::memset(&ref, 0, sizeof ref);
    return 0;
}

SInt32 Movie_Organiser_Window__::Export_to_Database_from_Movie_Organizer_v2__1003()
{
    MOVIE__Stop_All_Movies();
    if (Selected_Instances__Count_in_movie_organizer() == 0) {
        Msg(PSTR("Please select some instances to export."));
        return -4;
    }
    if (const SInt32 missing = Check_All_Movie_Files_for_Selected_Instances_are_on_Disk())
        return missing;
    FSRef target{};
    if (movieMakingServices().chooseDatabaseTarget(&target) != 0)
        return -2;
    if (PREP_ITEM__DB__Close_Data_Base_if_already_open_and_saved(&target) != 0)
        return -1;
    PREP_ITEM__Super_Class__ list;
    list.c_source_window_WPtr_of_instances_if_used = c_window;
    list.c_for_database_export = 1;
    PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, 1, 100);
    movieMakingServices().exportListToDatabase(list, &target);
    platform::eventPump().processPendingEvents();
    return 0;
}
