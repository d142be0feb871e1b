#include "conversion_progress.h"

#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/files/well_known_folders.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/clock.h"
#include "ui/dialogs/ns_progress_window.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostEntriesDeleted = 100;

// A report is being handled: reports that come from its event handling answer at once.
bool g_reporting = false;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("Progress window")));
}

}  // namespace

CFTypeID DELEGATE__qtMoive_PROGRESS::typeID() const
{
    return 0x4B515050;   // 'KQPP'
}

std::string DELEGATE__qtMoive_PROGRESS::progressText(double fraction, double elapsed)
{
    if (!(fraction > 0))
        return {};
    const double remaining = std::max(0.0, elapsed / fraction - elapsed);
    Str255 time{};
    Get_Time_pString_from_seconds(remaining, time, 0, 1);
    return translated(CFSTR("Percent done")) + ": " + std::to_string(static_cast<int>(100 * fraction)) + "       " +
           translated(CFSTR("Estimated time remaining")) + ": " +
           std::string(reinterpret_cast<const char*>(time + 1), time[0]);
}

bool DELEGATE__qtMoive_PROGRESS::movie_shouldContinueOperation_atPercent(QTMovie*, double fraction)
{
    if (Escape_Key())
        return false;
    NS_Progress_Window__* window = ns_progress_Window_delegate;
    if (window && window->controller() && window->controller()->has_cancel_button_been_clicked())
        return false;
    if (g_reporting)
        return true;
    g_reporting = true;
    const double now = platform::clock().uptimeSeconds();
    if (start_ < 0)
        start_ = now;
    if (window && window->controller()) {
        if (const std::string text = progressText(fraction, now - start_); !text.empty())
            window->controller()->setCustomText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
        window->Set_Progress_Indicator_value(fraction);
    }
    platform::eventPump().runUntilEvent(0.01);
    platform::eventPump().processPendingEvents();
    g_reporting = false;
    return !(window && window->controller() && window->controller()->has_cancel_button_been_clicked());
}

std::string CONVERSION__iTunes_temporary_Folder()
{
    FSRef folder{};
    FILE__Get_or_Create_Application_Temporary_ITUNES_directory__809(&folder);
    NSString* path = FILE__Copy_FSRef_to_NSString(&folder);
    return path ? CFStringToUTF8(path) : std::string();
}

SInt32 Delete_All__files_in_iTunes_temporary_Folder()
{
    const std::string folder = CONVERSION__iTunes_temporary_Folder();
    if (folder.empty())
        return -1;
    std::size_t handled = 0;
    for (bool deleted = true; deleted && handled < kMostEntriesDeleted;) {
        deleted = false;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end && handled < kMostEntriesDeleted;
             entry.increment(error)) {
            std::error_code removal;
            deleted = fs::remove_all(entry->path(), removal) > 0 || deleted;
            ++handled;
        }
    }
    std::error_code error;
    if (!fs::remove(folder, error))
        std::fprintf(stderr, "Delete_All__files_in_iTunes_temporary_Folder: unable to delete %s\n", folder.c_str());
    return 0;
}

SInt32 KQ_Delete_Folder_and_contents_403(const std::string& path)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return -1;
    fs::remove_all(path, error);
    return 0;
}
