#include "app/preferences/delete_preferences.h"

#include "app/quitting.h"
#include "app/start_window.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "ui/command_targets.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kQuitStepDelay = 0.4;

// The folder that holds the program's preferences folder; empty when there is none.
fs::path configurationFolder()
{
    const std::string folder = platform::preferencesFolder();
    return folder.empty() ? fs::path() : fs::path(folder).parent_path();
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void afterDelay(void (*step)())
{
    NSTimer::scheduledTimerWithTimeInterval(kQuitStepDelay, false, [step](NSTimer*) { step(); });
}

// Closes the document windows with their save questions, as a quit does; false when the analyst
// kept one open.
bool closeDocumentWindows()
{
    KQTerminationSteps& steps = KQTermination_Steps();
    if (steps.reviewUnsavedDocuments && !steps.reviewUnsavedDocuments())
        return false;
    const SInt32 quitting = g_Done_so_QUIT;
    g_Done_so_QUIT = 1;
    if (steps.closeDocumentWindows)
        steps.closeDocumentWindows();
    const bool closed = g_Done_so_QUIT != 0;
    g_Done_so_QUIT = quitting;
    return closed && WINDOW__Count_Open_Visible_Windows() == 0;
}

void quitWithoutSaving()
{
    NSApp_terminate___Do_FINAL_TERMINATION_procedures();
    afterDelay([] { NSApp_EXITTOSHELL_NOW(); });
}

}  // namespace

void KQDeletePreferenceFile(CFStringRef name)
{
    const fs::path folder = configurationFolder();
    const std::string file = CFStringToUTF8(name);
    if (folder.empty() || file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
        return;
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(folder / file, error)))
        fs::remove(folder / file, error);
}

void KQDeletePreferenceFileContaining(CFStringRef text)
{
    const std::string wanted = lowered(CFStringToUTF8(text));
    const fs::path folder = configurationFolder();
    if (wanted.size() <= 9 || folder.empty())
        return;
    std::error_code error;
    std::vector<fs::path> matching;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 10 && lowered(name).find(wanted) != std::string::npos)
            matching.push_back(it->path());
    }
    for (const fs::path& item : matching)
        fs::remove_all(item, error);
}

void Delete_all_preference_files()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const std::string folder = platform::preferencesFolder();
    std::error_code error;
    std::vector<fs::path> items;
    for (fs::directory_iterator it(folder, error), end; !folder.empty() && !error && it != end; it.increment(error))
        items.push_back(it->path());
    for (const fs::path& item : items)
        fs::remove(item, error);   // a folder that still holds items stays

    KQDeletePreferenceFile(CFSTR("com.ostrell.QuillMatch.plist"));
    KQDeletePreferenceFileContaining(CFSTR("com.ostrell.QuillMatch."));
    KQDeletePreferenceFileContaining(CFSTR("com.ostrell.Ravelstone."));
    KQDeletePreferenceFileContaining(CFSTR("com.ostrell.Ravelstone."));
    defaults->removePersistentDomain();
    KQDeletePreferenceFileContaining(CFSTR("com.ostrell.capture."));
    defaults->removeObjectForKey(CFSTR("flag_hotkeys"));
    defaults->synchronize();
}

SInt32 DoMenu_Delete_all_preferences()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->synchronize();
    KQIntroWindow::setShowsAutomatically(false);
    if (MSG_YES_NO_trans(PSTR("Do you wish to delete all preferences?")) != 1)
        return 0;
    if (!closeDocumentWindows()) {
        MSG_trans(PSTR("Please close all windows."));
        return 0;
    }
    if (NSWindow* preferences = Front_NSWindow_Of_Type(PREFERENCES_WINDOW)) {
        defaults->synchronize();
        preferences->close();
    }
    Delete_all_preference_files();
    MSG_trans(PSTR("The preferences have been deleted.  This application will now quit."));
    defaults->synchronize();
    afterDelay(quitWithoutSaving);
    return 0;
}
