#include "export_list.h"

#include "core/durations.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "export_options.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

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

void setExportId(CFMutableDictionaryRef dictionary, UInt32 exportId)
{
    SInt64 id = exportId;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id));
    auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kNoticeExportIdKey));
    CFDictionarySetValue(dictionary, key.get(), number.get());
}

// The object of a row's Cancel, Pause or Resume notice.
CFRef<CFMutableDictionaryRef> buttonInfo(const ExportListRow& row, bool withCancelKeys)
{
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    setExportId(info.get(), row.exportId);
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

void post(const char* notice, CFDictionaryRef info)
{
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(notice));
    NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), info);
}

// Seconds left when `percent` of the work took the time since `startTime`.
UInt32 remainingSeconds(double startTime, double now, double percent)
{
    const double elapsed = now - startTime;
    const double remaining = elapsed * 100 / percent - elapsed;
    return remaining > 0 && std::isfinite(remaining) ? static_cast<UInt32>(std::min(remaining, 4e9)) : 0;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    auto left = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(a));
    auto right = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(b));
    return CFStringCompare(left.get(), right.get(), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

// A failed export: the bar empties, the buttons go and a caution sign replaces the icon.
// The row shows the failure, which the log records.
void showFailure(ExportListRow& row, const std::string& text)
{
    platform::logSaveFailure(row.path.empty() ? row.name : row.path, text.empty() ? "the export failed" : text);
    row.failed = true;
    row.caution = true;
    row.bar = 0;
    row.barIndeterminate = false;
    row.cancelShown = false;
    row.pauseShown = false;
    row.startShown = false;
    if (!text.empty())
        row.text = text;
}

}  // namespace

UInt32 ExportListRow::status() const
{
    return (complete ? kExportRowFinished : 0) | (cancelling ? kExportRowCancelling : 0) |
           (waiting ? kExportRowWaiting : 0) | (paused ? kExportRowPausing : 0) | (flattening ? kExportRowFlattening : 0);
}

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
    row.name = std::filesystem::path(exportPath).stem().string();
    row.text = translated(CFSTR("Waiting..."));
    if (!optionsPath.empty()) {
        if (auto options = readExportOptionsFile(optionsPath))
            row.flatten = options->flatten_export;
    }
    rows_.push_back(row);
    changed();
    return row.exportId;
}

UInt32 NSWindowController_mutliple_progress_WX::get_export_id_for_path_show_window_allowPause_description(
    const std::string& exportPath, bool showWindow, bool allowPause, const std::string& description)
{
    const UInt32 id =
        get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(exportPath, "", "", false, showWindow);
    ExportListRow& row = *findRow(id);
    row.allowPause = allowPause;
    if (!description.empty())
        row.name = description;
    changed();
    return id;
}

void NSWindowController_mutliple_progress_WX::setCancelBlock(std::function<void()> block, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "setCancelBlock:"))
        row->cancelBlock = std::move(block);
}

void NSWindowController_mutliple_progress_WX::setPauseBlock(std::function<void()> block, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "setPauseBlock:"))
        row->pauseBlock = std::move(block);
}

void NSWindowController_mutliple_progress_WX::setResumeBlock(std::function<void()> block, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "setResumeBlock:"))
        row->resumeBlock = std::move(block);
}

void NSWindowController_mutliple_progress_WX::setProgressBlock(std::function<float()> block, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "setProgressBlock:"))
        row->progressBlock = std::move(block);
}

void NSWindowController_mutliple_progress_WX::setExplanation(const std::string& text, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "setExplanation:"); row && !row->complete && !row->failed) {
        row->text = text;
        changed();
    }
}

bool NSWindowController_mutliple_progress_WX::is_cancelling(UInt32 exportId) const
{
    const ExportListRow* found = row(exportId);
    return found && found->cancelling;
}

bool NSWindowController_mutliple_progress_WX::is_finished(UInt32 exportId) const
{
    const ExportListRow* found = row(exportId);
    return found && found->complete;
}

std::optional<std::string> NSWindowController_mutliple_progress_WX::get_compression_options_path_with_export_id(UInt32 exportId)
{
    ExportListRow* row = findRow(exportId);
    if (!row) {
        platform::developerLog(platform::LogLevel::Note, kModule, "get_compression_options_path_with_export_id: export id not found");
        return std::nullopt;
    }
    if (row->optionsPath.empty())
        return std::nullopt;
    return row->optionsPath;
}

void NSWindowController_mutliple_progress_WX::set_total_movies_for_export_id(SInt32 total, UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "add_export:")) {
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
        row->startShown = false;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::export_drive_ok(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "export_drive_ok:"); row && row->waiting) {
        row->waiting = false;
        row->startShown = false;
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
        row->finishTime = Secs();
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::failed_export(UInt32 exportId, const std::string& reason)
{
    if (ExportListRow* row = find(exportId, "failed_export:")) {
        showFailure(*row, translated(CFSTR("Export failed")) + (reason.empty() ? "" : ": " + reason));
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::errorExport(UInt32 exportId, const std::string& description)
{
    if (ExportListRow* row = find(exportId, "errorExport:")) {
        showFailure(*row, description);
        row->complete = true;
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::flatten_exports(UInt32 exportId)
{
    if (ExportListRow* row = findRow(exportId)) {
        row->text = translated(CFSTR("Creating single movie..."));
        row->flattening = true;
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
    row->startShown = false;
    row->cancelShown = false;
    row->pauseShown = false;
    if (!row->failed) {
        row->moviePercent = 1;
        row->finishedMovies = std::max(row->finishedMovies, row->totalMovies);
        row->text = translated(CFSTR("Export completed"));
        row->bar = 100;
        row->barIndeterminate = false;
        row->revealShown = !row->path.empty();
    }
    changed();
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    setText(info.get(), kNoticePathKey, row->path);
    // The id tells this end from that of an earlier export to the same path.
    setExportId(info.get(), row->exportId);
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kExportTerminatedNotice));
    NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), nullptr, info.get());
}

void NSWindowController_mutliple_progress_WX::cancelled_export(UInt32 exportId)
{
    if (ExportListRow* row = find(exportId, "cancelled_export:")) {
        row->moviePercent = 0;
        row->bar = 0;
        row->barIndeterminate = false;
        row->complete = true;
        row->cancelling = true;
        row->waiting = false;
        row->startShown = false;
        row->cancelShown = false;
        row->pauseShown = false;
        row->text = translated(CFSTR("Cancelled and deleted"));
        changed();
    }
}

void NSWindowController_mutliple_progress_WX::delayed_exports()
{
    const std::string text = translated(CFSTR("Delayed. Not enough CPU."));
    for (ExportListRow& row : rows_) {
        if (row.exporting() && row.totalMovies > row.finishedMovies) {
            row.text = text;
            row.waiting = true;
            row.startShown = true;
        }
    }
    changed();
}

void NSWindowController_mutliple_progress_WX::resumed_exports()
{
    for (ExportListRow& row : rows_) {
        row.waiting = false;
        row.startShown = false;
    }
    changed();
}

std::string NSWindowController_mutliple_progress_WX::calculate_explanation(double startTime, double now, double percent,
                                                                           SInt32 movie, SInt32 total)
{
    const std::string remaining =
        percent <= 0 ? std::string() : localised_describe_time_remaining_show_seconds_below(remainingSeconds(startTime, now, percent), 60);
    if (total > 0 && movie == total) {
        return movie == 1 ? translated(CFSTR("Finished 1 part"))
                          : CFStringToUTF8(f_localizedStringWithFormat_comment(CFSTR("Finished %d parts"),
                                                                               CFSTR("Export list row"), movie));
    }
    if (total < 2)
        return remaining;
    auto time = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(remaining));
    return CFStringToUTF8(f_localizedStringWithFormat_comment(CFSTR("Part %d of %d \u2014 %@"), CFSTR("Export list row"),
                                                              static_cast<int>(movie + 1), static_cast<int>(total), time.get()));
}

double NSWindowController_mutliple_progress_WX::progress_export_percent(UInt32 exportId, double fraction)
{
    ExportListRow* row = find(exportId, "progress_export:");
    if (!row || row->complete || row->cancelling)
        return 0;
    const double now = Secs();
    if (row->startTime == 0)
        row->startTime = now;
    const double percent = std::clamp(fraction, 0.0, 1.0);
    row->moviePercent = percent;
    const SInt32 total = row->totalMovies;
    const SInt32 movie = std::min(total, row->finishedMovies);
    double overall = 0;
    if (total > 0)
        overall = movie == total ? 100 : 100 * percent / total + 100.0 * movie / total;
    // The idle time between two movies does not count as export time.
    if (percent > 0 && row->finishTime) {
        if (*row->finishTime != 0)
            row->startTime += now - *row->finishTime;
        row->finishTime.reset();
    }
    if (row->failed) {
        changed();
        return overall;
    }
    row->bar = overall;
    row->barIndeterminate = false;
    if (row->exporting()) {
        row->text = calculate_explanation(row->startTime, now, overall, movie, total);
        row->cancelShown = true;
    } else if (row->paused) {
        const UInt32 left = remainingSeconds(row->startTime, now, (percent + movie) * 100 / (movie + 1));
        if (left != 0) {
            auto time = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(localisedDescribeTime_showSecondsBelow(left, 60)));
            row->text = CFStringToUTF8(
                f_localizedStringWithFormat_comment(CFSTR("Pausing in %@"), CFSTR("Export list row"), time.get()));
        }
    }
    if (row->allowPause)
        row->pauseShown = true;
    changed();
    return overall;
}

void NSWindowController_mutliple_progress_WX::requestCancel(ExportListRow& row)
{
    if (row.cancelling || row.complete)
        return;
    row.cancelling = true;
    row.text = translated(CFSTR("Cancelling..."));
    if (row.cancelBlock) {
        const std::function<void()> cancel = row.cancelBlock;
        changed();
        cancel();
        return;
    }
    auto info = buttonInfo(row, true);
    changed();
    // The queue may answer at once (cancelled_export); the row is not touched after the notice.
    post(kExportCancelInfoNotice, info.get());
}

void NSWindowController_mutliple_progress_WX::cancel_progress(UInt32 exportId)
{
    if (ExportListRow* row = findRow(exportId))
        requestCancel(*row);
    else
        platform::developerLog(platform::LogLevel::Note, kModule, "cancel_progress: Cancel not found");
}

void NSWindowController_mutliple_progress_WX::cancel_export(UInt32 exportId)
{
    if (ExportListRow* row = findRow(exportId))
        requestCancel(*row);
}

void NSWindowController_mutliple_progress_WX::pause_progress(UInt32 exportId, bool pause)
{
    ExportListRow* row = findRow(exportId);
    if (!row) {
        platform::developerLog(platform::LogLevel::Note, kModule, "pause_progress: Pause not found");
        return;
    }
    if (row->complete || row->cancelling)
        return;
    row->paused = pause;
    row->pauseOn = !pause;
    row->text = translated(pause ? CFSTR("Pausing...") : CFSTR("Resuming..."));
    if (const std::function<void()> block = pause ? row->pauseBlock : row->resumeBlock) {
        changed();
        block();
        return;
    }
    auto info = buttonInfo(*row, false);
    changed();
    post(pause ? kExportPauseInfoNotice : kExportResumeInfoNotice, info.get());
}

void NSWindowController_mutliple_progress_WX::start_export_now(UInt32 exportId)
{
    ExportListRow* row = findRow(exportId);
    if (!row || !row->startShown || row->cancelling || row->complete)
        return;
    auto info = buttonInfo(*row, false);
    post(kExportStartInfoNotice, info.get());
}

void NSWindowController_mutliple_progress_WX::pause_all()
{
    std::vector<UInt32> ids;
    for (const ExportListRow& row : rows_) {
        if (!row.cancelling && row.pauseShown && row.pauseOn)
            ids.push_back(row.exportId);
    }
    for (UInt32 id : ids)
        pause_progress(id, true);
}

void NSWindowController_mutliple_progress_WX::resumeAll()
{
    std::vector<UInt32> ids;
    for (const ExportListRow& row : rows_) {
        if (!row.cancelling && row.pauseShown && !row.pauseOn)
            ids.push_back(row.exportId);
    }
    for (UInt32 id : ids)
        pause_progress(id, false);
}

bool NSWindowController_mutliple_progress_WX::pause_all_enable() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const auto& row) { return row.pauseShown && row.pauseOn; });
}

bool NSWindowController_mutliple_progress_WX::flatten_export(UInt32 exportId)
{
    ExportListRow* row = findRow(exportId);
    if (!row || row->optionsPath.empty())
        return false;
    std::optional<ExportOptions> options = readExportOptionsFile(row->optionsPath);
    if (!options || !options->flatten_export)
        return false;
    options->flatten_export = !*options->flatten_export;
    if (!writeExportOptionsFile(*options, row->optionsPath))
        return false;
    row->flatten = options->flatten_export;
    changed();
    return true;
}

void NSWindowController_mutliple_progress_WX::remove_export(const std::set<UInt32>& exportIds)
{
    std::erase_if(rows_, [&](const ExportListRow& row) { return row.complete && exportIds.contains(row.exportId); });
    changed();
}

bool NSWindowController_mutliple_progress_WX::pathExists(const std::string& path) const
{
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const auto& row) { return !row.cancelling && sameIgnoringCase(row.path, path); });
}

const ExportListRow* NSWindowController_mutliple_progress_WX::row(UInt32 exportId) const
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [exportId](const auto& row) { return row.exportId == exportId; });
    return found == rows_.end() ? nullptr : &*found;
}

ExportListRow* NSWindowController_mutliple_progress_WX::findRow(UInt32 exportId)
{
    return const_cast<ExportListRow*>(row(exportId));
}

ExportListRow* NSWindowController_mutliple_progress_WX::find(UInt32 exportId, const char* operation)
{
    ExportListRow* found = findRow(exportId);
    if (!found)
        platform::developerLog(platform::LogLevel::Note, kModule, "%s invalid export_id: %u", operation, exportId);
    return found;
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
