#include "capture/older/recorder_timeline.h"

#include "capture/capture_timeline.h"

#include <map>

namespace {

class CaptureTimelineLink final : public RecorderTimelineLink {
public:
    bool createTimeline(Recorder_WX& recorder, const std::string& package) override
    {
        const std::optional<FSRef> reference = capturePackageReference(package);
        return remember(recorder, reference ? CAPTURE_HD__Prepare_Empty_Timeline(&*reference) : nullptr);
    }

    bool openTimelineForAppending(Recorder_WX& recorder, const std::string& package) override
    {
        const std::optional<FSRef> reference = capturePackageReference(package);
        return remember(recorder, reference ? CAPTURE_HD__Open_Timeline__for_Appending(&*reference) : nullptr);
    }

    int includeMoviePart(Recorder_WX& recorder, const std::string& package, UInt32 position, const std::string& partPath,
                         double, double* captureLength, QTTime cutOfPrevious, std::optional<RecorderSMPTETime>) override
    {
        if (captureLength)
            *captureLength = 0;
        const auto found = windows_.find(&recorder);
        const std::optional<FSRef> reference = capturePackageReference(package);
        if (found == windows_.end() || !reference)
            return 1;
        return static_cast<int>(CAPTURE_HD__Update_Timeline_to_include_movie_part(
            found->second, &*reference, static_cast<SInt32>(position), captureFileURL(partPath, false).get(), captureLength,
            cutOfPrevious));
    }

    void captureCompleted(Recorder_WX& recorder, const std::string& package) override
    {
        const auto found = windows_.find(&recorder);
        if (found == windows_.end())
            return;
        const WindowRef window = found->second;
        windows_.erase(found);
        if (const std::optional<FSRef> reference = capturePackageReference(package))
            CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    }

private:
    bool remember(Recorder_WX& recorder, WindowRef window)
    {
        if (!window)
            return false;
        windows_[&recorder] = window;
        return true;
    }

    std::map<const Recorder_WX*, WindowRef> windows_;
};

}  // namespace

RecorderTimelineLink& olderRecorderCaptureTimeline()
{
    static CaptureTimelineLink link;
    return link;
}
