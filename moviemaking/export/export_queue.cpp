#include "export_queue.h"

#include "moviemaking/export/services.h"
#include "export_information.h"

#include "core/text/bytestrings.h"
#include "core/files/capture_package.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "export_list.h"
#include "export_options.h"
#include "qtmovie_export.h"
#include "movie/timecode.h"
#include "movie/track_editing.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kModule = "movie/export/export_queue";
constexpr double kBusyIdlePercent = 5;   // of one core
constexpr SInt32 kDelaysBeforeTelling = 5;
constexpr double kBusyWait = 1.0;
constexpr double kSourceWait = 5.0;
constexpr double kDriveFullWait = 10.0;
constexpr SInt32 kCapturePriority = 20;
constexpr SInt32 kPriority = 16;
constexpr OSType kSourceNotReadyType = 0x646F6E74;   // 'dont'

void log(const char* format, const std::string& a = {}, const std::string& b = {}, const std::string& c = {})
{
    platform::developerLog(platform::LogLevel::Note, kModule, format, a.c_str(), b.c_str(), c.c_str());
}

bool removeFile(const std::string& path, const char* failure)
{
    std::error_code error;
    if (std::filesystem::remove(path, error) || !error)
        return true;
    log(failure, path, error.message());
    return false;
}

// Renames, or across file systems copies whole under a fresh name and removes the source.
bool moveFile(const std::string& from, const std::string& to, std::string& reason)
{
    if (platform::saving::moveFileReplacing(from, to))
        return true;
    reason = std::strerror(errno);
    return false;
}

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::optional<std::string> stringIn(CFDictionaryRef dictionary, const char* key)
{
    CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, cfString(key).get()) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

std::optional<double> numberIn(CFDictionaryRef dictionary, const char* key)
{
    CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, cfString(key).get()) : nullptr;
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID()
        || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &number))
        return std::nullopt;
    return number;
}

std::optional<UInt32> exportIdIn(CFDictionaryRef dictionary)
{
    auto number = numberIn(dictionary, kNoticeExportIdKey);
    if (!number || *number < 0 || *number > 0xFFFFFFFF)
        return std::nullopt;
    return static_cast<UInt32>(*number);
}

void setValue(CFMutableDictionaryRef dictionary, const char* key, CFTypeRef value)
{
    CFDictionarySetValue(dictionary, cfString(key).get(), value);
}

// The job as the user information of "export_terminated".
CFRef<CFDictionaryRef> jobDictionary(const ExportJob& job)
{
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    SInt64 id = job.export_id;
    setValue(info.get(), "export_id", CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id)).get());
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"movie_path", &job.movie_path},       {"export_path", &job.export_path},
        {"options_path", &job.options_path},   {"timeline_path", &job.timeline_path},
        {"orig_timeline_path", &job.orig_timeline_path}, {"export_timeline_path", &job.export_timeline_path},
        {"remove_export_path", &job.remove_export_path}, {"compression_options_path", &job.compression_options_path},
        {"source_ref_movie", &job.source_ref_movie}, {"flatline", &job.flatline},
    };
    for (const auto& [key, value] : texts) {
        if (*value)
            setValue(info.get(), key, cfString(**value).get());
    }
    const std::pair<const char*, bool> flags[] = {
        {"hint", job.hint}, {"flatten", job.flatten}, {"finished", job.finished}, {"exporting", job.exporting}};
    for (const auto& [key, value] : flags) {
        if (value)
            setValue(info.get(), key, kCFBooleanTrue);
    }
    return CFRef<CFDictionaryRef>::adopt(info.release());
}

// Free bytes of the volume holding the path's folder, less a tenth of the volume (at most 2 GiB on
// the start-up volume, 200 MiB on others); 0 when no more than that is free; -1 when unknown.
SInt64 freeSpaceUsingSafetyMargin(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code error;
    const std::filesystem::space_info volume = std::filesystem::space(folder.empty() ? "." : folder, error);
    if (error) {
        log("Unable to calculate free space in %s", path);
        return -1;
    }
    const bool startUpVolume = platform::isOnStartUpVolume(folder.empty() ? "." : folder);
    const SInt64 size = static_cast<SInt64>(volume.capacity);
    const SInt64 available = static_cast<SInt64>(volume.available);
    const SInt64 margin = std::min<SInt64>(size / 10, startUpVolume ? (2LL << 30) : (200LL << 20));
    return available > margin ? available - margin : 0;
}

// The helper program beside our own executable, else among the resources.
std::string helperProgramPath(const std::string& name)
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto beside = self.parent_path() / name;
        if (platform::isExecutableFile(beside.string()))
            return beside.string();
    }
    if (CFStringRef resources = NSBundle::mainBundle()->resourcePath()) {
        auto inResources = std::filesystem::path(CFStringToUTF8(resources)) / name;
        if (platform::isExecutableFile(inResources.string()))
            return inResources.string();
    }
    return {};
}

}  // namespace

ExportJob::Kind ExportJob::kind() const
{
    if (movie_path && export_path && options_path)
        return Kind::movieExport;
    if (flatten)
        return Kind::packageFlatten;
    if (export_timeline_path)
        return Kind::timelineExport;
    if (timeline_path)
        return Kind::codecConversion;
    if (remove_export_path || compression_options_path)
        return Kind::cancel;
    if (finished)
        return Kind::end;
    return Kind::unknown;
}

ExportQueueEnvironment ExportQueueEnvironment::standard()
{
    ExportQueueEnvironment environment;
    environment.idleOfOneCore = &clipwright_controller_WX::idle_of_one_core;
    environment.launch = &KQTask::launchedTaskWithLaunchPath_arguments_priority;
    environment.freeSpace = &freeSpaceUsingSafetyMargin;
    environment.sourceNotReady = [](const std::string& path) { return FileTypeCodeAtPath(path) == kSourceNotReadyType; };
    environment.capturing = [] { return false; };
    environment.helperPath = &helperProgramPath;
    environment.after = [](double seconds, std::function<void()> then) {
        NSTimer::scheduledTimerWithTimeInterval(seconds, false, [then = std::move(then)](NSTimer*) { then(); });
    };
    environment.keepAwake = [] { UpdateSystemActivity_(); };
    return environment;
}

// ---- processor idle share

std::optional<clipwright_controller_WX::CpuTicks> clipwright_controller_WX::parseCpuTicks(const std::string& statText)
{
    std::istringstream lines(statText);
    std::string line;
    std::optional<CpuTicks> ticks;
    UInt32 cores = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string label;
        UInt64 user = 0, nice = 0, system = 0, idle = 0;
        if (!(fields >> label) || label.rfind("cpu", 0) != 0)
            continue;
        if (label != "cpu")
            ++cores;
        else if (fields >> user >> nice >> system >> idle)
            ticks = CpuTicks{user, system, idle};
    }
    if (ticks)
        ticks->cores = std::max<UInt32>(cores, 1);
    return ticks;
}

namespace {

// The user, system and idle ticks between two readings; their sum counts as 1 when no time passed.
struct TickDifference {
    double idle = 0, sum = 1;
};

TickDifference difference(const clipwright_controller_WX::CpuTicks& previous, const clipwright_controller_WX::CpuTicks& now)
{
    const double user = static_cast<double>(now.user - previous.user);
    const double system = static_cast<double>(now.system - previous.system);
    const double idle = static_cast<double>(now.idle - previous.idle);
    const double sum = user + system + idle;
    return {idle, sum == 0 ? 1 : sum};
}

// The counters now and those of the previous call, which they replace; none (logged) when they
// cannot be read.
std::optional<std::pair<clipwright_controller_WX::CpuTicks, clipwright_controller_WX::CpuTicks>> readingSincePrevious()
{
    static std::mutex mutex;
    static clipwright_controller_WX::CpuTicks previous;
    std::ifstream file("/proc/stat");
    std::stringstream text;
    text << file.rdbuf();
    auto now = file ? clipwright_controller_WX::parseCpuTicks(text.str()) : std::nullopt;
    if (!now) {
        log("cpu_usage error: %s", std::strerror(errno));
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    return std::pair{std::exchange(previous, *now), *now};
}

}  // namespace

SInt32 clipwright_controller_WX::idleShare(const CpuTicks& previous, const CpuTicks& now)
{
    const TickDifference ticks = difference(previous, now);
    return static_cast<SInt32>(std::rint(100.0 * ticks.idle / ticks.sum));
}

double clipwright_controller_WX::idleShareOfOneCore(const CpuTicks& previous, const CpuTicks& now)
{
    const TickDifference ticks = difference(previous, now);
    return 100.0 * ticks.idle * now.cores / ticks.sum;
}

SInt32 clipwright_controller_WX::cpu_usage_idle()
{
    const auto reading = readingSincePrevious();
    return reading ? idleShare(reading->first, reading->second) : 0;
}

double clipwright_controller_WX::idle_of_one_core()
{
    const auto reading = readingSincePrevious();
    return reading ? idleShareOfOneCore(reading->first, reading->second) : 0;
}

// ---- the shared queue

namespace {
clipwright_controller_WX* sharedQueue = nullptr;
}

clipwright_controller_WX* clipwright_controller_WX::sharedManager()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sharedQueue = new clipwright_controller_WX(ExportQueueEnvironment::standard(),
                                                   NSWindowController_mutliple_progress_WX::sharedManager());
    });
    return sharedQueue;
}

bool clipwright_controller_WX::export_in_progress()
{
    return sharedQueue && sharedQueue->export_task_;
}

clipwright_controller_WX::clipwright_controller_WX(ExportQueueEnvironment environment,
                                                   NSWindowController_mutliple_progress_WX* list)
    : environment_(std::move(environment)), list_(list), alive_(std::make_shared<bool>(true))
{
    export_list_.reserve(10);
    pause_list_.reserve(2);
    auto* local = NSNotificationCenter::defaultCenter();
    std::weak_ptr<bool> alive = alive_;
    localTokens_.push_back(local->addObserver(cfString(kExportCancelInfoNotice).get(), nullptr,
                                              [this](const NSNotification& notice) { cancelButton(notice); }));
    localTokens_.push_back(local->addObserver(cfString(kExportPauseInfoNotice).get(), nullptr,
                                              [this](const NSNotification& notice) { pauseButton(notice, true); }));
    localTokens_.push_back(local->addObserver(cfString(kExportResumeInfoNotice).get(), nullptr,
                                              [this](const NSNotification& notice) { pauseButton(notice, false); }));
    localTokens_.push_back(local->addObserver(cfString(kExportStartInfoNotice).get(), nullptr,
                                              [this](const NSNotification& notice) { startButton(notice); }));
    localTokens_.push_back(local->addObserver(KQTaskDidTerminateNotification, nullptr, [this, alive](const NSNotification& notice) {
        // Handled from the run loop, never inside the call that ended the task.
        const auto* task = static_cast<const KQTask*>(notice.object());
        dispatch_async_main([this, alive, task] {
            if (!alive.expired())
                exportTerminated(task);
        });
    }));
    progressToken_ = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        cfString(kExportProgressNotice).get(), [this](const NSNotification& notice) { progress(notice); });
}

clipwright_controller_WX::~clipwright_controller_WX()
{
    alive_.reset();
    for (auto token : localTokens_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(progressToken_);
}

// ---- queueing

void clipwright_controller_WX::append(ExportJob job)
{
    job.serial = ++lastSerial_;
    export_list_.push_back(std::move(job));
}

void clipwright_controller_WX::push_export_to_path_options_path_export_id(const std::string& source,
                                                                         const std::string& exportPath,
                                                                         const std::string& optionsPath, UInt32 exportId)
{
    pushExport_toPath_optionsPath_exportID_finishBlock(source, exportPath, optionsPath, exportId, nullptr);
}

void clipwright_controller_WX::pushExport_toPath_optionsPath_exportID_finishBlock(const std::string& source,
                                                                                 const std::string& exportPath,
                                                                                 const std::string& optionsPath,
                                                                                 UInt32 exportId,
                                                                                 std::function<void()> finishBlock)
{
    ExportJob job;
    job.export_id = exportId;
    job.movie_path = source;
    job.export_path = exportPath;
    job.options_path = optionsPath;
    job.finishBlock = std::move(finishBlock);
    append(std::move(job));
    if (!export_task_)
        do_export();
}

void clipwright_controller_WX::clipwright_to_path_export_id_options_path_finishBlock(const std::string& source,
                                                                                    const std::string& exportPath,
                                                                                    UInt32 exportId,
                                                                                    const std::string& optionsPath,
                                                                                    std::function<void()> finishBlock)
{
    pushExport_toPath_optionsPath_exportID_finishBlock(source, exportPath, optionsPath, exportId, std::move(finishBlock));
    list_->add_export(exportId);
}

void clipwright_controller_WX::clipwright_to_path_export_id_options_path(const std::string& source,
                                                                        const std::string& exportPath, UInt32 exportId,
                                                                        const std::string& optionsPath)
{
    push_export_to_path_options_path_export_id(source, exportPath, optionsPath, exportId);
    list_->add_export(exportId);
}

void clipwright_controller_WX::clipwright_to_path_export_id(const std::string& source, const std::string& exportPath,
                                                            UInt32 exportId)
{
    clipwright_to_path_export_id_options_path(source, exportPath, exportId,
                                              list_->get_compression_options_path_with_export_id(exportId).value_or(""));
}

void clipwright_controller_WX::exportMovie_toPath_exportID_finishBlock(const std::string& source,
                                                                      const std::string& exportPath, UInt32 exportId,
                                                                      std::function<void()> finishBlock)
{
    clipwright_to_path_export_id_options_path_finishBlock(
        source, exportPath, exportId, list_->get_compression_options_path_with_export_id(exportId).value_or(""),
        std::move(finishBlock));
}

void clipwright_controller_WX::export_hint_movie_to_path_export_id(const std::string& source,
                                                                   const std::string& exportPath, UInt32 exportId)
{
    ExportJob job;
    job.export_id = exportId;
    job.movie_path = source;
    job.export_path = exportPath;
    job.options_path = list_->get_compression_options_path_with_export_id(exportId).value_or("");
    job.hint = true;
    append(std::move(job));
    if (!export_task_)
        do_export();
    list_->add_export(exportId);
}

bool clipwright_controller_WX::flatten_with_export_id_timeline_package_orig_timeline(UInt32 exportId,
                                                                                    const std::string& package,
                                                                                    const std::string& originalTimeline)
{
    auto optionsPath = list_->get_compression_options_path_with_export_id(exportId);
    if (!optionsPath) {
        log("flatten_with_export_id: Missing options path");
        return false;
    }
    auto options = readExportOptionsFile(*optionsPath);
    if (!options) {
        log("flatten_with_export_id: Unable to read options path %s", *optionsPath);
        return false;
    }
    if (!options->flatten_export.value_or(false))
        return false;
    ExportJob job;
    job.export_id = exportId;
    job.flatten = true;
    job.timeline_path = package;
    job.orig_timeline_path = originalTimeline;
    append(std::move(job));
    return true;
}

void clipwright_controller_WX::end_export_with_export_id(UInt32 exportId)
{
    ExportJob job;
    job.export_id = exportId;
    job.finished = true;
    append(std::move(job));
    if (!export_task_)
        do_export();
}

namespace {

// A part exported into a package that is not flattened ("<package>/<movie folder>/<name with its
// number>") is the last part added to the package's timeline.
void recordExportedPart(const ExportJob& job)
{
    const auto options = job.options_path ? readExportOptionsFile(*job.options_path) : std::nullopt;
    const auto& capturePartAdded = movieMakingServices().capturePartAdded;
    if (!options || !options->flatten_export || *options->flatten_export || !job.export_path || !capturePartAdded)
        return;
    const std::filesystem::path exported(*job.export_path);
    const std::filesystem::path package = exported.parent_path().parent_path();
    const std::string name = exported.filename().string();
    const auto first = name.find_first_of("0123456789"), last = name.find_last_of("0123456789");
    std::error_code error;
    if (first == std::string::npos || last - first > 8 || !std::filesystem::exists(package, error))
        return;
    capturePartAdded(package.string(), std::stoi(name.substr(first, last - first + 1)));
}

}  // namespace

bool clipwright_controller_WX::add_live_export_of_capture(UInt32 exportId, const std::string& package, const std::string& target)
{
    const auto& captureLiveExport = movieMakingServices().captureLiveExport;
    return captureLiveExport && captureLiveExport(exportId, package, target);
}

bool clipwright_controller_WX::add_export_of_package(UInt32 exportId, const std::string& package, const std::string& target)
{
    if (add_live_export_of_capture(exportId, package, target))
        return true;
    const std::string file = exportInformationFile(package);
    auto exports = readExportInformation(package);
    if (!exports)
        exports = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(exports.get(), exportInformationRecord(exportId, target).get());
    if (writeExportInformation(package, exports.get()))
        return true;
    log("add_export_with_id: Problem updating export infos file: %s", file);
    return false;
}

void clipwright_controller_WX::end_timeline_export_export_id(const std::string& timeline, UInt32 exportId)
{
    ExportJob job;
    job.export_id = exportId;
    job.timeline_path = timeline;
    append(std::move(job));
    if (!export_task_)
        do_export();
}

void clipwright_controller_WX::end_timeline_export_from_to_timeline_export_id(const std::string& timeline,
                                                                             const std::string& package, UInt32 exportId)
{
    ExportJob job;
    job.export_id = exportId;
    job.timeline_path = timeline;
    job.export_timeline_path = package;
    append(std::move(job));
    if (!export_task_)
        do_export();
}

// ---- starting jobs

void clipwright_controller_WX::wait(double seconds, bool blockStarts)
{
    if (blockStarts)
        do_not_export_ = true;
    std::weak_ptr<bool> alive = alive_;
    environment_.after(seconds, [this, alive, generation = waitGeneration_] {
        if (!alive.expired() && generation == waitGeneration_)
            delay_export();
    });
}

void clipwright_controller_WX::delay_export()
{
    do_not_export_ = false;
    do_export();
}

void clipwright_controller_WX::removeJob(UInt64 serial)
{
    if (export_list_.empty()) {
        log("do_export: export list is empty?");
        return;
    }
    std::erase_if(export_list_, [serial](const ExportJob& job) { return job.serial == serial; });
    if (export_list_.empty() && progressProcedure_) {
        progressProcedure_ = nullptr;
        if (auto finished = std::exchange(progressFinished_, nullptr))
            finished();
    }
}

void clipwright_controller_WX::setProgressProcedure(MovieProgressProcedure procedure, long reference,
                                                    std::function<void()> finished)
{
    progressProcedure_ = procedure;
    progressReference_ = reference;
    progressFinished_ = procedure ? std::move(finished) : nullptr;
}

void clipwright_controller_WX::postTerminated(const ExportJob& job)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(cfString(kExportTerminatedNotice).get(), nullptr,
                                                                jobDictionary(job).get());
}

// Puts the start of a helper off by a second while no more than kBusyIdlePercent of one core is
// idle, for at most kMostBusyWaits seconds in a row. Jobs that start no helper (cancels, ends) and
// jobs of an export the analyst started do not wait.
bool clipwright_controller_WX::processorAllowsStart()
{
    const ExportJob* next = next_info_to_export();
    const bool startsHelper = next && (next->kind() == ExportJob::Kind::movieExport ||
                                       next->kind() == ExportJob::Kind::packageFlatten);
    const bool mayWait = startsHelper && !startedByAnalyst_.contains(next->export_id);
    if (mayWait && delay_count_ < kMostBusyWaits && environment_.idleOfOneCore() <= kBusyIdlePercent) {
        if (++delay_count_ > kDelaysBeforeTelling)
            list_->delayed_exports();
        wait(kBusyWait, true);
        return false;
    }
    if (delay_count_ >= kMostBusyWaits)
        log("do_export: the processor stayed busy; the export starts anyway");
    if (delay_count_ > 0)
        list_->resumed_exports();
    delay_count_ = 0;
    return true;
}

void clipwright_controller_WX::start_export_now(UInt32 exportId)
{
    if (export_task_ || delay_count_ == 0)
        return;   // not waiting for the processor: the export comes in its turn
    const auto ofExport = [exportId](const ExportJob& job) { return job.export_id == exportId; };
    if (std::none_of(export_list_.begin(), export_list_.end(), ofExport))
        return;
    startedByAnalyst_.insert(exportId);
    std::stable_partition(export_list_.begin(), export_list_.end(), ofExport);
    ++waitGeneration_;   // the running wait ends here
    do_not_export_ = false;
    do_export();
}

void clipwright_controller_WX::do_export()
{
    if (do_not_export_ || export_task_)
        return;
    if (!processorAllowsStart())
        return;
    if (export_list_.empty() || export_list_.front().exporting)
        return;
    ExportJob& job = export_list_.front();
    const UInt32 id = job.export_id;
    switch (job.kind()) {
    case ExportJob::Kind::movieExport:
        startMovieExport(job);
        return;
    case ExportJob::Kind::packageFlatten:
        startFlatten(job);
        return;
    case ExportJob::Kind::timelineExport:
        completeTimelineExport(job);
        return;
    case ExportJob::Kind::codecConversion:
        completeCodecConversion(job);
        return;
    case ExportJob::Kind::cancel: {
        const ExportJob cancel = job;
        removeJob(cancel.serial);
        if (cancel.compression_options_path)
            removeFile(*cancel.compression_options_path, "do_export: Could not remove path %s err:%s");
        if (cancel.remove_export_path)
            removeFile(*cancel.remove_export_path, "do_export: Could not remove export path %s err:%s");
        list_->cancelled_export(id);
        do_export();
        return;
    }
    case ExportJob::Kind::end:
        removeJob(job.serial);
        list_->finished_all_exports(id);
        do_export();
        return;
    case ExportJob::Kind::unknown:
        removeJob(job.serial);
        do_export();
        return;
    }
}

void clipwright_controller_WX::startMovieExport(ExportJob& job)
{
    const UInt32 id = job.export_id;
    if (environment_.sourceNotReady(*job.movie_path)) {
        wait(kSourceWait, false);
        return;
    }
    if (environment_.freeSpace(*job.export_path) == 0) {
        list_->export_drive_full(id);
        if (apply_drive_full(id))
            do_export();
        else
            wait(kDriveFullWait, true);
        return;
    }
    list_->export_drive_ok(id);
    if (is_pausing(id)) {
        if (apply_pause(id))
            do_export();
        return;
    }
    list_->exportIsStarting(id);
    const std::string helper = environment_.helperPath("Clipwright");
    if (helper.empty()) {
        log("do_export: the export program Clipwright was not found");
        failUnstarted(job, "the export program was not found");
        return;
    }
    environment_.keepAwake();
    export_task_ = environment_.launch(helper, {*job.movie_path, *job.export_path, *job.options_path},
                                       environment_.capturing() ? kCapturePriority : kPriority);
    if (!export_task_) {
        log("do_export: the export program is not running %s", *job.export_path);
        failUnstarted(job, "the export program could not be started");
        return;
    }
    job.exporting = true;
    job.helper = export_task_->processIdentifier();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<KQTask> started = export_task_;
    environment_.after(1.0, [this, alive, started, id] {
        if (!alive.expired() && !started.expired() && started.lock() == export_task_)
            list_->progress_export_percent(id, 0);
    });
}

void clipwright_controller_WX::failUnstarted(const ExportJob& job, const std::string& reason)
{
    // Reported and dropped: the same failure would only repeat.
    const ExportJob failed = job;
    postTerminated(failed);
    removeJob(failed.serial);
    list_->failed_export(failed.export_id, reason);
    do_export();
}

void clipwright_controller_WX::startFlatten(ExportJob& job)
{
    const UInt32 id = job.export_id;
    const ExportJob failed = job;
    auto giveUp = [this, id, failed](const char* format, const std::string& a, const std::string& b = {},
                                     const std::string& c = {}) {
        log(format, a, b, c);
        // Reported once and dropped, so that the same failure does not repeat at once.
        removeJob(failed.serial);
        list_->failed_export(id, {});
        list_->finished_all_exports(id);
        postTerminated(failed);
        do_export();
    };
    // The package's movie lies beside its timeline, named after the package. The helper reads it
    // through a second name of its file beside it and renames only a complete flattened movie over
    // it, so the package holds a whole movie throughout.
    const std::filesystem::path package = *job.timeline_path;
    const std::string movie = (package / package.filename().replace_extension("mov")).string();
    auto held = std::make_shared<platform::saving::ReplacementFile>(movie);
    if (!held->hold(movie)) {
        giveUp("do_export: Unable to hold timeline movie %s as %s. Error: %s", movie, held->path(), std::strerror(errno));
        return;
    }
    const std::string helper = environment_.helperPath("Flatline");
    if (helper.empty()) {
        giveUp("do_export: Could not find Flatline executable", {});
        return;
    }
    environment_.keepAwake();
    export_task_ = environment_.launch(helper, {held->path(), movie}, environment_.capturing() ? kCapturePriority : kPriority);
    if (!export_task_) {
        giveUp("do_export: Flatline executable is not running %s", movie);
        return;
    }
    job.source_ref_movie = held->path();
    job.flatline = movie;
    job.held_movie = std::move(held);
    job.helper = export_task_->processIdentifier();
    job.exporting = true;
    list_->flatten_exports(id);
}

// ---- cancel, pause, drive full

void clipwright_controller_WX::export_cancelled_with_export_id_remove_compression_options_remove_export_path(
    UInt32 exportId, const std::optional<std::string>& optionsPath, const std::optional<std::string>& removePath)
{
    bool running = false;
    for (std::size_t index = 0; index < export_list_.size();) {
        ExportJob& job = export_list_[index];
        if (job.export_id != exportId) {
            ++index;
        } else if (job.exporting) {
            job.exporting = false;
            running = true;
            ++index;
        } else {
            export_list_.erase(export_list_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    ExportJob cancel;
    cancel.export_id = exportId;
    cancel.remove_export_path = removePath;
    cancel.compression_options_path = optionsPath;
    cancel.serial = ++lastSerial_;
    if (cancel.kind() != ExportJob::Kind::cancel) {
        // Nothing to delete: the export is over at once.
        list_->cancelled_export(exportId);
    } else {
        const std::size_t at = export_task_ && !export_list_.empty() ? 1 : 0;
        export_list_.insert(export_list_.begin() + static_cast<std::ptrdiff_t>(at), std::move(cancel));
    }
    if (export_task_) {
        if (running)
            export_task_->interrupt();
        return;
    }
    do_export();
}

CFDictionaryRef clipwright_controller_WX::ownRowInfo(const NSNotification& notice) const
{
    auto info = static_cast<CFDictionaryRef>(notice.object());
    if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID())
        return nullptr;
    const std::optional<UInt32> id = exportIdIn(info);
    const ExportListRow* row = id ? list_->row(*id) : nullptr;
    return row && stringIn(info, kNoticePathKey) == row->path ? info : nullptr;
}

void clipwright_controller_WX::cancelButton(const NSNotification& notice)
{
    auto info = static_cast<CFDictionaryRef>(notice.object());
    if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID() || !stringIn(info, kNoticePathKey) || !exportIdIn(info)) {
        log("cancel_button: timeline is nil");
        return;
    }
    if (!ownRowInfo(notice))
        return;
    export_cancelled_with_export_id_remove_compression_options_remove_export_path(
        *exportIdIn(info), stringIn(info, kNoticeCompressionOptionsPathKey), stringIn(info, kNoticeDeletePathKey));
}

void clipwright_controller_WX::pauseButton(const NSNotification& notice, bool pause)
{
    CFDictionaryRef info = ownRowInfo(notice);
    auto id = info ? exportIdIn(info) : std::nullopt;
    if (!id)
        return;
    auto found = std::find(pause_list_.begin(), pause_list_.end(), *id);
    if (pause) {
        if (found == pause_list_.end())
            pause_list_.push_back(*id);
        return;
    }
    if (found == pause_list_.end())
        log("resume_button: pause index not found");
    else
        pause_list_.erase(found);
    do_export();
}

void clipwright_controller_WX::startButton(const NSNotification& notice)
{
    if (CFDictionaryRef info = ownRowInfo(notice))
        start_export_now(*exportIdIn(info));
}

bool clipwright_controller_WX::is_pausing(UInt32 exportId) const
{
    return std::find(pause_list_.begin(), pause_list_.end(), exportId) != pause_list_.end();
}

bool clipwright_controller_WX::apply_pause(UInt32 exportId)
{
    list_->paused_export(exportId);
    for (std::size_t index = 1; index < export_list_.size(); ++index) {
        const UInt32 other = export_list_[index].export_id;
        if (other != exportId && !is_pausing(other)) {
            std::rotate(export_list_.begin(), export_list_.begin() + static_cast<std::ptrdiff_t>(index),
                        export_list_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
            return true;
        }
    }
    return false;
}

bool clipwright_controller_WX::apply_drive_full(UInt32 exportId)
{
    for (std::size_t index = 1; index < export_list_.size(); ++index) {
        const ExportJob& job = export_list_[index];
        if (job.export_id != exportId && job.export_path && environment_.freeSpace(*job.export_path) != 0) {
            std::rotate(export_list_.begin(), export_list_.begin() + static_cast<std::ptrdiff_t>(index),
                        export_list_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
            return true;
        }
    }
    return false;
}

const ExportJob* clipwright_controller_WX::next_info_to_export() const
{
    if (export_list_.empty() || export_list_.front().exporting)
        return nullptr;
    return &export_list_.front();
}

bool clipwright_controller_WX::pop_export(const std::string& source)
{
    if (export_list_.empty())
        return false;
    const ExportJob& job = export_list_.front();
    if (job.movie_path != source) {
        log("pop_export: path is different %s %s", job.movie_path.value_or(""), source);
        return false;
    }
    list_->finished_export(job.export_id);
    if (is_pausing(job.export_id))
        list_->paused_export(job.export_id);
    export_list_.erase(export_list_.begin());
    return true;
}

void clipwright_controller_WX::export_again_due_to_failure(const std::string& source)
{
    for (ExportJob& job : export_list_) {
        if (job.movie_path != source)
            continue;
        if (!job.exporting) {
            log("export_again_due_to_failure: exporting is NO or not existing");
            continue;
        }
        job.exporting = false;
        do_export();
        return;
    }
    do_export();
}

// ---- the end of a helper

void clipwright_controller_WX::exportTerminated(const KQTask* task)
{
    if (!export_task_ || export_task_.get() != task)
        return;
    if (export_task_->isRunning()) {
        log("export_terminated: Task is still running?");
        return;
    }
    const SInt32 status = export_task_->terminationStatus();
    if (status == 0)
        exportFinishedJob();
    else if (status == KQTask::kStatusKilled)
        exportCancelled();
    else
        exportFailed(status);
}

void clipwright_controller_WX::exportFinishedJob()
{
    if (export_list_.empty()) {
        log("export_terminated: Expecting finished export to be on list");
        export_task_.reset();
        return;
    }
    if (export_list_.front().export_path)
        export_finished();
    else
        flatten_finished();
}

void clipwright_controller_WX::export_finished()
{
    if (export_list_.empty())
        return;
    environment_.idleOfOneCore();   // the next measurement covers the time from now on
    do_not_export_ = true;
    const ExportJob& job = export_list_.front();
    if (!add_timecode_to_movie_using_timecode_from(job.export_path.value_or(""), job.movie_path.value_or("")))
        export_finished_and_timecode_done();
}

bool clipwright_controller_WX::add_timecode_to_movie_using_timecode_from(const std::string& exportedPath,
                                                                        const std::string& sourcePath)
{
    if (exportedPath.empty() || sourcePath.empty())
        return false;
    // The export stays in its place: the movie is read from a second name of its file beside it,
    // and the rewrite replaces the export by one rename once it is whole.
    auto held = std::make_shared<platform::saving::ReplacementFile>(exportedPath);
    if (!held->hold(exportedPath)) {
        log("add_timecode_to_movie: Unable to move %s %s err:%s", exportedPath, held->path(), std::strerror(errno));
        return false;
    }
    const std::string& temporary = held->path();
    Movie exported = nullptr, source = nullptr;
    if (NewMovieFromPath(temporary, &exported) != noErr || !exported) {
        log("add_timecode_to_movie: Failed to load movie in movie parts folder %s", temporary);
        return false;
    }
    const CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(new QTMovie(exported, temporary));
    if (NewMovieFromPath(sourcePath, &source) != noErr || !source) {
        log("add_timecode_to_movie: Failed to load source movie in movie parts folder %s", sourcePath);
        return false;
    }
    const bool removed = q_remove_empty_tracks(exported);
    const bool transferred = q_timecode_transfer_from_movie(exported, source);
    DisposeMovie(source);
    if (!removed && !transferred)
        return false;
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    const CFRef<CFDictionaryRef> flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    QTMovie_WX::q_writeToFile_withAttributes_finish(movie.get(), exportedPath, flatten.get(),
                                                    [this, alive = std::weak_ptr<bool>(alive_), held](const std::string&) {
                                                        if (alive.lock())
                                                            export_finished_timecode(held->path());
                                                    });
    return true;
}

void clipwright_controller_WX::export_finished_timecode(const std::string& temporaryPath)
{
    removeFile(temporaryPath, "export_finished_timecode: removeItemAtPath %s %s");
    export_finished_and_timecode_done();
}

void clipwright_controller_WX::export_finished_and_timecode_done()
{
    std::function<void()> finishBlock;
    if (!export_list_.empty()) {
        const ExportJob job = export_list_.front();
        finishBlock = job.finishBlock;
        if (pop_export(job.movie_path.value_or(""))) {
            recordExportedPart(job);
            // The hint export is the last job of its export.
            if (job.hint)
                list_->finished_all_exports(job.export_id);
        }
    }
    retry_export_count_ = 0;
    export_task_.reset();
    do_not_export_ = false;
    if (finishBlock)
        finishBlock();
    if (environment_.capturing())
        wait(1.0, true);
    else
        do_export();
}

// What the list says of a helper that ended with the status.
namespace {
std::string failureReason(const ExportJob& job, SInt32 status)
{
    if (status >= KQTask::kStatusCrashOffset)
        return "the export program crashed";
    if (status == kExportDiskFullStatus && job.export_path) {
        const auto text = CFRef<CFStringRef>::adopt(f_localizedCopyWithComment(
            CFSTR("the disk is full: \u201C**1**\u201D could not be written"), CFSTR("Export list row")));
        std::string reason = CFStringToUTF8(text.get());
        if (const auto at = reason.find("**1**"); at != std::string::npos)
            reason.replace(at, 5, std::filesystem::path(*job.export_path).filename().string());
        return reason;
    }
    return "the export program ended with status " + std::to_string(status);
}
}  // namespace

// Undoes what a running job did to its files, so that it can run again or be dropped cleanly.
namespace {
bool undoRunningJob(const ExportJob& job)
{
    std::string reason;
    if (job.hint && job.movie_path && job.export_path) {
        if (!moveFile(*job.movie_path, *job.export_path, reason)) {
            log("export_terminated: Unable to move timeline movie %s to temp file %s. Error: %s", *job.movie_path,
                *job.export_path, reason);
            return false;
        }
    } else if (job.flatten && job.flatline) {
        // The package's movie stayed in place, the old one or the helper's complete one.
        const std::filesystem::path movie(*job.flatline);
        platform::saving::removeReplacementsOfProcess(movie.parent_path().string(), movie.filename().string(), job.helper);
    } else if (job.export_path) {
        // The helper writes beside the export and renames only a complete movie over it: what is at
        // the export path is not its work, and only its own unfinished files go.
        const std::filesystem::path exportPath(*job.export_path);
        platform::saving::removeReplacementsOfProcess(exportPath.parent_path().string(), exportPath.filename().string(),
                                                     job.helper);
    }
    return true;
}
}  // namespace

void clipwright_controller_WX::exportCancelled()
{
    if (export_list_.empty()) {
        export_task_.reset();
        log("export_terminated: Expecting terminated export to be on list");
        return;
    }
    ExportJob& job = export_list_.front();
    postTerminated(job);
    export_task_.reset();
    if (job.exporting) {
        // Killed without a cancel: it runs again.
        const bool undone = undoRunningJob(job);
        job.exporting = false;
        job.source_ref_movie.reset();
        job.flatline.reset();
        job.held_movie.reset();
        if (!undone)
            removeJob(job.serial);
    } else {
        undoRunningJob(job);
        removeJob(job.serial);
    }
    if (!export_list_.empty())
        do_export();
}

void clipwright_controller_WX::exportFailed(SInt32 status)
{
    if (export_list_.empty()) {
        export_task_.reset();
        return;
    }
    const ExportJob job = export_list_.front();
    postTerminated(job);
    export_task_.reset();
    if (job.exporting)
        undoRunningJob(job);
    removeJob(job.serial);
    list_->failed_export(job.export_id, failureReason(job, status));
    if (job.flatten)
        list_->finished_all_exports(job.export_id);
    do_export();
}

// ---- progress

void clipwright_controller_WX::progress(const NSNotification& notice)
{
    if (export_list_.empty())
        return;
    const ExportJob& job = export_list_.front();
    auto moviePath = stringIn(notice.userInfo(), kNoticeMoviePathKey);
    if (job.movie_path && job.movie_path != moviePath)
        return;
    const double overall = list_->progress_export_percent(job.export_id, numberIn(notice.userInfo(), kNoticePercentKey).value_or(0));
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    SInt64 id = job.export_id;
    setValue(info.get(), kNoticeExportIdKey, CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id)).get());
    setValue(info.get(), kNoticeExportPercentKey,
             CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &overall)).get());
    NSNotificationCenter::defaultCenter()->postNotificationName(cfString(kProgressInfoNotice).get(), info.get());
    if (progressProcedure_) {
        const auto fraction = static_cast<Fixed>(std::lround(std::clamp(overall / 100.0, 0.0, 1.0) * 65536.0));
        if (progressProcedure_(nullptr, movieProgressUpdatePercent, 0, fraction, progressReference_) ==
            kMovieProgressCancelled)
            list_->cancel_progress(static_cast<UInt32>(id));
    }
}

void DoMenu_Export_Progress_Window()
{
    clipwright_controller_WX* queue = clipwright_controller_WX::sharedManager();
    if (queue->export_list().empty()) {
        Msg(PSTR("There is no export in progress."));
        return;
    }
    Copy_(g_progress_Button_Name, PSTR("Stop"));
    g_progesss_bar_allow_interrupting_and_stopping = 1;
    PROGRESS__Set_Up_Progress_Window_for_EXPORT(queue, PSTR("Exporting"));
    Show_Progress_window_Now();
}
