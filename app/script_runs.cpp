#include "app/script_runs.h"

#include "scripting/script_manager.h"
#include "scripting/script_timeline_snapshot.h"
#include "spreadsheet/sheet_script_results.h"
#include "app/script_button_windows.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_functions.h"
#include "platform/appkit/services/notification_center.h"
#include "model/timeline/timeline_change.h"
#include "ui/preferences/preference_store.h"

bool scriptsRunAfterCoding()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("auto_execute_scripts")) &&
           !Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("manuallyExecute"));
}

void registerScriptRuns()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerScriptButtonWindows();
    script_controller_WX& scripts = script_controller_WX::sharedManager();
    scripts.setRunPreparation([] {
        CW2__attach_scripts_to_code_windows();
        SPREADSHEET__Prepare_Cell_Script_Records();
        script_controller_WX::sharedManager().setUseTimelineBelowZero(
            Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("use_timeline_below_zero")));
    });
    startScriptTimelineViews();
    scripts.setTimelineSource(scriptTimelinesOfOpenWindows);
    scripts.setButtonResultHandler([](CWButton& button, CFStringRef result) { button.setP_output(result); });
    NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr, [](const NSNotification& notice) {
        TimelineChange change;
        if (timelineChangeOf(notice, change) && (change.kinds & kTimelineChangeInstances) && scriptsRunAfterCoding())
            script_controller_WX::sharedManager().execute_scripts();
    });
}
