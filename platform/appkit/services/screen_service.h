// The screen service: the frames of the attached screens in the bottom-left system (origin at the
// bottom-left corner of screen 0, the screen with the menu bar, y upwards). Every conversion
// between global QuickDraw coordinates (top-left of screen 0, y downwards) and Cocoa frames uses
// the height of screen 0 from here, so that tests can install screens of known size.
#pragma once

#include "platform/appkit/geometry.h"

#include <vector>

namespace platform {

struct ScreenFrames {
    NSRect frame;          // the whole screen
    NSRect visibleFrame;   // without the menu bar, panels and docks
    int depth = 0;         // bits per pixel, as the display server reports it
};

class ScreenService {
public:
    virtual ~ScreenService() = default;
    // Screen 0 first; empty when there is no display.
    virtual std::vector<ScreenFrames> screens() const = 0;
    // Device pixels per point of screen 0; 1 without screens.
    virtual CGFloat mainBackingScale() const { return 1; }
};

// The process-wide screens; the toolkit's screens unless a test installed others.
ScreenService& screens();
// Installs a screen service (null restores the toolkit's). The caller keeps ownership.
void setScreenService(ScreenService* replacement);

// The height of the frame of screen 0: the flip between the two systems; 0 without screens.
CGFloat mainScreenHeight();
// The backing scale of screen 0 from the process-wide screens.
CGFloat mainScreenBackingScale();

// The origin that brings the rectangle inside the area; a rectangle larger than the area keeps its
// top-left corner on it.
NSPoint originInside(NSRect rect, NSRect area);

// Screens that stay as they are given.
class FixedScreens : public ScreenService {
public:
    explicit FixedScreens(std::vector<ScreenFrames> frames) : frames_(std::move(frames)) {}
    std::vector<ScreenFrames> screens() const override { return frames_; }

private:
    std::vector<ScreenFrames> frames_;
};

}  // namespace platform
