// The segment converter: transcodes one recorded transport-stream segment of an IP camera into a
// movie part with the given video and audio settings, on a thread of its own, and reports the end
// on the main queue: a failure first calls the failure block with the error, then, in every case,
// the completion block; a cancelled conversion calls only the completion block. Without video
// settings the pictures are H.264 at the segment's own size; without audio settings the sound is
// the preset's AAC. An existing file at the output is replaced only by a complete movie.
// Destroying the converter cancels a conversion under way and waits for its thread; blocks not yet
// run are then dropped.
#pragma once

#include "capture/ip/ip_capture_preset.h"
#include "platform/cf/types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class KQAAPLConverter {
public:
    using CompletionBlock = std::function<void()>;
    using FailureBlock = std::function<void(OSErr error)>;

    KQAAPLConverter(std::string inputURL, std::string outputURL, CompletionBlock completion, FailureBlock failure);
    ~KQAAPLConverter();
    KQAAPLConverter(const KQAAPLConverter&) = delete;
    KQAAPLConverter& operator=(const KQAAPLConverter&) = delete;

    void setVideoSettings(const KQIPVideoCompression& settings) { videoSettings_ = settings; }
    void setAudioSettings(const KQIPAudioCompression& settings) { audioSettings_ = settings; }
    const std::string& inputURL() const { return inputURL_; }
    const std::string& outputURL() const { return outputURL_; }

    // Starts the conversion; nothing when one was started already.
    void startProgressSheet();
    void cancel() { cancelled_ = true; }
    // From the start to the end step on the main queue.
    bool writingSamples() const { return writingSamples_; }

private:
    void convert();

    std::string inputURL_;
    std::string outputURL_;
    CompletionBlock completionBlock_;
    FailureBlock failureBlock_;
    std::optional<KQIPVideoCompression> videoSettings_;
    std::optional<KQIPAudioCompression> audioSettings_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> writingSamples_{false};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread thread_;
};
