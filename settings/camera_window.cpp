#include "settings/camera_window.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "remote/outbound_connections.h"
#include "ui/windows/window_registry.h"

#include <cstdlib>
#include <string>

namespace {

constexpr long kCameraWindowType = 140;
constexpr CGFloat kCameraWidth = 260;
constexpr CGFloat kCameraHeight = 80;
constexpr long kLargestCamera = 255;

CFRef<CFStringRef> cameraText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string cameraTr(const char* english)
{
    return CFStringToUTF8(KQTranslate(cameraText(english).get(), CFSTR("communication window")));
}

class CameraWindow final : public NSResponder, public NSWindowDelegate {
public:
    CameraWindow();
    CFTypeID typeID() const override { return 0x43414D45; }   // 'CAME'
    NSWindow* window() const { return window_; }
    void showCamera() { camera_->setStringValue(cameraText(std::to_string(g_COMM_camera)).get()); }
    bool tryToPerform_with(CFStringRef action, NSObject*) override;
    void windowWillClose(NSWindow*) override;

private:
    NSWindow* window_ = nullptr;
    NSTextField* camera_ = nullptr;
};

CameraWindow* sCamera = nullptr;

CameraWindow::CameraWindow()
{
    window_ = new NSWindow(NSMakeRect(240, 240, kCameraWidth, kCameraHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window_->setTitle(cameraText(cameraTr("AMX Camera")).get());
    window_->setReleasedWhenClosed(true);
    window_->setFrameAutosaveName(CFSTR("Camera"));
    window_->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kCameraWidth, kCameraHeight));
    NSWindow_setContentView(window_, content);
    content->release();
    NSTextField* caption = NSTextField::labelWithString(cameraText(cameraTr("Camera:")).get());
    caption->setFrame(NSMakeRect(10, 30, 100, 20));
    caption->setAlignment(NSTextAlignmentRight);
    content->addSubview(caption);
    camera_ = new NSTextField(NSMakeRect(120, 28, 80, 22));
    camera_->setAction(CFSTR("CAME:"));
    camera_->setTarget(this);
    content->addSubview(camera_);
    camera_->release();
    showCamera();
}

bool CameraWindow::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFStringToUTF8(action) != "CAME:")
        return false;
    COMM__take_camera_number(camera_->stringValue());
    return true;
}

void CameraWindow::windowWillClose(NSWindow*)
{
    window_->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(window_);
    sCamera = nullptr;
    release();
}

}  // namespace

SInt32 COMM__Camera_control_window()
{
    if (!sCamera) {
        sCamera = new CameraWindow;
        WINDOW_LIST_PRV__Add_Window(sCamera->window(), kCameraWindowType, sCamera, kCameraWindowType);
    }
    sCamera->window()->makeKeyAndOrderFront();
    return 0;
}

NSWindow* COMM__camera_window_if_open()
{
    return sCamera ? sCamera->window() : nullptr;
}

bool COMM__take_camera_number(CFStringRef text)
{
    const std::string typed = CFStringToUTF8(text);
    char* end = nullptr;
    const long number = std::strtol(typed.c_str(), &end, 10);
    const bool whole = !typed.empty() && *end == '\0' && number >= 1 && number <= kLargestCamera;
    if (whole) {
        g_COMM_camera = static_cast<int>(number);
        const auto value = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &number));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(value.get(), CFSTR("Camera"));
        NSUserDefaults::standardUserDefaults()->synchronize();
    }
    if (sCamera)
        sCamera->showCamera();
    return whole;
}
