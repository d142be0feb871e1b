// Relinking clips to movies that moved: to the front timeline's movie, by replacing one movie URL
// with another in every clip, or to a movie file that the user locates.
#include "organiser_model.h"

#include "core/console.h"
#include "core/file_extensions.h"
#include "core/file_paths.h"
#include "core/package_movie.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "platform/appkit/prompt.h"
#include "ui/alerts.h"
#include "ui/messages.h"
#include "ui/window_registry.h"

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
    return timeline ? timeline->linked_movie_path.get() : nullptr;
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
    platform::OpenPanelRequest request;
    request.title = "Choose movie ...";
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return 0;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    FSRef chosen{};
    if (FILE__Copy_NSString_to_FSRef(path.get(), &chosen) != 0)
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
                                                                               SInt32 dontAsk)
{
    std::memset(found, 0, sizeof *found);
    const INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    if (!target)
        return -1;
    if (MOVIE_ORGANISER__Clip_Movie_File(*target, *found) == noErr)
        return 0;
    if (dontAsk)
        return -1;
    RELINK__all_MO_Instances_with_this_file_LINK_to_Movie_Chosen_with_Open_Dialog__808(row, clip);
    const OSErr error = MOVIE_ORGANISER__Clip_Movie_File(*target, *found);
    if (error == noErr)
        c_needs_saving = 1;
    return error;
}
