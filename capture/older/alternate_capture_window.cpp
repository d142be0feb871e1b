#include "capture/older/alternate_capture_window.h"

#include "capture/capture_window_views.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "platform/appkit/beep.h"
#include "platform/appkit/clock.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "platform/media/capture_preview.h"
#include "platform/media/capture_preview_view.h"
#include "platform/media/capture_session.h"
#include "ui/window_bases.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

constexpr NSSize kDefaultPicture{320, 240};   // until the camera's first picture
constexpr double kLeft = 10;
constexpr double kTopBelowMenu = 130;

class AlternateCaptureWindow;
AlternateCaptureWindow* g_window = nullptr;
double g_recordStart = 0;

class AlternateCaptureWindow final : public KQWindowController {
public:
    ~AlternateCaptureWindow() override { dispose(); }
    long defaultWindowType() const override { return SEQUENCE_GRABBER_WINDOW; }

    void loadWindow() override
    {
        auto* window = new KQWindow(NSMakeRect(kLeft, kTopBelowMenu, kDefaultPicture.width, kDefaultPicture.height),
                                    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setTitle(KQTranslate(CFSTR("Alternate capture"), CFSTR("capture window")));
        auto* content = new NSView(NSMakeRect(0, 0, kDefaultPicture.width, kDefaultPicture.height));
        NSWindow_setContentView(window, content);
        content->release();
        view_ = addCaptureView(content, new CapturePreviewView(content->bounds()));
        view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        view_->setFillsBounds(true);
        view_->showPicturesOf(preview_);
        setWindow(window);
        window->release();   // the controller holds it
    }

    void windowDidLoad() override
    {
        KQWindowController::windowDidLoad();
        closing_ = NSNotificationCenter::defaultCenter()->addObserver(NSWindowWillCloseNotification, static_cast<const void*>(window()),
                                                                      [this](const NSNotification&) { dispose(); });
        startPreview();
    }

    NSSize previewSize() const { return view_ ? view_->bounds().size : NSMakeSize(0, 0); }

private:
    void startPreview()
    {
        const auto devices = platform::media::CaptureDevices();
        const auto camera = std::find_if(devices.begin(), devices.end(), [](const auto& device) { return device.hasVideo; });
        if (camera == devices.end()) {
            CheckError(-1, "SGNewChannel for video");
            return;
        }
        session_ = std::make_unique<platform::media::CaptureSession>();
        std::string error;
        if (!session_->addInput(camera->source, &error)) {
            CheckError(-1, "SGNewChannel for video " + error);
            session_.reset();
            return;
        }
        session_->setSampleHandler([this](const platform::media::CaptureSample& sample) {
            preview_.take(sample);
            if (sample.mediaType == platform::media::CaptureMediaType::Video && !sized_.exchange(true))
                dispatch_async_main([source = NSMakeSize(sample.width, sample.height)] {
                    if (g_window)
                        g_window->sizeToSource(source);
                });
        });
        session_->startRunning();
    }

    void sizeToSource(NSSize source)
    {
        NSWindow* window = this->window();
        const NSSize picture = alternateCaptureWindowSize(source);
        if (!window || picture.width <= 0 || picture.height <= 0)
            return;
        const NSRect frame = window->frame();
        const NSRect content = window->contentRectForFrameRect(frame);
        NSRect sized = window->frameRectForContentRect(NSMakeRect(content.origin.x, content.origin.y, picture.width, picture.height));
        sized.origin.y = frame.origin.y + frame.size.height - sized.size.height;   // the top edge stays
        window->setFrame_display(sized, true);
    }

    void dispose()
    {
        if (closing_) {
            std::fprintf(stderr, "Disposing alternate capture 1 window\n");
            NSNotificationCenter::defaultCenter()->removeObserver(closing_);
            closing_ = 0;
        }
        session_.reset();
        if (g_window == this)
            g_window = nullptr;
    }

    platform::media::CapturePreview preview_;   // outlives the session that feeds it
    std::unique_ptr<platform::media::CaptureSession> session_;
    CapturePreviewView* view_ = nullptr;
    std::atomic<bool> sized_{false};
    NSNotificationCenter::Token closing_ = 0;
};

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

SInt32 Open_ALTERNATIE_Capture_Window()
{
    if (g_window)
        return 0;
    NSBeep();
    g_window = new AlternateCaptureWindow();
    NSWindow* window = g_window->window();
    if (!window)
        return 0;
    g_window->initWithWindow(window);   // released when its window closes
    window->makeKeyAndOrderFront();
    return 0;
}

void Record_ALTERNATIE_Capture_Window()
{
    std::fprintf(stderr, "Start RECORDING alternate sequence grabber.\n");
    NSBeep();
    const double start = platform::clock().uptimeSeconds();
    std::fprintf(stderr, "___________ END RECORDING ______________.\n");
    const double total = start - g_recordStart;
    g_recordStart = start;
    NSBeep();
    std::fprintf(stderr, "FINISH UP RECORD TIME: %f\nTOTAL RECORD TIME: %f\n", platform::clock().uptimeSeconds() - start, total);
}

NSSize alternateCaptureWindowPreviewSize()
{
    return g_window ? g_window->previewSize() : NSMakeSize(0, 0);
}

void Close_ALTERNATIE_Capture_Window()
{
    if (g_window && g_window->window())
        g_window->window()->close();
}
