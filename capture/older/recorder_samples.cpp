// The sample handling of the older recorder: every sample of the session passes here on the
// output thread before it is written.
#include "capture/older/recorder_wx.h"

#include "platform/cf/date.h"
#include "platform/cf/string.h"

#include <cerrno>
#include <cstdio>

namespace {

using platform::media::CaptureMediaType;
using platform::media::CaptureSample;
using platform::media::kCaptureTimeScale;

// Set while a sample is handled; only reports overlapping calls.
std::atomic<bool> g_handlingSample{false};

constexpr SInt32 kSamplesBeforeSwitchRetry = 100;
constexpr double kLongCameraDelay = 3.0;
constexpr double kClockFaultDelay = 50.0;

}  // namespace

// Made without the string objects of the main thread: it runs for each part on the output thread.
std::string Recorder_WX::movie_part_path() const
{
    char name[64];
    std::snprintf(name, sizeof name, "captured movie part %06d.mov", static_cast<int>(movie_count_));
    return partsFolderName_ + "/" + name;
}

void Recorder_WX::captureOutput_didOutputSampleBuffer(const CaptureSample& sample)
{
    // The level meter, the sound format and the live movie follow the first sound connection:
    // a sound device mixed in with a muxed device's sound is only written to the parts.
    const bool mixedInSound = sample.mediaType == CaptureMediaType::Audio && sample.soundConnection != 0;
    if (!mixedInSound)
        preview_.take(sample);
    if (sample.mediaType == CaptureMediaType::Video) {
        sampleHostTime_ = sample.hostTime ? sample.hostTime : 1;   // 0 means no video sample yet
        const bool widthChanged = videoWidth_.exchange(sample.width) != sample.width;
        const bool heightChanged = videoHeight_.exchange(sample.height) != sample.height;
        if (widthChanged || heightChanged)   // the connection's format changed: movie sizes follow it
            onMain([](Recorder_WX& recorder) { recorder.refreshMovieSize(); });
    } else if (!mixedInSound) {
        audioSampleRate_ = sample.sampleRate;
        audioChannels_ = sample.channels;
    }
    // Video samples start, switch and end the parts; sound samples do when there is no camera.
    const bool video = sample.mediaType == CaptureMediaType::Video || !recordsVideo_;
    if (g_handlingSample.exchange(true))
        std::fprintf(stderr, "didOutputSampleBuffer overlap at start\n");
    if (!session_) {
        g_handlingSample = false;
        return;
    }
    platform::media::CaptureMovieFileOutput& output = session_->movieFileOutput();
    std::lock_guard outputGuard(outputLock_);
    const std::string filePath = output.outputFile();

    if (video) {
        std::lock_guard guard(recorderLock_);
        if (start_recording_ && doing_update_ && filePath.empty()) {
            std::fprintf(stderr, "didOutputSampleBuffer: a part change was under way without a file\n");
            doing_update_ = false;
        }
        if (start_recording_ && !doing_update_) {
            if (user_stop_capture_ && !user_start_capture_) {
                start_recording_ = false;   // the stop wins
            } else if (start_pause_) {
                start_recording_ = false;   // then the pause
            } else {
                doing_update_ = true;
                start_recording_ = false;
                record_url_ = timeline_path_ + "/" + movie_part_path();
                record_file_size_ = free_space();
                if (live_coding2_)
                    onMain([part = movie_count_.load()](Recorder_WX& recorder) { recorder.update_live_movie(part); });
                ++movie_count_;
            }
        }
    }

    if (video) {
        double now = CFAbsoluteTimeGetCurrent();
        const double delay = static_cast<double>(platform::media::CaptureHostTime() - sample.hostTime) / 1e9;
        if (delay > kLongCameraDelay)
            std::fprintf(stderr, "sample host time diff: %.3f\n", delay);
        if (delay > 0 && delay < kClockFaultDelay) {
            now -= delay;
            camera_processing_time_ = delay;
            std::lock_guard guard(recorderLock_);
            camera_times_[static_cast<size_t>(count_camera_processing_times_ % 60)] = delay;
            ++count_camera_processing_times_;
        }
        if (!filePath.empty())
            ++movie_frames_;

        std::lock_guard guard(recorderLock_);
        if (updating_to_path_.empty() || !filePath.empty() || user_stop_capture_processed_) {
            capture_not_starting_frames_ = 0;
        } else if (++capture_not_starting_frames_ > kSamplesBeforeSwitchRetry) {
            std::fprintf(stderr, "didOutputSampleBuffer: capture failed to start %s. Attempting to start capture\n",
                         updating_to_path_.c_str());
            record_url_ = updating_to_path_;
            doing_update_ = true;
            capture_not_starting_frames_ = 0;
        }
        if (updating_to_path_.empty() && doing_update_ && record_url_.empty()) {
            doing_update_ = false;
            std::fprintf(stderr, "didOutputSampleBuffer: capture cannot update. Resetting\n");
        }

        const QTTime start = QTMakeTime(sample.presentationTime, kCaptureTimeScale);
        const bool switching = doing_update_ && !updating_to_path_.empty();
        const auto cancelPreparedPart = [this] {
            if (!record_url_.empty()) {
                --movie_count_;
                record_url_.clear();
                doing_update_ = false;
            }
        };
        if (user_stop_capture_ && !switching && !user_start_capture_) {
            if (!user_stop_capture_processed_) {
                user_stop_capture_processed_ = true;
                output.stopRecording();
                cancelPreparedPart();
                start_pause_ = false;
                onMain([](Recorder_WX& recorder) { recorder.finish_capture(); });
                if (!filePath.empty())
                    movieList_.update_movie_length_for_path(now, filePath);
            }
        } else if (start_pause_ && !switching) {
            output.stopRecording();
            start_pause_ = false;
            cancelPreparedPart();
            if (!filePath.empty())
                movieList_.update_movie_length_for_path(now, filePath);
        } else if (!record_url_.empty()) {
            // A part being written takes this sample and the new one begins with the next.
            const std::string path = record_url_;
            switchedWhileRecording_ = output.isRecording();
            movieList_.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(
                start, movieList_.capture_time(), std::nullopt, now, path);
            if (movie_count_ == 2) {
                start_recording_time_ = now;
                onMain([](Recorder_WX& recorder) { recorder.update_start_time_info(); });
            }
            updating_to_path_ = path;
            record_url_.clear();
            output.setMaximumRecordedFileSize(record_file_size_);
            output.startRecordingToFile(path, this);   // a file that cannot be made is reported at once
        } else if (!updating_to_path_.empty() && updating_to_path_ == filePath) {
            if (switchedWhileRecording_)
                movieList_.update_start_time_for_path(start, filePath);
            doing_update_ = false;
            updating_to_path_.clear();
        }
        if (sample.mediaType == CaptureMediaType::Video)
            current_frames_per_second_ = sample.duration > 0 ? static_cast<double>(kCaptureTimeScale) / sample.duration : 0;
    }

    if (!mixedInSound)
        offerLiveSample(sample, !filePath.empty());
    if (!g_handlingSample)
        std::fprintf(stderr, "didOutputSampleBuffer overlap at end\n");
    g_handlingSample = false;
    if (sample.mediaType == CaptureMediaType::Video && movie_started_ && fatal_errors_ > 0)
        processErrorLevel(-1);   // a good picture lowers the error level
}

// The output's reports.

void Recorder_WX::captureOutputDidStartRecording(const std::string&)
{
    user_start_capture_ = false;   // the analyst's start has reached the file
}

// The part switched to could not be made: the switch is called off, and the part being written,
// if any, goes on.
void Recorder_WX::captureOutputDidFailToStartRecording(const std::string& path, const platform::media::CaptureError& error)
{
    std::fprintf(stderr, "Capture file error %s url=%s code=%d\n", error.description.c_str(), path.c_str(), error.code);
    {
        std::lock_guard guard(recorderLock_);
        if (updating_to_path_ == path) {
            if (movieList_.remove_last_entered(path))
                --movie_count_;
            updating_to_path_.clear();
            doing_update_ = false;
        }
    }
    processErrorLevel(10);
    onMain([description = error.description](Recorder_WX& recorder) {
        recorder.capture_information_ = description;
        if (recorder.session_ && !recorder.session_->movieFileOutput().isRecording() && recorder.movie_started_
            && !recorder.my_pause_ && !recorder.user_stop_capture_) {
            recorder.stopAtOnce();   // no part can be written: the capture ends
            recorder.alert(description, false);
        }
        recorder.showState();
    });
}

void Recorder_WX::captureOutputDidFinishRecording(const std::string& path, const platform::media::CaptureError& error)
{
    const bool maximumSizeReached = error.diskFull();
    const bool finishedProperly = error.code == 0 || start_recording_ || maximumSizeReached;
    if (!finishedProperly) {
        std::fprintf(stderr, "Capture file error %s url=%s code=%d\n", error.description.c_str(), path.c_str(), error.code);
        const std::string kept = user_stop_capture_ ? path : std::string();
        onMain([kept](Recorder_WX& recorder) { recorder.didFinishRecording(kept); });
        return;
    }
    if (maximumSizeReached) {
        std::fprintf(stderr, "Maximum file size error %s url=%s\n", error.description.c_str(), path.c_str());
        onMain([path](Recorder_WX& recorder) {
            recorder.didFinishRecording(path);
            recorder.capture_error_ = true;
            if (!recorder.user_stop_capture_)
                recorder.stop_recording_main_thread();
            recorder.error_main_thread("Capture stopped because there is not enough room on the device");
        });
        return;
    }
    if (error.code)
        std::fprintf(stderr, "didFinishRecordingToOutputFileAtURL error %s url=%s code=%d\n", error.description.c_str(),
                     path.c_str(), error.code);
    onMain([path](Recorder_WX& recorder) { recorder.didFinishRecording(path); });
}
