// The overlay text of a movie window drawn into exported frames: a copy of the window's overlay
// chapters (so that editing the window's overlay during an export changes nothing), laid out as
// the window lays them over the movie's box and scaled to the exported frame. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/media/qttime.h"
#include "platform/toolbox/quickdraw.h"

#include <memory>

class NSWindow;
class QTMovie;
struct CGContext;
struct OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__;

class KQMovieOverlayText {
public:
    // Invalid without a movie or window, without video size or box, or when the window gives no
    // overlay text (NSWindow_KQExport::createOverlayText).
    KQMovieOverlayText(QTMovie* movie, NSWindow* window, NSSize videoSize);
    ~KQMovieOverlayText();

    // Draws the text of the chapter at the time into the frame's context (one unit a pixel, origin
    // at the bottom left); scale 0 counts as 1. Nothing in a gap between chapters or for a chapter
    // without text.
    void addTextToContext(CGContext* context, QTTime time, float scale);

    bool valid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    double scaleFactorForText() const { return scaleFactorForText_; }
    double scaleFactorForImageSize() const { return scaleFactorForImageSize_; }
    const Rect& displayRect() const { return displayRect_; }

private:
    double scaleFactorForText_ = 0;
    double scaleFactorForImageSize_ = 0;
    std::unique_ptr<OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__> overlayText_;
    Rect displayRect_{};
    double movieDuration_ = 0;
    bool valid_ = false;
};

struct NSWindow_KQExport {
    // A copy of the overlay chapters of a movie display window that shows its overlay text, owned
    // by the caller; null for any other window. A window that has not read its movie's overlay
    // track yet gives the chapters of the track.
    static OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* createOverlayText(NSWindow* window);
};
