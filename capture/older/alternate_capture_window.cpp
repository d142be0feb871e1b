#include "capture/older/alternate_capture_window.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/clock.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/sequence_grabber.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

#include <cstdio>

namespace {

constexpr SInt16 kLeft = 10;
constexpr SInt16 kTop = 130;
constexpr SInt16 kDefaultWidth = 320;   // until the camera's size is known
constexpr SInt16 kDefaultHeight = 240;
constexpr long kVideoUsage = seqGrabRecord | seqGrabPreview | seqGrabPlayDuringRecord;
constexpr long kSoundUsage = seqGrabRecord | seqGrabPreview;
constexpr long kRecordPlayFlags = channelPlayFast | channelPlayAllData;

ComponentInstance gSeqGrabber_alternate_Num_1 = nullptr;
SGChannel gVideoChannel = nullptr;
SGChannel gSoundChannel = nullptr;
WindowRef g_Alternate_Sequence_grabber_windowPtr_Num_1 = nullptr;
Rect gActiveVideoRect{0, 0, 0, 0};
double g_recordStart = 0;

class AlternateWindowClosing final : public NSWindowDelegate {
public:
    void windowWillClose(NSWindow* window) override
    {
        Dispose_alternate_capture_window_1();
        WINDOW_LIST_PRV__Forget_Closing_Window(window, g_Alternate_Sequence_grabber_windowPtr_Num_1);
    }
};
AlternateWindowClosing g_closing;

// The dialog window, registered as type 103 without an object; null when it cannot be made.
WindowRef makeWindow()
{
    const Rect bounds{kTop, kLeft, static_cast<SInt16>(kTop + kDefaultHeight), static_cast<SInt16>(kLeft + kDefaultWidth)};
    WindowRef window = nullptr;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &window);
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!host)
        return nullptr;
    if (WINDOW_LIST_PRV__Add_Window(window, SEQUENCE_GRABBER_WINDOW, nullptr, SEQUENCE_GRABBER_WINDOW) != 1) {
        host->close();
        return nullptr;
    }
    host->setDelegate(&g_closing);
    std::ignore = SetWindowTitleWithCFString(window, KQTranslate(CFSTR("Alternate capture"), CFSTR("capture window")));
    ShowWindow(window);
    SelectWindow(window);
    return window;
}

void makeVideoChannel(WindowRef window)
{
    std::string error;
    const OSErr made = SGNewChannel(gSeqGrabber_alternate_Num_1, kGrabberVideoChannel, &gVideoChannel, &error);
    CheckError(made, "SGNewChannel for video " + error);
    if (!gVideoChannel)
        return;
    if (const OSErr read = SGGetSrcVideoBounds(gVideoChannel, &gActiveVideoRect); read != noErr) {
        CheckError(read, "SGGetSrcVideoBounds");
    } else if (gActiveVideoRect.right > gActiveVideoRect.left && gActiveVideoRect.bottom > gActiveVideoRect.top) {
        const NSSize half = alternateCaptureWindowSize(
            NSMakeSize(gActiveVideoRect.right - gActiveVideoRect.left, gActiveVideoRect.bottom - gActiveVideoRect.top));
        SizeWindow(window, static_cast<SInt16>(half.width), static_cast<SInt16>(half.height), true);
    }
    CheckError(SGSetChannelUsage(gVideoChannel, kVideoUsage), "SGSetChannelUsage for vid");
    Rect port{};
    GetWindowPortBounds(window, &port);
    CheckError(SGSetChannelBounds(gVideoChannel, port), "SGSetChannelBounds");
    std::ignore = SGSetChannelClip(gVideoChannel, port);
}

void makeSoundChannel()
{
    std::string error;
    const OSErr made = SGNewChannel(gSeqGrabber_alternate_Num_1, kGrabberSoundChannel, &gSoundChannel, &error);
    CheckError(made, "SGNewChannel for sound " + error);
    if (gSoundChannel)
        CheckError(SGSetChannelUsage(gSoundChannel, kSoundUsage), "SGSetChannelUsage for sound");
}

}  // namespace

void CheckError(OSErr code, const std::string& text)
{
    if (code != 0)
        std::fprintf(stderr, "-ERROR- %d %s\n", static_cast<int>(code), text.c_str());
}

NSSize alternateCaptureWindowSize(NSSize source)
{
    return NSMakeSize(source.width / 2, source.height / 2);
}

void InitializeSequenceGrabber()
{
    gSeqGrabber_alternate_Num_1 = nullptr;
    gVideoChannel = nullptr;
    gSoundChannel = nullptr;
    const WindowRef window = g_Alternate_Sequence_grabber_windowPtr_Num_1;
    if (!window)
        return;
    gSeqGrabber_alternate_Num_1 = OpenDefaultSequenceGrabber();
    if (!gSeqGrabber_alternate_Num_1)
        return;
    if (const OSErr started = SGInitialize(gSeqGrabber_alternate_Num_1); started != noErr) {
        CheckError(started, "SGInitialize");
        return;
    }
    CheckError(SGSetGWorld(gSeqGrabber_alternate_Num_1, window), "SGSetGWorld");
    makeVideoChannel(window);
    makeSoundChannel();
    if (gVideoChannel)
        CheckError(VDSetPlayThruOnOff(gSeqGrabber_alternate_Num_1, true), "SGStartPreview ");
}

SInt32 Open_ALTERNATIE_Capture_Window()
{
    if (g_Alternate_Sequence_grabber_windowPtr_Num_1)
        return 0;
    NSBeep();
    g_Alternate_Sequence_grabber_windowPtr_Num_1 = makeWindow();
    InitializeSequenceGrabber();
    return 0;
}

void Record_ALTERNATIE_Capture_Window()
{
    std::fprintf(stderr, "Start RECORDING alternate sequence grabber.\n");
    NSBeep();
    const double start = platform::clock().uptimeSeconds();
    if (gVideoChannel)
        std::ignore = SGSetChannelPlayFlags(gVideoChannel, kRecordPlayFlags);
    std::fprintf(stderr, "___________ END RECORDING ______________.\n");
    const double total = start - g_recordStart;
    g_recordStart = start;
    NSBeep();
    std::fprintf(stderr, "FINISH UP RECORD TIME: %f\nTOTAL RECORD TIME: %f\n", platform::clock().uptimeSeconds() - start, total);
}

long alternateCaptureWindowPlayFlags()
{
    return gVideoChannel ? gVideoChannel->playFlags : 0;
}

NSSize alternateCaptureWindowPreviewSize()
{
    Rect bounds{0, 0, 0, 0};
    if (gVideoChannel)
        std::ignore = SGGetChannelBounds(gVideoChannel, &bounds);
    return NSMakeSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void Close_ALTERNATIE_Capture_Window()
{
    if (g_Alternate_Sequence_grabber_windowPtr_Num_1)
        NSWindow::fromWindowRef(g_Alternate_Sequence_grabber_windowPtr_Num_1)->close();
}

void Dispose_alternate_capture_window_1()
{
    std::fprintf(stderr, "Disposing alternate capture 1 window\n");
    if (gSeqGrabber_alternate_Num_1) {
        std::ignore = SGStop(gSeqGrabber_alternate_Num_1);
        SGDisposeChannel(gSeqGrabber_alternate_Num_1, gVideoChannel);
        SGDisposeChannel(gSeqGrabber_alternate_Num_1, gSoundChannel);
        CloseComponent(gSeqGrabber_alternate_Num_1);
    }
    gSeqGrabber_alternate_Num_1 = nullptr;
    gVideoChannel = nullptr;
    gSoundChannel = nullptr;
}
