#include "objects/mode_flash.h"

#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "objects/self_disposing_notice.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr SInt32 kCaptureWithoutPicture = 174;
constexpr CGFloat kNoticeSide = 300;
constexpr double kNoticeLife = 3;
constexpr long kNoticeDrawingType = 2;

NSWindow* frontVisibleWindowOf(std::initializer_list<SInt32> types)
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (window->isVisible())
            for (const SInt32 type : types)
                if (windowType_F(window) == type)
                    return window;
    return nullptr;
}

NSWindow* visible(WindowRef window)
{
    NSWindow* host = Exists(window) ? NSWindow::fromWindowRef(window) : nullptr;
    return host && host->isVisible() ? host : nullptr;
}

// The front timeline window, visible or not.
NSWindow* frontTimelineWindow()
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_FB(window) == TIMELINE_WINDOW && Class_TiLi(window->windowRef_()))
            return window;
    return nullptr;
}

NSWindow* sourceMovieWindowOfCodedTimeline()
{
    NSWindow* timelineWindow = frontTimelineWindow();
    if (!timelineWindow || !timelineWindow->isVisible())
        return nullptr;
    return visible(Class_TiLi(timelineWindow->windowRef_())->source_movie_window());
}

struct Flash {
    NSWindow* target;
    CFStringRef text;
    double red, green, blue;
};

Flash flashFor(SInt32 mode)
{
    switch (mode) {
    case kNoticeModeCode:
        return {sourceMovieWindowOfCodedTimeline(), CFSTR("Code mode"), 1, 1, 0};
    case kNoticeModeLabel:
        return {KQCodeInputGetWindowToDisplayLabelModeOver307(), CFSTR("Label mode"), 0, 0, 1};
    case kNoticeModeEdit:
        return {frontVisibleWindowOf({CODE_INPUT_WINDOW, CODE_WINDOW_2}), CFSTR("Edit mode"), 0, 1, 0};
    case kNoticeModeCapture:
    case kCaptureWithoutPicture:
        return {frontVisibleWindowOf({RECORDER_WINDOW}), CFSTR("Capture mode"), 1, 0, 0};
    case kNoticeModeReport:
        return {frontVisibleWindowOf({CODE_INPUT_WINDOW, CODE_WINDOW_2}), KQTranslate(CFSTR("Report mode"), nullptr),
                0.3, 0.3, 0.3};
    default:
        return {nullptr, nullptr, 0, 0, 0};
    }
}

}  // namespace

NSWindow* KQCodeInputGetWindowToDisplayLabelModeOver307()
{
    if (NSWindow* movie = sourceMovieWindowOfCodedTimeline())
        return movie;
    NSWindow* timelineWindow = frontTimelineWindow();
    if (timelineWindow && timelineWindow->isVisible())
        return timelineWindow;
    return frontVisibleWindowOf({RECORDER_WINDOW});
}

void KQRemoveLoopingModeFlagsFromTimelinesIfNotLabelMode(SInt32 mode)
{
    if (mode == kNoticeModeLabel)
        return;
    For_Each_Timeline([](Time_Line__& timeline) { timeline.Clear_Label_Mode_Stop_Time(); });
}

SInt32 CODE_WINDOW__Flash_mode_change(NSWindow*, SInt32 mode)
{
    KQRemoveLoopingModeFlagsFromTimelinesIfNotLabelMode(mode);
    if (!g_CAPTURING_HD || g_CAPTURING_HD__is_finishing_up_now)
        return 0;
    const Flash flash = flashFor(mode);
    if (!flash.target || !flash.target->isVisible())
        return 0;
    KQShowNoticeOverWindow(flash.target, mode, flash.text, flash.red, flash.green, flash.blue, nullptr);
    return 0;
}

void KQShowNoticeOverWindow(NSWindow* window, SInt32 mode, CFStringRef text, double red, double green, double blue,
                            NSWindow* source)
{
    const NSRect frame = window->frame();
    const NSRect content = NSMakeRect(frame.origin.x + (frame.size.width - kNoticeSide) / 2,
                                      frame.origin.y + (frame.size.height - kNoticeSide) / 2, kNoticeSide, kNoticeSide);
    INSTANCE_FLAGGING__Create_self_Disposing_message(mode, text, content, red, green, blue, kNoticeLife,
                                                     kNoticeDrawingType, source);
}
