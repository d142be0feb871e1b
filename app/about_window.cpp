#include "app/about_window.h"

#include "app/application_version.h"
#include "ui/preferences/preferences_folder.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/date.h"
#include "ui/drawing_helpers.h"
#include "ui/translation.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

const CFStringRef kShowOnStartupKey = CFSTR("showAboutWindowOnStartup");
const CFStringRef kOlderIntroductionFile = CFSTR("GZ introduction window 4.0");
const CFStringRef kPictureName = CFSTR("aboutQuillMatchRavelstone.png");
constexpr char kNoticesPage[] = "https://quillmatch.example.org/open-source";
constexpr CGFloat kMargin = 15;
constexpr CGFloat kControlStrip = 45;
constexpr CGFloat kPictureTop = 320;
constexpr CGFloat kButtonWidening = 30;
constexpr double kSecondsFrom1970To2001 = 978307200;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The product picture, drawn whole into the view: its size comes from its file's header while its
// pixels are decoded on a worker, and the first drawing waits for them. Its pixels are let go once
// drawn (the window's image holds them) and decoded again for a later drawing. A file that is
// missing or has no PNG header shows the blank picture.
class KQAboutPicture {
public:
    explicit KQAboutPicture(CFStringRef name)
    {
        CFStringRef path = NSBundle::mainBundle()->pathForImageResource(name);
        decoding_ = std::make_unique<platform::PNGDecoding>(path ? CFStringToUTF8(path) : std::string());
        if (decoding_->width() == 0)
            blank_ = CG__Get_CGImageRef_from_RESOURCE(name);
    }
    ~KQAboutPicture() { CGImageRelease(blank_); }
    KQAboutPicture(const KQAboutPicture&) = delete;
    KQAboutPicture& operator=(const KQAboutPicture&) = delete;

    CGFloat width() const { return static_cast<CGFloat>(blank_ ? CGImageGetWidth(blank_) : decoding_->width()); }
    CGFloat height() const { return static_cast<CGFloat>(blank_ ? CGImageGetHeight(blank_) : decoding_->height()); }
    CGImageRef image() { return blank_ ? blank_ : decoding_->image(); }
    void releasePixels()
    {
        if (!blank_)
            decoding_->releasePixels();
    }

private:
    std::unique_ptr<platform::PNGDecoding> decoding_;
    CGImageRef blank_ = nullptr;
};

// Draws the picture; its pixels are let go once no drawing has come for kPixelsKeptSeconds, so that
// the drawings of one showing (shown, then put behind another window) decode it once.
class KQAboutPictureView : public NSView {
public:
    KQAboutPictureView(NSRect frame, std::unique_ptr<KQAboutPicture> picture) : NSView(frame), picture_(std::move(picture)) {}
    ~KQAboutPictureView() override { cancelRelease(); }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGImageRef image = graphics ? picture_->image() : nullptr;
        if (image)
            CGContextDrawImage(graphics->CGContext(), NSMakeRect(0, 0, frame().size.width, frame().size.height), image);
        cancelRelease();
        release_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kPixelsKeptSeconds, false, [this](NSTimer*) {
            picture_->releasePixels();
        }));
    }

private:
    static constexpr double kPixelsKeptSeconds = 0.25;

    void cancelRelease()
    {
        if (release_)
            release_->invalidate();
        release_ = {};
    }

    std::unique_ptr<KQAboutPicture> picture_;
    CFRef<NSTimer*> release_;   // invalidated before the view goes, so it never fires for a view gone
};

// The picture that prepareStartupWindow began decoding, until a window takes it.
std::unique_ptr<KQAboutPicture>& preparedPicture()
{
    static std::unique_ptr<KQAboutPicture> picture;
    return picture;
}

int currentGregorianYear()
{
    using namespace std::chrono;
    const sys_seconds now(duration_cast<seconds>(duration<double>(CFAbsoluteTimeGetCurrent() + kSecondsFrom1970To2001)));
    return static_cast<int>(year_month_day(floor<days>(now)).year());
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Sizes a control to fit and places it vertically centred in the control strip.
void placeInStrip(NSControl* control, CGFloat x, CGFloat extraWidth)
{
    control->sizeToFit();
    NSRect f = control->frame();
    f.size.width += extraWidth;
    f.origin.x = x;
    f.origin.y = std::floor((kControlStrip - f.size.height) / 2);
    control->setFrame(f);
}

}  // namespace

KQAboutWindowController* KQAboutWindowController::showAboutWindow()
{
    auto* controller = new KQAboutWindowController;   // releases itself when its window closes
    KQAboutWindow* made = controller->makeWindow();
    controller->initWithWindow(made);   // the controller holds the window
    made->release();
    NSWindow* window = controller->window();
    NSWindow_center(window);
    window->makeKeyAndOrderFront();
    return controller;
}

void KQAboutWindowController::prepareStartupWindow()
{
    if (showOnStartupPreference())
        preparedPicture() = std::make_unique<KQAboutPicture>(kPictureName);
}

bool KQAboutWindowController::showOnStartupPreference()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->objectForKey(kShowOnStartupKey))
        return defaults->boolForKey(kShowOnStartupKey);
    return !APPLICATION_PREFERENCES___Does_File_Exist__DEP(kOlderIntroductionFile);
}

void KQAboutWindowController::setShowOnStartupPreference(bool shows)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool_forKey(shows, kShowOnStartupKey);
    defaults->synchronize();
}

CFStringRef KQAboutWindowController::copyVersionText()
{
    const std::string format = CFStringToUTF8(KQTranslate(CFSTR("Version %1$@ (%2$@)"), CFSTR("Displayed in the about window")));
    const std::string text = replaced(replaced(format, "%1$@", kApplicationShortVersion), "%2$@", kApplicationBuildVersion);
    return CFStringCreateWithUTF8(text);
}

CFStringRef KQAboutWindowController::copyCopyrightText()
{
    const std::string text = "Copyright \u00A9 2017\u2013" + std::to_string(currentGregorianYear()) +
                             " the Quillmatch authors. All rights reserved.\n"
                             "Quillmatch and the Quillmatch logo are trademarks of the Quillmatch authors.\n"
                             "This program comes with no warranty, to the extent permitted by law.";
    return CFStringCreateWithUTF8(text);
}

CFStringRef KQAboutWindowController::copyFfmpegCreditText()
{
    return CFStringCreateCopy(kCFAllocatorDefault,
                              KQTranslate(CFSTR("This software uses libraries from the FFmpeg project under the LGPLv2.1. "
                                                "Click here for more information."),
                                          CFSTR("Displayed in the about window")));
}

CFStringRef KQAboutWindowController::copyAttributedText(CFRange* linkRange, CFRange* greyRange)
{
    const CFRef<CFStringRef> version = CFRef<CFStringRef>::adopt(copyVersionText());
    const CFRef<CFStringRef> copyright = CFRef<CFStringRef>::adopt(copyCopyrightText());
    const CFRef<CFStringRef> credit = CFRef<CFStringRef>::adopt(copyFfmpegCreditText());
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    CFStringAppend(text, version.get());
    CFStringAppend(text, CFSTR("\n\n\n"));
    const CFIndex greyStart = CFStringGetLength(text);
    CFStringAppend(text, copyright.get());
    CFStringAppend(text, CFSTR("\n"));
    const CFIndex creditStart = CFStringGetLength(text);
    CFStringAppend(text, credit.get());
    if (greyRange)
        *greyRange = CFRangeMake(greyStart, CFStringGetLength(text) - greyStart);
    CFStringAppend(text, CFSTR("\n"));
    if (linkRange) {
        const CFRange here = CFStringFind(credit.get(), KQTranslate(CFSTR("here"), CFSTR("Displayed in the about window")), 0);
        *linkRange = here.location == kCFNotFound ? CFRangeMake(0, 0) : CFRangeMake(creditStart + here.location, here.length);
    }
    return text;
}

KQAboutWindow* KQAboutWindowController::makeWindow()
{
    std::unique_ptr<KQAboutPicture> picture = std::move(preparedPicture());
    if (!picture)
        picture = std::make_unique<KQAboutPicture>(kPictureName);
    const CGFloat W = picture->width();
    const CGFloat H = picture->height();
    auto* window = new KQAboutWindow(NSMakeRect(0, 0, W, H), NSWindowStyleMaskBorderless);
    window->setOpaque(false);
    window->setTitle(KQTranslate(CFSTR("About Quillmatch"), CFSTR("title of the about window")));
    window->setDelegate(this);

    auto* content = new NSView(NSMakeRect(0, 0, W, H));
    NSWindow_setContentView(window, content);
    content->release();
    auto* image = new KQAboutPictureView(NSMakeRect(0, 0, W, H), std::move(picture));
    content->addSubview(image);
    image->release();

    auto* dismiss = new NSButton(NSMakeRect(0, 0, 150, 75));
    dismiss->setButtonType(NSButtonTypeMomentaryPushIn);
    dismiss->setTitle(KQTranslate(CFSTR("Dismiss"), CFSTR("button in the about window")));
    dismiss->setTarget(this);
    dismiss->setAction(CFSTR("done:"));
    dismiss->setKeyEquivalent(CFSTR("\r"));
    image->addSubview(dismiss);
    dismiss->release();
    dismiss->sizeToFit();
    placeInStrip(dismiss, W - (dismiss->frame().size.width + kButtonWidening) - kMargin, kButtonWidening);

    auto* checkBox = new NSButton(NSMakeRect(0, 0, 150, 75));
    checkBox->setButtonType(NSButtonTypeSwitch);
    checkBox->setTitle(KQTranslate(CFSTR("Do Not Show on Startup"), CFSTR("check box in the about window")));
    checkBox->setTag(kAboutShowOnStartupCheckBoxTag);
    checkBox->setState(showOnStartupPreference() ? NSControlStateValueOff : NSControlStateValueOn);
    image->addSubview(checkBox);
    checkBox->release();
    placeInStrip(checkBox, kMargin, 0);

    auto* text = new NSTextView(NSMakeRect(kMargin, kControlStrip, W - 2 * kMargin, H - kControlStrip - kPictureTop));
    CFRange link{};
    CFRange grey{};
    const CFRef<CFStringRef> whole = CFRef<CFStringRef>::adopt(copyAttributedText(&link, &grey));
    text->setString(whole.get());
    text->setTextColor(NSColor::whiteColor());
    text->setTextColor_range(NSColor::colorWithDeviceRed_green_blue_alpha(0.5, 0.5, 0.5, 1), grey);
    if (link.length > 0) {
        const CFRef<CFStringRef> address = utf8(kNoticesPage);
        const CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, address.get(), nullptr));
        text->addLink(link, url.get());
    }
    text->setEditable(false);
    text->setSelectable(true);
    text->setDrawsBackground(false);
    text->setAlignment(NSTextAlignmentCenter);
    image->addSubview(text);
    text->release();
    return window;
}

bool KQAboutWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFStringToUTF8(action) != "done:")
        return false;
    done(sender);
    return true;
}

void KQAboutWindowController::done(NSObject*)
{
    close();
}

void KQAboutWindowController::windowWillClose(NSWindow* closing)
{
    NSView* content = NSWindow_contentView(closing);
    auto* checkBox = dynamic_cast<NSButton*>(content ? content->viewWithTag(kAboutShowOnStartupCheckBoxTag) : nullptr);
    if (checkBox)
        setShowOnStartupPreference(checkBox->state() != NSControlStateValueOn);
}
