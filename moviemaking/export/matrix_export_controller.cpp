#include "matrix_export_controller.h"

#include "export_options.h"
#include "export_queue.h"
#include "qtmovie_export.h"

#include "core/event_pump.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"
#include "ui/dialogs/file_failures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr CFIndex kMostInfoBytes = 16 * 1024 * 1024;
constexpr double kWaitSeconds = 0.1;   // events are handled this long between looks at the queue

template <typename T>
T recordValue(CFDictionaryRef record, CFStringRef key, CFTypeID type)
{
    const CFTypeRef value = CFDictionaryGetValue(record, key);
    return value && CFGetTypeID(value) == type ? static_cast<T>(value) : nullptr;
}

std::optional<std::string> recordString(CFDictionaryRef record, CFStringRef key)
{
    const auto value = recordValue<CFStringRef>(record, key, CFStringGetTypeID());
    return value ? std::optional(CFStringToUTF8(value)) : std::nullopt;
}

std::optional<SInt32> recordType(CFDictionaryRef record)
{
    const auto value = recordValue<CFNumberRef>(record, CFSTR("type"), CFNumberGetTypeID());
    SInt32 type = 0;
    return value && CFNumberGetValue(value, kCFNumberSInt32Type, &type) ? std::optional(type) : std::nullopt;
}

bool equalOrBothMissing(CFTypeRef a, CFTypeRef b) { return a == b || (a && b && CFEqual(a, b)); }

// A name that stays inside the movie folder.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string lastComponent(const std::string& path) { return fs::path(path).filename().string(); }

// Whether an earlier publication's record describes the same movie.
bool sameContent(CFDictionaryRef earlier, const Matrix_export_controller_WX::Movie& movie)
{
    return recordType(earlier) == std::optional(movie.type) &&
           equalOrBothMissing(recordValue<CFDataRef>(earlier, CFSTR("settings_data"), CFDataGetTypeID()),
                              movie.settings_data.get()) &&
           equalOrBothMissing(recordValue<CFArrayRef>(earlier, CFSTR("start_end_times"), CFArrayGetTypeID()),
                              movie.start_end_times.get()) &&
           recordString(earlier, CFSTR("source_path")) == movie.source_path;
}

// The records of the information file that name a plain file; none when it cannot be read.
std::vector<CFRef<CFDictionaryRef>> readRecords(const std::string& info)
{
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(info, kMostInfoBytes));
    const auto list = CFRef<CFTypeRef>::adopt(
        data ? CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr) : nullptr);
    std::vector<CFRef<CFDictionaryRef>> records;
    if (!list || CFGetTypeID(list.get()) != CFArrayGetTypeID())
        return records;
    const auto array = static_cast<CFArrayRef>(list.get());
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const CFTypeRef value = CFArrayGetValueAtIndex(array, i);
        if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID())
            continue;
        const auto record = static_cast<CFDictionaryRef>(value);
        if (isPlainName(recordString(record, CFSTR("filename")).value_or("")))
            records.push_back(CFRef<CFDictionaryRef>::retain(record));
    }
    return records;
}

// Replaces the file at target, whole, with a copy of source; false (logged) when it cannot.
bool copyOver(const std::string& source, const std::string& target)
{
    platform::saving::ReplacementFile copy(target);
    if (copy.valid() && copy.copyFrom(source) && copy.commit())
        return true;
    std::fprintf(stderr, "merge_with_export_info_at copyItemAtPath error:%s\n", source.c_str());
    return false;
}

// The file dictionary of one movie; it ends at the first missing value.
CFRef<CFDictionaryRef> recordOf(const Matrix_export_controller_WX::Movie& movie)
{
    auto record = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lastComponent(movie.url)));
    const auto type = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &movie.type));
    CFDictionarySetValue(record.get(), CFSTR("filename"), name.get());
    CFDictionarySetValue(record.get(), CFSTR("type"), type.get());
    CFDictionarySetValue(record.get(), CFSTR("exported"), movie.exported ? kCFBooleanTrue : kCFBooleanFalse);
    if (!movie.start_end_times)
        return CFRef<CFDictionaryRef>::retain(record.get());
    CFDictionarySetValue(record.get(), CFSTR("start_end_times"), movie.start_end_times.get());
    const auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie.source_path.value_or("")));
    CFDictionarySetValue(record.get(), CFSTR("source_path"), source.get());
    if (movie.settings_data)
        CFDictionarySetValue(record.get(), CFSTR("settings_data"), movie.settings_data.get());
    return CFRef<CFDictionaryRef>::retain(record.get());
}

CFRef<CFStringRef> noticeName(const char* name) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)); }

}  // namespace

Matrix_export_controller_WX::Matrix_export_controller_WX()
    : Matrix_export_controller_WX(Queue{
          [this](const Movie& movie) {
              return create_movie_exporting_to_url_with_type_settings(movie.movie.get(), movie.url, movie.type,
                                                                      movie.settings_data.get());
          },
          [](const std::string& path) {
              const auto& jobs = clipwright_controller_WX::sharedManager()->export_list();
              return std::any_of(jobs.begin(), jobs.end(), [&](const ExportJob& job) { return job.export_path == path; });
          }})
{
}

Matrix_export_controller_WX::Matrix_export_controller_WX(Queue queue) : queue_(std::move(queue))
{
    doneToken_ = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        noticeName(kExportDoneNotice).get(), [this](const NSNotification& notice) { export_finished(notice); });
    terminatedToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        noticeName(kExportTerminatedNotice).get(), nullptr,
        [this](const NSNotification& notice) { export_terminated(notice); });
}

Matrix_export_controller_WX::~Matrix_export_controller_WX()
{
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(doneToken_);
    NSNotificationCenter::defaultCenter()->removeObserver(terminatedToken_);
}

void Matrix_export_controller_WX::add_movie_exporting_to_url_with_type_start_end_times_source_movie_url_settings(
    QTMovie* movie, const std::string& url, SInt32 type, CFArrayRef times, const std::string& source, CFDataRef settings)
{
    Movie entry;
    entry.movie = CFRef<QTMovie*>::retain(movie);
    entry.url = url;
    entry.type = type;
    if (times) {
        entry.start_end_times = CFRef<CFArrayRef>::retain(times);
        entry.source_path = source;
        entry.settings_data = CFRef<CFDataRef>::retain(settings);
    }
    store_movie_.push_back(std::move(entry));
}

bool Matrix_export_controller_WX::merge_with_export_info_at_with_movies_adjusting_projected_number_of_movies(
    const std::string& info, const std::string& folder, bool)
{
    const std::vector<CFRef<CFDictionaryRef>> records = readRecords(info);
    for (const auto& record : records)
        recorded_before_.insert(*recordString(record.get(), CFSTR("filename")));
    for (Movie& movie : store_movie_) {
        const std::string name = lastComponent(movie.url);
        std::error_code error;
        // The same name: taken over while its file is still there.
        for (const auto& record : records) {
            if (movie.exported)
                break;
            movie.exported = sameContent(record.get(), movie) && recordString(record.get(), CFSTR("filename")) == name &&
                             fs::is_regular_file(movie.url, error);
        }
        // Another name (the movie moved): its file is copied.
        for (const auto& record : records) {
            if (movie.exported)
                break;
            const std::string earlier = folder + "/" + *recordString(record.get(), CFSTR("filename"));
            if (sameContent(record.get(), movie) && lastComponent(earlier) != name && fs::is_regular_file(earlier, error))
                movie.exported = copyOver(earlier, movie.url);
        }
    }
    return true;
}

bool Matrix_export_controller_WX::make_movies(bool wait)
{
    bool made = true;
    for (Movie& movie : store_movie_) {
        if (movie.exported)
            continue;
        const bool handed = queue_.write(movie);
        if (!wait)
            continue;
        // A movie never handed over, or whose job leaves the queue without a notice (a cancel, a
        // helper that died), ends the wait too: its file tells whether it was made.
        movie.terminated = !handed;
        movie.wait = handed;
        while (movie.wait) {
            if (!queue_.holds(movie.url)) {
                std::error_code error;
                movie.wait = false;
                movie.terminated = movie.terminated || !fs::is_regular_file(movie.url, error);
                break;
            }
            core::handleNextEvent(kWaitSeconds);
        }
        if (movie.terminated)
            made = false;
    }
    return made;
}

bool Matrix_export_controller_WX::make_rest_of_movies_starting_at(std::size_t index)
{
    for (std::size_t i = index; i < store_movie_.size(); ++i)
        make_movie(i);
    return true;
}

bool Matrix_export_controller_WX::make_movie(std::size_t index)
{
    if (index >= store_movie_.size())
        return false;
    if (!store_movie_[index].exported)
        queue_.write(store_movie_[index]);
    return true;
}

std::size_t Matrix_export_controller_WX::position_of_movie(const std::string& url) const
{
    std::size_t position = 0;
    for (const Movie& movie : store_movie_) {
        if (movie.exported)
            continue;
        if (movie.url == url)
            return position;
        ++position;
    }
    std::fprintf(stderr, "Could not find movie in position_of_movie\n");
    return 0;
}

Matrix_export_controller_WX::Movie* Matrix_export_controller_WX::waitedFor(const NSNotification& notice)
{
    const CFDictionaryRef info = notice.userInfo();
    const auto path = info ? recordString(info, CFSTR("export_path")) : std::nullopt;
    if (!path)
        return nullptr;
    const auto found = std::find_if(store_movie_.begin(), store_movie_.end(),
                                    [&](const Movie& movie) { return movie.wait && movie.url == *path; });
    return found == store_movie_.end() ? nullptr : &*found;
}

void Matrix_export_controller_WX::export_finished(const NSNotification& notice)
{
    if (Movie* movie = waitedFor(notice))
        movie->wait = false;
}

void Matrix_export_controller_WX::export_terminated(const NSNotification& notice)
{
    if (Movie* movie = waitedFor(notice)) {
        movie->terminated = true;
        movie->wait = false;
    }
}

bool Matrix_export_controller_WX::create_movie_exporting_to_url_with_type_settings(QTMovie* movie,
                                                                                const std::string& url, SInt32 type,
                                                                                CFDataRef settings) const
{
    KQExportSettings exportSettings;
    if (settings)
        exportSettings.emplace(CFDataGetBytePtr(settings), CFDataGetBytePtr(settings) + CFDataGetLength(settings));
    return QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(movie, url, type,
                                                                                               exportSettings, export_id_);
}

bool Matrix_export_controller_WX::save_export_info_at(const std::string& info) const
{
    auto records = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const Movie& movie : store_movie_)
        CFArrayAppendValue(records.get(), recordOf(movie).get());
    const auto data =
        CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, records.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!Write_File_Noticing_Failure(data.get(), info))
        return false;
    QTMovie_WX::q_export_finished_with_export_id(export_id_);
    return true;
}

void Matrix_export_controller_WX::remove_all_unused_movies_from_keeping_these_files_as_well_using_target(
    const std::string& folder, KeepSelector keep, const Matrix_export_controller_WX* target) const
{
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
        if (target && keep) {
            if ((target->*keep)(name))
                continue;
        } else {
            std::fprintf(stderr, "remove_all_unused_movies_from selector not found\n");
        }
        const std::string path = folder + "/" + name;
        const bool used = std::any_of(store_movie_.begin(), store_movie_.end(), [&](const Movie& movie) {
            return fs::path(movie.url).lexically_normal() == fs::path(path).lexically_normal();
        });
        if (used || !recorded_before_.count(name))
            continue;
        if (!fs::remove(path, error) || error)
            std::fprintf(stderr, "Trouble removing file %s\n", name.c_str());
    }
}

bool Matrix_export_controller_WX::keep_export_files(const std::string& name) const
{
    return !name.ends_with(".mov");
}

bool Matrix_export_controller_WX::keep_export_files_and_references(const std::string& name) const
{
    return keep_export_files(name) || name.starts_with("MovR");
}
