#include "capture/older/movie_list.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/date.h"
#include "ui/dialogs/file_failures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The last value capture_time answered, shared by every recorder of the process.
double g_lastCaptureTime = 0;

double movieListWallClock()
{
    return CFAbsoluteTimeGetCurrent();
}

std::string partFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RecorderMovieList::~RecorderMovieList()
{
    remove_file_handle();
}

void RecorderMovieList::setSaveFolder(const std::string& folder)
{
    std::lock_guard guard(lock_);
    if (folder != saveFolder_)
        remove_file_handle();
    saveFolder_ = folder;
}

void RecorderMovieList::setMovieStartTime(QTTime time)
{
    std::lock_guard guard(lock_);
    movieStartTime_ = time;
}

void RecorderMovieList::setWallClock(double (*clock)())
{
    wallClock_ = clock;
}

const RecorderMoviePart* RecorderMovieList::first(const std::string& path) const
{
    for (const RecorderMoviePart& part : list_)
        if (part.path == path)
            return &part;
    return nullptr;
}

RecorderMoviePart* RecorderMovieList::fromSearchIndex(const std::string& path)
{
    for (size_t i = searchIndex_; i < list_.size(); ++i)
        if (list_[i].path == path)
            return &list_[i];
    return nullptr;
}

void RecorderMovieList::addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(
    QTTime start, double movieTime, std::optional<RecorderSMPTETime> smpte, double realTime, const std::string& path)
{
    std::lock_guard guard(lock_);
    if (!list_.empty() && !list_.back().movie_length) {
        if (list_.back().real_time)
            list_.back().movie_length = realTime - *list_.back().real_time;
        else
            std::fprintf(stderr, "setStart_time: Missing real_time?\n");
    }
    RecorderMoviePart part;
    part.path = path;
    part.start_time = start;
    part.movie_time = movieTime;
    part.real_time = realTime;
    part.SMPTE_time = smpte;
    list_.push_back(std::move(part));
}

void RecorderMovieList::update_start_time_for_path(QTTime start, const std::string& path)
{
    std::lock_guard guard(lock_);
    if (auto* part = const_cast<RecorderMoviePart*>(first(path)))
        part->start_time = start;
    else
        std::fprintf(stderr, "update_start_time %s path not found\n", path.c_str());
}

void RecorderMovieList::update_real_time_for_path(double realTime, const std::string& path)
{
    std::lock_guard guard(lock_);
    RecorderMoviePart* part = path.empty() ? (list_.empty() ? nullptr : &list_.back()) : fromSearchIndex(path);
    if (part)
        part->real_time = realTime;
    else
        std::fprintf(stderr, "update_real_time %s path not found\n", path.c_str());
}

void RecorderMovieList::update_movie_length_for_path(double now, const std::string& path)
{
    if (path.empty())
        return;
    std::lock_guard guard(lock_);
    RecorderMoviePart* part = fromSearchIndex(path);
    if (!part) {
        std::fprintf(stderr, "update_movie_length %s path not found\n", path.c_str());
        return;
    }
    if (!part->real_time)
        return;
    const double length = now - *part->real_time;
    if (part->movie_length && length < *part->movie_length)
        std::fprintf(stderr, "set_movie_length: %s %f %f\n", path.c_str(), length, *part->movie_length);
    part->movie_length = length;
}

void RecorderMovieList::update_capture_length_for_path(double length, const std::string& path)
{
    if (path.empty())
        return;
    std::lock_guard guard(lock_);
    for (size_t i = searchIndex_; i < list_.size(); ++i)
        if (list_[i].path == path) {
            list_[i].capture_length = length;
            searchIndex_ = i;
            return;
        }
    std::fprintf(stderr, "update_capture_length %s path not found\n", path.c_str());
}

void RecorderMovieList::setExported_for_path(const std::string& path)
{
    if (path.empty())
        return;
    std::lock_guard guard(lock_);
    if (RecorderMoviePart* part = fromSearchIndex(path))
        part->exported = true;
    else
        std::fprintf(stderr, "setExported_for_path %s path not found\n", path.c_str());
}

double RecorderMovieList::capture_time()
{
    double total = 0;
    QTTime startTime;
    {
        std::lock_guard guard(lock_);
        startTime = movieStartTime_;
    }
    QTGetTimeInterval(startTime, &total);
    double base = 0;
    std::lock_guard guard(lock_);
    for (size_t i = searchIndex_; i < list_.size(); ++i) {
        const RecorderMoviePart& part = list_[i];
        if (part.capture_length) {
            if (*part.capture_length > base) {
                base = *part.capture_length;
                total = 0;
            }
        } else if (part.movie_length) {
            total += *part.movie_length;
        } else if (i + 1 == list_.size()) {
            if (part.real_time)
                total += (wallClock_ ? wallClock_ : movieListWallClock)() - *part.real_time;
            else
                std::fprintf(stderr, "capture_time: Missing real_time?\n");
        }
    }
    double result = base + total;
    if (result < g_lastCaptureTime && g_lastCaptureTime - result < 2.0)
        result = g_lastCaptureTime;
    g_lastCaptureTime = result;
    return result;
}

double RecorderMovieList::real_time_with_path(const std::string& path) const
{
    std::lock_guard guard(lock_);
    const RecorderMoviePart* part = first(path);
    return part && part->real_time ? *part->real_time : 0;
}

std::optional<RecorderSMPTETime> RecorderMovieList::smpte_time_with_path(const std::string& path) const
{
    std::lock_guard guard(lock_);
    if (const RecorderMoviePart* part = first(path))
        return part->SMPTE_time;
    std::fprintf(stderr, "smpte_time_with_path: Unable to find path: %s\n", path.c_str());
    return std::nullopt;
}

QTTime RecorderMovieList::start_time_with_path(const std::string& path) const
{
    std::lock_guard guard(lock_);
    if (const RecorderMoviePart* part = first(path))
        return part->start_time.value_or(QTTime{0, 0, 0});
    std::fprintf(stderr, "start_time_with_path: Unable to find path: %s\n", path.c_str());
    return QTZeroTime;
}

double RecorderMovieList::combined_movie_time_to_path(const std::string& path) const
{
    std::lock_guard guard(lock_);
    if (const RecorderMoviePart* part = first(path))
        return part->movie_time;
    std::fprintf(stderr, "combined_movie_time_to_path: Unable to find path: %s\n", path.c_str());
    return 0;
}

UInt32 RecorderMovieList::position_of_path(const std::string& path) const
{
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].path == path)
            return static_cast<UInt32>(i + 1);
    return 0;
}

UInt32 RecorderMovieList::number_of_start_times() const
{
    std::lock_guard guard(lock_);
    return static_cast<UInt32>(list_.size());
}

bool RecorderMovieList::path_is_last_entered(const std::string& path) const
{
    std::lock_guard guard(lock_);
    return !list_.empty() && list_.back().path == path;
}

bool RecorderMovieList::mark_recording_as_processed(const std::string& path)
{
    std::lock_guard guard(lock_);
    if (list_.empty() || list_.back().path != path)
        return false;
    list_.back().recording_processed = true;
    return true;
}

bool RecorderMovieList::last_movie_is_processed(bool userStartCapture) const
{
    std::lock_guard guard(lock_);
    if (list_.empty() || (list_.size() == 1 && userStartCapture))
        return true;
    return list_.back().recording_processed;
}

void RecorderMovieList::clear_start_times()
{
    std::lock_guard guard(lock_);
    list_.clear();
    searchIndex_ = 0;
}

void RecorderMovieList::add_existing_movie_part(const std::string& path)
{
    if (path.empty())
        return;
    std::lock_guard guard(lock_);
    if (first(path))
        return;
    RecorderMoviePart part;
    part.path = path;
    part.exported = true;
    part.recording_processed = true;   // a finished file: a stop before the next part waits for nothing
    list_.push_back(std::move(part));
}

bool RecorderMovieList::remove_last_entered(const std::string& path)
{
    std::lock_guard guard(lock_);
    if (list_.empty() || list_.back().path != path)
        return false;
    list_.pop_back();
    searchIndex_ = std::min(searchIndex_, list_.empty() ? size_t{0} : list_.size() - 1);
    return true;
}

std::vector<RecorderMoviePart> RecorderMovieList::parts() const
{
    std::lock_guard guard(lock_);
    return list_;
}

namespace {

// The cut-times file as it is; empty when there is none (or no regular file).
std::string cutTimesText(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool RecorderMovieList::setCut_time_for_path(QTTime cut, const std::string& path)
{
    std::lock_guard guard(lock_);
    if (saveFolder_.empty())
        return false;
    const std::string file = saveFolder_ + "/cut_times.txt";
    if (!cutTimes_)
        cutTimes_ = cutTimesText(file);
    std::string text = *cutTimes_ + partFileName(path) + "\n" + CFStringToUTF8(QTStringFromTime(cut)) + "\n:\n";
    int failure = 0;
    const bool saved = platform::writeBytesToFileAtomically(text, file, &failure);
    dispatch_async_main([file, saved, failure] { Notice_File_Save_Outcome(file, saved, failure); });
    if (saved)
        cutTimes_ = std::move(text);
    return saved;
}

void RecorderMovieList::remove_file_handle()
{
    std::lock_guard guard(lock_);
    cutTimes_.reset();
}
