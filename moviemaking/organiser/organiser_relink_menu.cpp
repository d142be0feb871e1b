// The relink menu of a clip: where the clip's movie is, and the three ways of pointing clips at
// the movie of the front timeline.
#include "organiser_window.h"

#include "core/text/cf_strings.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "diagnostics/activity_log.h"
#include "ui/windows/window_timeline.h"
#include "movie/prep_items.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "ui/cursors.h"
#include "ui/controls/popup_menu_wrapper.h"

#include <vector>

namespace {

// The menu opens with its top left this far below the mouse.
constexpr CGFloat kBelowMouse = 20;

CFRef<CFStringRef> translated(CFStringRef english)
{
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
}

// The texts joined, in order; null parts are left out.
CFRef<CFStringRef> joined(std::initializer_list<CFStringRef> parts)
{
    const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    for (CFStringRef part : parts)
        if (part)
            CFStringAppend(text.get(), part);
    return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text.get()));
}

// The clip's movie URL as the analyst reads it: percent escapes decoded.
CFRef<CFStringRef> shownURL(CFStringRef url)
{
    if (!url)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
    CFStringRef decoded = CFURLCreateStringByReplacingPercentEscapes(nullptr, url, CFSTR(""));
    return decoded ? CFRef<CFStringRef>::adopt(decoded) : CFRef<CFStringRef>::retain(url);
}

// ":  'title'" for the front timeline window; empty without one.
CFRef<CFStringRef> timelineTail(WindowRef timelineWindow)
{
    CFStringRef title = nullptr;
    if (!timelineWindow || CopyWindowTitleAsCFString_(timelineWindow, &title) != noErr || !title)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return joined({CFSTR(":  '"), owned.get(), CFSTR("'")});
}

struct RelinkItem {
    CFRef<CFStringRef> title;   // null: a separator
    bool enabled = true;
};

}  // namespace

SInt32 Movie_Organiser_Window__::RELINK__Do_Popup_Menu(SInt32 row, SInt32 clip)
{
    KQLogActivity::KQLogToFile(CFSTR("Movie_Organiser_Class__::RELINK__Do_Popup_Menu"));
    if (row == 0 || clip == 0)
        return 0;
    Set_Watch_Cursor();
    SInt32 result = 0;
    const INSTANCE_class_Movie_Organiser* target = Relink_Target(row, clip, result);
    if (!target)
        return result;
    // The search may run again after an earlier one was stopped; nobody is asked for the movie.
    g_STOP_Scanning__for_movie_links = 0;
    g_SKIP_Scanning__current_volume = 0;
    FSRef found{};
    FILE__Get_Movie_FSRef_for_playback_object_710(row, clip, &found, 1, 1);
    const bool haveMovie = FILE__Does_File_or_Folder_Exist_FSRef(&found);
    const CFRef<CFStringRef> clipURL = shownURL(target->c_instance_movie__URL_path_cf.get());

    WindowRef timelineWindow = nullptr;
    WindowRef movieWindow = nullptr;
    const bool haveTimeline = Get_Front_Timeline_and_Source_movie_Pair(timelineWindow, movieWindow);
    const CFRef<CFStringRef> tail = timelineTail(timelineWindow);

    std::vector<RelinkItem> items(5);
    if (haveMovie) {
        const auto link = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_mutable_from_fsRef(&found));
        items[0] = {joined({translated(CFSTR("Current link")).get(), CFSTR(":   "), link.get()})};
    } else {
        items[0] = {joined({translated(CFSTR("Could not find")).get(), CFSTR(":   "), clipURL.get()}), false};
    }
    items[1] = {joined({translated(CFSTR("Relink all instances with link")).get(), CFSTR("'"), clipURL.get(), CFSTR("' "),
                        translated(CFSTR("to")).get(), tail.get()}),
                haveTimeline};
    items[3] = {joined({translated(CFSTR("Relink this instance to")).get(), tail.get()}), haveTimeline};
    items[4] = {joined({translated(CFSTR("Relink all selected instances to")).get(), tail.get()}), haveTimeline};

    const auto menu = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
    Point mouse{};
    GetGlobalMouse(&mouse);
    menu->set_Up_Menu(NSPoint{static_cast<CGFloat>(mouse.h), platform::mainScreenHeight() - mouse.v - kBelowMouse});
    menu->setShowsStateColumn(false);
    for (const RelinkItem& item : items) {
        if (!item.title)
            menu->add_separator();
        else
            menu->addItemWithTitle_(item.title.get())->setEnabled(item.enabled);
    }
    menu->performClickWithFrame_(0);
    const CFStringRef chosen = menu->get_menu_selected_nsStr();
    const auto is = [chosen](const RelinkItem& item) {
        return chosen && item.title && CFStringCompare(chosen, item.title.get(), 0) == kCFCompareEqualTo;
    };
    if (is(items[0])) {
        Deselect_All_Instances();
        Set_Instance_Selection(row, clip, 1);
    } else if (is(items[1])) {
        RELINK__all_instances_with_this_URL_to_timeline_movie__711(row, clip, timelineWindow);
    } else if (is(items[3])) {
        RELINK__this_instance_to_timeline_movie__711(row, clip, timelineWindow);
        Deselect_All_Instances();
        Set_Instance_Selection(row, clip, 1);
    } else if (is(items[4])) {
        RELINK__all_selected_instances_to_timeline_movie__711(timelineWindow);
    }
    if (IsValidWindowPtr(c_window))
        Draw_Content_();
    return 0;
}
