#include "movie/export/export_list.h"

#include "core/translation.h"
#include "movie/export/export_options.h"
#include "platform/appkit/notification_center.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"

#include <algorithm>

namespace {

constexpr const char* kModule = "movie/export/export_list";

std::string translated(CFStringRef english)
{
    auto text = CFRef<CFStringRef>::adopt(f_localizedCopyWithComment(english, CFSTR("Export list row")));
    return CFStringToUTF8(text.get());
}

void setText(CFMutableDictionaryRef dictionary, const char* key, const std::string& value)
{
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
    CFDictionarySetValue(dictionary, name.get(), text.get());
}

// The object of a row's Cancel, Pause or Resume notice.
CFRef<CFMutableDictionaryRef> buttonInfo(const ExportListRow& row, bool withCancelKeys)
{
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    SInt64 id = row.exportId;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id));
    auto idKey = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kNoticeExportIdKey));
    CFDictionarySetValue(info.get(), idKey.get(), number.get());
    setText(info.get(), kNoticePathKey, row.path);
    setText(info.get(), kNoticeSourcePathKey, row.sourcePath);
    if (withCancelKeys) {
        if (row.deletePath)
            setText(info.get(), kNoticeDeletePathKey, row.path);
        if (!row.optionsPath.empty())
            setText(info.get(), kNoticeCompressionOptionsPathKey, row.optionsPath);
    }
    return info;
}

}  // namespace

NSWindowController_mutliple_progress_WX* NSWindowController_mutliple_progress_WX::sharedManager()
{
    static NSWindowController_mutliple_progress_WX* const list = new NSWindowController_mutliple_progress_WX;
    return list;
}

UInt32 NSWindowController_mutliple_progress_WX::get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
    const std::string& exportPath, const std::string& sourcePath, const std::string& optionsPath, bool deletePath,
    bool showWindow)
{
    ExportListRow row;
    row.exportId = ++lastId_;
    row.path = exportPath;
    row.sourcePath = sourcePath;
    row.optionsPath = optionsPath;
    row.deletePath = deletePath;
    row.shown = showWindow;
    rows_.push_back(row);
    changed();
    return row.exportId;
}

std::optional<std::string> NSWindowController_mutliple_progress_WX::get_compression_options_path_with_export_id(UInt32 exportId)
{
    ExportListRow* row = find(exportId, "get_compression_options_path_with_export_id:");
    if (!row || row->optionsPath.empty())
        return std::nullopt;
    return row->optionsPath;
}

void NSWindowController_mutliple_progress_WX::set_total_movies_for_export_id(SInt32 total, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "set_total_movies:for_export_id:")) {
        row->totalMovies = total;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::add_export(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "add_export:")) {
        ++row->totalMovies;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::exportIsStarting(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "exportIsStarting:"); row && !row->complete && !row->failed) {
        row->text = translated(CFSTR("Starting export"));
        row->moviePercent = 0;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::export_drive_full(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "export_drive_full:")) {
        row->text = translated(CFSTR("Drive is full"));
        row->waiting = true;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::export_drive_ok(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "export_drive_ok:"); row && row->waiting) {
        row->waiting = false;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::paused_export(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "paused_export:")) {
        row->text = translated(CFSTR("Paused"));
        row->paused = true;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::finished_export(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "finished_export:")) {
        ++row->finishedMovies;
        row->moviePercent = 0;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::failed_export(UInt32 exportId, const std::string& reason)
{
    if (ExportListRow* row = find(exportId, "failed_export:")) {
        row->failed = true;
        row->text = translated(CFSTR("Export failed")) + (reason.empty() ? "" : ": " + reason);
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::flatten_exports(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "flatten_exports:")) {
        row->text = translated(CFSTR("Creating single movie..."));
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::finished_all_exports(UInt32 exportId)
{
    ExportListRow* row = find(exportId, "finished_all_exports:");
    if (!row)
        return;
    row->complete = true;
    row->waiting = false;
    if (!row->failed) {
        row->moviePercent = 1;
        row->finishedMovies = std::max(row->finishedMovies, row->totalMovies);
        row->text = translated(CFSTR("Export completed"));
    }
    changed();
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(row->path));
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(info.get(), CFSTR("path"), path.get());
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kExportTerminatedNotice));
    NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), nullptr, info.get());
}

void NSWindowController_mutliple_progress_WX::cancelled_export(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "cancelled_export:")) {
        row->moviePercent = 0;
        row->complete = true;
        row->waiting = false;
        row->text = translated(CFSTR("Cancelled and deleted"));
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::delayed_exports()
{
    const std::string text = translated(CFSTR("Delayed. Not enough CPU."));
    for (ExportListRow& row : rows_) {
        if (!row.complete && !row.paused && row.totalMovies > row.finishedMovies) {
            row.text = text;
            row.waiting = true;
        }
    }
    changed();
}

void NSWindowController_mutliple_progress_WX::resumed_exports()
{
    for (ExportListRow& row : rows_)
        row.waiting = false;
    changed();
}

double NSWindowController_mutliple_progress_WX::progress_export_percent(UInt32 exportId, double fraction)
{
    ExportListRow* row = find(exportId, "progress_export:percent:");
    if (!row)
        return 0;
    row->moviePercent = std::clamp(fraction, 0.0, 1.0);
    row->waiting = false;
    const double total = std::max(row->totalMovies, 1);
    const double overall = std::min(100.0, 100.0 * (row->finishedMovies + row->moviePercent) / total);
    if (!row->complete && !row->failed) {
        auto text = CFRef<CFStringRef>::adopt(f_localizedStringWithFormat_comment(
            CFSTR("Exporting %d of %d: %.0f%%"), CFSTR("Export list row"), static_cast<int>(row->finishedMovies + 1),
            static_cast<int>(std::max(row->totalMovies, 1)), row->moviePercent * 100));
        row->text = CFStringToUTF8(text.get());
    }
    changed();
    return overall;
}

void NSWindowController_mutliple_progress_WX::cancel_progress(UInt32 exportId)
{
    const ExportListRow* row = find(exportId, "cancel_progress:");
    if (!row || row->complete)
        return;
    auto info = buttonInfo(*row, true);
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kExportCancelInfoNotice));
    NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), info.get());
}

void NSWindowController_mutliple_progress_WX::pause_progress(UInt32 exportId, bool pause)
{
    ExportListRow* row = find(exportId, "pause_progress:");
    if (!row || row->complete)
        return;
    if (!pause) {
        row->paused = false;
        changed();
    }
    auto info = buttonInfo(*row, false);
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pause ? kExportPauseInfoNotice : kExportResumeInfoNotice));
    NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), info.get());
}

const ExportListRow* NSWindowController_mutliple_progress_WX::row(UInt32 exportId) const
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [exportId](const auto& row) { return row.exportId == exportId; });
    return found == rows_.end() ? nullptr : &*found;
}

ExportListRow* NSWindowController_mutliple_progress_WX::find(UInt32 exportId, const char* operation)
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [exportId](const auto& row) { return row.exportId == exportId; });
    if (found == rows_.end()) {
        platform::developerLog(platform::LogLevel::Note, kModule, "%s export id %u not found", operation, exportId);
        return nullptr;
    }
    return &*found;
}

SInt32 NSWindowController_mutliple_progress_WX::addObserver(Observer observer)
{
    observers_[++lastToken_] = std::move(observer);
    return lastToken_;
}

void NSWindowController_mutliple_progress_WX::removeObserver(SInt32 token)
{
    observers_.erase(token);
}

void NSWindowController_mutliple_progress_WX::reset()
{
    rows_.clear();
    changed();
}

void NSWindowController_mutliple_progress_WX::changed()
{
    for (const auto& [token, observer] : std::map(observers_))
        observer();
}
