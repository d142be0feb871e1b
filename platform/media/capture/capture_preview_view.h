// The live preview of a capture device or an IP camera feed: a view that shows the latest picture,
// scaled into its bounds at the picture's proportions on black, or stretched into the largest
// centred frame of a forced proportion. Main thread.
#pragma once

#include "platform/appkit/views/view.h"

#include <functional>
#include <memory>

class QImage;

namespace platform::media {
class CapturePreview;
class IPStreamRecorder;
}

class CapturePreviewView : public NSView {
public:
    explicit CapturePreviewView(NSRect frame);
    ~CapturePreviewView() override;

    // Shows the recorder's pictures from now on; the view may go away first.
    void showPicturesOf(platform::media::IPStreamRecorder& recorder);
    void showPicturesOf(platform::media::CapturePreview& preview);
    // The size of the latest picture; 0 x 0 before one.
    NSSize pictureSize() const;
    // Whether a picture has come.
    bool hasPicture() const;
    // Shows no picture (black) from now on, until a source shown after this call sends one: the
    // pictures of the sources shown before are dropped.
    void clearPicture();
    void drawRect(NSRect dirtyRect) override;
    // A width-to-height proportion the picture is stretched to; 0 x 0 keeps the picture's own.
    void setProportion(double width, double height);
    // The picture at that size, centred (cut off where larger than the view); 0 x 0: none.
    void setPictureSize(double width, double height);
    // The picture stretched over the whole view.
    void setFillsBounds(bool fills);
    // Where the picture lies in the bounds; the zero rectangle before a picture.
    NSRect pictureFrame() const;

private:
    struct Picture;
    // Takes pictures on any thread and asks for one repaint at a time.
    std::function<void(const QImage&)> pictureHandler();
    std::shared_ptr<Picture> picture_;
    double proportionWidth_ = 0;
    double proportionHeight_ = 0;
    double fixedWidth_ = 0;
    double fixedHeight_ = 0;
    bool fillsBounds_ = false;
};
