// The preview of an IP camera feed: a view that shows the latest picture of a feed recorder,
// scaled into its bounds at the picture's proportions on black. Main thread.
#pragma once

#include "platform/appkit/view.h"

#include <memory>

namespace platform::media {
class IPStreamRecorder;
}

class IPCapturePreviewView : public NSView {
public:
    explicit IPCapturePreviewView(NSRect frame);
    ~IPCapturePreviewView() override;

    // Shows the recorder's pictures from now on; the view may go away first.
    void showPicturesOf(platform::media::IPStreamRecorder& recorder);
    // Whether a picture has come.
    bool hasPicture() const;
    void drawRect(NSRect dirtyRect) override;

private:
    struct Picture;
    std::shared_ptr<Picture> picture_;
};
