// The older recorder's live coding movie: a movie in the package's "LiveMovie" folder that grows
// from the camera's newest picture and the sound while the capture runs, one per part from the
// first part change on.
#include "capture/older/recorder_wx.h"

#include "core/text/translation.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview.h"


#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const CFStringRef kLiveCaptureKey = CFSTR("CAPTURE__live_capture");
constexpr const char* kLiveMovieFolderName = "LiveMovie";
constexpr const char* kLiveMovieFileName = "live.mov";
constexpr int kLivePictureWidth = 360;
constexpr int kLivePictureHeight = 288;
constexpr UInt32 kPicturesBetweenWrites = 10;

UInt32 g_picturesSinceWrite = 0;   // shared by every recorder: pictures since a live movie was last written out

}  // namespace

void Recorder_WX::setLive_capture(bool live)
{
    const NSKeyValueChangeScope change(this, CFSTR("live_capture"));
    if (recording() || live == live_capture_)
        return;
    live_capture_ = live;
    NSUserDefaults::standardUserDefaults()->setBool_forKey(live, kLiveCaptureKey);
    refresh_compression();
}

void Recorder_WX::applyLiveCaptureDefault()
{
    setLive_capture(NSUserDefaults::standardUserDefaults()->boolForKey(kLiveCaptureKey));
    {
        const NSKeyValueChangeScope change(this, CFSTR("live_capture"));
        live_capture_ = false;   // a new window starts without; the default keeps its value
    }
    refresh_compression();
}

std::string Recorder_WX::live_capture_description() const
{
    return live_capture_ ? "Live capture active" : "Live capture Inactive";
}

void Recorder_WX::setLive_coding(bool live)
{
    if (recording())
        return;
    live_coding2_ = live;
    setLive_capture(live);
}

std::string Recorder_WX::live_movie_path(SInt32 part) const
{
    char name[64];
    std::snprintf(name, sizeof name, "captured movie part %06d.mov", static_cast<int>(part));
    return saveURL_ + "/" + kLiveMovieFolderName + "/" + name;
}

std::string Recorder_WX::live_movie_file_path() const
{
    return saveURL_ + "/" + kLiveMovieFolderName + "/" + kLiveMovieFileName;
}

void Recorder_WX::makeLiveMovieFolder(const std::string& package) const
{
    if (!live_capture_)
        return;
    const std::string folder = package + "/" + kLiveMovieFolderName;
    if (!platform::createNewFolder(folder) && errno != EEXIST)
        std::fprintf(stderr, "Unable to create directory %s package=%s err=%s\n", folder.c_str(), package.c_str(), std::strerror(errno));
}

std::unique_ptr<platform::media::LiveMovie> Recorder_WX::newLiveMovie(const std::string& path) const
{
    std::string error;
    auto movie = platform::media::LiveMovie::create(path, kLivePictureWidth, kLivePictureHeight, audioSampleRate_, audioChannels_, &error);
    if (!movie) {
        platform::Alert message;
        message.messageText = error;
        message.informativeText = path;
        platform::prompts().runAlert(message);
    }
    return movie;
}

bool Recorder_WX::startLiveMovies()
{
    if (!live_coding2_)
        return true;
    endLiveMovie();
    if (live_capture_) {
        live_movie_ = newLiveMovie(live_movie_file_path());
        if (!live_movie_ || !openLiveMovie(live_movie_path(movie_count_)))
            return false;
        duration_of_new_images_ = 0;
    }
    live_coding_started_ = false;
    return true;
}

bool Recorder_WX::startExistingLiveMovie()
{
    if (!live_capture_)
        return true;
    endLiveMovie();
    if (!openLiveMovie(live_movie_file_path()))
        return false;
    live_coding_started_ = false;
    return true;
}

bool Recorder_WX::openLiveMovie(const std::string& path)
{
    current_movie_ = newLiveMovie(path);
    liveMovieOpen_ = current_movie_ != nullptr;
    return liveMovieOpen_;
}

void Recorder_WX::writeOutLiveMovie(const char* where)
{
    if (!current_movie_->updateMovieFile())
        std::fprintf(stderr, "Unable to update live movie in %s\n", where);
}

void Recorder_WX::endLiveMovie()
{
    liveMovieOpen_ = false;
    livePictures_.clear();
    current_movie_.reset();
    live_movie_.reset();
    live_coding_started_ = false;
}

void Recorder_WX::update_live_movie(SInt32 part)
{
    if (saveURL_.empty() || !recording() || !live_coding2_ || !live_capture_ || !current_movie_
        || current_movie_->path() == live_movie_path(part))
        return;
    writeOutLiveMovie("update_live_movie");
    prev_current_movies_size_ += current_movie_->dataSize();
    liveMovieOpen_ = false;
    current_movie_.reset();
    openLiveMovie(live_movie_path(part));
}

void Recorder_WX::add_audio(const std::vector<float>& samples)
{
    if (live_capture_ && current_movie_)
        current_movie_->addSound(samples);
}

void Recorder_WX::willDisplayImage3()
{
    if (!live_coding2_ || !current_movie_)
        return;
    const double seconds = livePictures_.takeInto(*current_movie_);
    if (seconds <= 0)
        return;
    duration_of_new_images_ += seconds;
    if (!live_coding_started_)
        g_picturesSinceWrite = 0;
    if (g_picturesSinceWrite % kPicturesBetweenWrites == 0) {
        writeOutLiveMovie("willDisplayImage3");
        g_picturesSinceWrite = 0;
    }
    ++g_picturesSinceWrite;
    live_coding_started_ = true;
}

// Output thread: pictures wait for the main thread (one taking asked for at a time); sound is
// copied there.
void Recorder_WX::offerLiveSample(const platform::media::CaptureSample& sample, bool writing)
{
    if (!writing || !liveMovieOpen_)
        return;
    if (sample.mediaType == platform::media::CaptureMediaType::Video) {
        if (live_coding2_ && livePictures_.offer(sample))
            onMain([](Recorder_WX& recorder) { recorder.willDisplayImage3(); });
    } else if (live_capture_) {
        std::vector<float> samples = platform::media::CaptureInterleavedSamples(sample);
        if (!samples.empty())
            onMain([samples = std::move(samples)](Recorder_WX& recorder) { recorder.add_audio(samples); });
    }
}
