// Relinking clips to movies that moved: to the front timeline's movie, by replacing one movie URL
// with another in every clip, or to a movie file that the user locates.
#include "organiser_model.h"

#include "core/text/cf_strings.h"
#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "movie/link_search_progress_window.h"
#include "movie/movie_link_search.h"
#include "movie/movie_link_volumes.h"
#include "movie/prep_items.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

#include <cstring>
#include <string>

namespace {

CFRef<CFMutableStringRef> urlCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

bool sameURL(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

bool sameSpec(const FSSpec& a, const FSSpec& b)
{
    return a.vRefNum == b.vRefNum && a.parID == b.parID && std::memcmp(a.name, b.name, a.name[0] + 1U) == 0;
}

// The file URL of the movie of a timeline window; null for any other window or a timeline without one.
CFStringRef timelineMovieURL(WindowRef window)
{
    if (windowType_F(window) != TIMELINE_WINDOW)
        return nullptr;
    const Time_Line__* timeline = Class_TiLi(window);
    return timeline ? timeline->linked_movie_path().get() : nullptr;
}

// The reference of a file URL string or an absolute path; false when it names nothing.
bool refFromAddress(CFStringRef address, FSRef* ref)
{
    const std::string text = CFStringToUTF8(address);
    if (text.rfind("file:", 0) == 0)
        return FILE__Get_FSRef_from_CFURLString(address, ref) == 0;
    return !text.empty() && text.front() == '/' && FILE__Copy_NSString_to_FSRef(address, ref) == 0;
}

void showNumber(CFMutableStringRef& insert, SInt32 value)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(value)));
    Set_Message_Insert(insert, text.get());
}

}  // namespace

INSTANCE_class_Movie_Organiser* Movie_Organiser_Class__::Relink_Target(SInt32 row, SInt32 clip, SInt32& result) const
{
    result = 0;
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Show_cStr("No row ptr - Set_Instance_Selection", 1);
        return nullptr;
    }
    if (clip < 1) {
        Show_cStr("instance < 1 Set_Instance_Selection.", 1);
        result = -1;
        return nullptr;
    }
    if (clip > r->Nu_Instances())
        Show_cStr("instance >> RELINK__Do_Popup_Menu.", 1);
    return r->Get_Instance(clip);
}

SInt32 Movie_Organiser_Class__::RELINK__this_instance_to_timeline_movie__711(SInt32 row, SInt32 clip, WindowRef timeline)
{
    SInt32 result = 0;
    INSTANCE_class_Movie_Organiser* target = Relink_Target(row, clip, result);
    const CFStringRef url = timelineMovieURL(timeline);
    if (!target || !url)
        return result;
    target->c_instance_movie__URL_path_cf = urlCopy(url);
    c_needs_saving = 1;
    return 0;
}

SInt32 Movie_Organiser_Class__::RELINK__all_instances_with_this_URL_to_timeline_movie__711(SInt32 row, SInt32 clip,
                                                                                           WindowRef timeline)
{
    SInt32 result = 0;
    const INSTANCE_class_Movie_Organiser* target = Relink_Target(row, clip, result);
    const CFStringRef url = timelineMovieURL(timeline);
    if (!target || !url)
        return result;
    if (target->c_instance_movie__URL_path_cf) {
        const auto old = urlCopy(target->c_instance_movie__URL_path_cf.get());
        RELINK__all_instance_movie_references_with_URL_to_URL__710(old.get(), url);
        c_needs_saving = 1;
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::RELINK__all_selected_instances_to_timeline_movie__711(WindowRef timeline)
{
    SInt32 relinked = 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (!Is_Row_Visible(row))
            continue;
        for (SInt32 clip = 1; clip <= Get_Row(row)->Nu_Instances(); ++clip) {
            const INSTANCE_class_Movie_Organiser* c = Get_Row(row)->Get_Instance(clip);
            if (!c->c_active || !c->c_selected)
                continue;
            RELINK__this_instance_to_timeline_movie__711(row, clip, timeline);
            ++relinked;
        }
    }
    if (relinked == 0) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Please select an instance.")));
        Msg_cf(text.get());
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::RELINK__all_instance_movie_references_with_URL_to_URL__710(CFStringRef from, CFStringRef to)
{
    if (!from || !to)
        return -1;
    if (CFStringGetLength(from) <= 2) {
        Show_cStr("Path is less tan 3 chars", 1);
        return -1;
    }
    const auto old = urlCopy(from);
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        for (auto& clip : Get_Row(row)->c_Instances_index)
            if (sameURL(clip->c_instance_movie__URL_path_cf.get(), old.get()))
                clip->c_instance_movie__URL_path_cf = urlCopy(to);
    return 0;
}

SInt32 Movie_Organiser_Class__::RELINK__all_MO_Instances_with_this_file_LINK_to_Movie_Chosen_with_Open_Dialog__808(SInt32 row,
                                                                                                                   SInt32 clip)
{
    const INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    if (!target)
        return -1;
    showNumber(g_Msg_REPLACE_1_cfMut, clip);
    showNumber(g_Msg_REPLACE_2_cfMut, row);
    Msg(PSTR("Could not find movie for instance **1**, row **2**.  Please locate it."));
    FSRef chosen{};
    UInt32 action = kNavUserActionNone;
    FILE__Navigation_Services_Choose_FILE_FSRef_utility__808(CFSTR("Choose movie ..."), &chosen, &action);
    if (action != kNavUserActionChoose || !FILE__Does_File_or_Folder_Exist_FSRef(&chosen))
        return 0;
    if (FILE__Is_a_Package__712(&chosen)) {
        FSRef inside{};
        if (PACKAGE__Get_Movie_Reference_Inside_Package__806(&chosen, &inside) != 0)
            return 0;
        chosen = inside;
    }
    const auto link = CFRef<CFMutableStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(&chosen));
    if (!link) {
        Show_cStr("Error: could not create - new_link_file__URL_path_cf", 1);
        return 0;
    }
    FSSpec spec{};
    const bool haveSpec = FSRef_to_FFSpec(&chosen, &spec) == 0;
    const FSSpec oldSpec = target->c_movie_FSSpec;
    const auto oldURL = target->c_instance_movie__URL_path_cf ? urlCopy(target->c_instance_movie__URL_path_cf.get())
                                                              : CFRef<CFMutableStringRef>{};
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        for (auto& c : Get_Row(r)->c_Instances_index) {
            const bool bySpec = oldSpec.parID != 0 && sameSpec(oldSpec, c->c_movie_FSSpec);
            const bool byURL = oldURL && CFStringGetLength(oldURL.get()) > 0 &&
                               sameURL(oldURL.get(), c->c_instance_movie__URL_path_cf.get());
            if (!bySpec && !byURL)
                continue;
            if (haveSpec)
                c->c_movie_FSSpec = spec;
            c->c_instance_movie__URL_path_cf = urlCopy(link.get());
        }
    return 0;
}

SInt32 Movie_Organiser_Class__::Update_FSSpecs_Using_Searched_for_FSRef__712(SInt32 row, SInt32 clip)
{
    INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    FSRef movie{};
    if (target && MOVIE_ORGANISER__Clip_Movie_File(*target, movie) == noErr)
        FSRef_to_FFSpec(&movie, &target->c_movie_FSSpec);
    return 0;
}

SInt32 Movie_Organiser_Class__::Update_FSSpecs_Using_Searched_for_FSRefs_for_all_instances_in_row__712(SInt32 row)
{
    if (const ROW_movie_organiser* r = Get_Row(row)) {
        for (SInt32 clip = 1; clip <= r->Nu_Instances(); ++clip)
            Update_FSSpecs_Using_Searched_for_FSRef__712(row, clip);
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 row, SInt32 clip, FSRef* found,
                                                                               SInt32 quiet)
{
    return FILE__Get_Movie_FSRef_for_playback_object_710(row, clip, found, quiet, 0);
}

SInt32 Movie_Organiser_Class__::Find_Moved_Movie(CFStringRef stored, FSRef* found, SInt32 noSearch)
{
    const CFStringRef document = c_File_Reference ? c_File_Reference->url_path_cf : nullptr;
    SInt32 result = -1;
    if (c_last_file_directory_cf && document) {
        CFStringRef moved = nullptr;
        SInt32 unchanged = 0;
        FILE__SCAN___for_RELATIVE_Movie_path__901(document, c_last_file_directory_cf.get(), stored, &moved, unchanged);
        const auto held = CFRef<CFStringRef>::adopt(moved);
        if (held && refFromAddress(held.get(), found) && FILE__Does_File_or_Folder_Exist_FSRef(found))
            return 0;
    }
    if (c_window) {
        result = FILE__Get_MOVIE_FSRef__by_searching_for_Movie_Data_in_the_same_directory_level_as_the_source_instance_file(
            stored, found, c_window);
        if (FILE__Does_File_or_Folder_Exist_FSRef(found))
            return result;
    }
    result = refFromAddress(stored, found) ? 0 : fnfErr;
    if (FILE__Does_File_or_Folder_Exist_FSRef(found) || noSearch)
        return result;
    WindowRef progress = DIALOG__progress_bar__searching_other_drives_for_movie_link();
    if (document)
        result = FILE__Get_MOVIE_FSRef__by_searching_Same_Volume_as_the_file__711(document, stored, found, 0);
    if (!FILE__Does_File_or_Folder_Exist_FSRef(found) && !g_STOP_Scanning__for_movie_links && document)
        result = FILE__Get_MOVIE_FSRef__by_searching_ALL_Volumes_except_volumne_containing_root_the_file__711(document, stored,
                                                                                                           found, 0);
    DIALOG__progress_bar__Close(progress);
    return result;
}

SInt32 Movie_Organiser_Class__::FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 row, SInt32 clip, FSRef* found,
                                                                               SInt32 quiet, SInt32 noSearch)
{
    *found = FSRef{};
    if (g_STOP_Scanning__for_movie_links)
        return 0;
    g_SKIP_Scanning__current_volume = 0;
    INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    if (!target)
        return -1;
    SInt32 result = 0;
    if (const CFStringRef stored = target->c_instance_movie__URL_path_cf.get()) {
        const auto old = urlCopy(stored);
        result = Find_Moved_Movie(old.get(), found, noSearch);
        if (FILE__Does_File_or_Folder_Exist_FSRef(found)) {
            const auto now = CFRef<CFMutableStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(found));
            if (now && !sameURL(now.get(), old.get())) {
                RELINK__all_instance_movie_references_with_URL_to_URL__710(old.get(), now.get());
                c_needs_saving = 1;
            }
            FSRef_to_FFSpec(found, &target->c_movie_FSSpec);
        }
        if (result == 0)
            return 0;
    }
    if (noSearch)
        return result;
    if (target->c_movie_FSSpec.name[0] == 0)
        return -2;
    FSRef bySpec{};
    if (FSSpec_to_FSRef(&target->c_movie_FSSpec, &bySpec) == 0 && FILE__Does_File_or_Folder_Exist_FSRef(&bySpec)) {
        *found = bySpec;
        target->c_instance_movie__URL_path_cf = CFRef<CFMutableStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(found));
        return 0;
    }
    if (quiet)
        return -1;
    const auto before = target->c_instance_movie__URL_path_cf ? urlCopy(target->c_instance_movie__URL_path_cf.get())
                                                              : CFRef<CFMutableStringRef>{};
    RELINK__all_MO_Instances_with_this_file_LINK_to_Movie_Chosen_with_Open_Dialog__808(row, clip);
    if (target->c_instance_movie__URL_path_cf) {
        refFromAddress(target->c_instance_movie__URL_path_cf.get(), found);
        if (!sameURL(before.get(), target->c_instance_movie__URL_path_cf.get()))
            c_needs_saving = 1;
    }
    return 0;
}
