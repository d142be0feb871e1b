#include "ui/windows/carbon_window_translation.h"

#include "ui/services.h"
#include "core/text/translation.h"
#include "platform/appkit/text/font_metrics.h"

#include <cstdio>

namespace {

constexpr SInt32 kRowEndID = 999;
constexpr SInt32 kRowFirstID = 901;
constexpr double kPushButtonFontSize = 14;
constexpr double kPushButtonPadding = 24;
constexpr double kPushButtonMinimumWidth = 70;
constexpr double kControlFontSize = 10;
constexpr double kControlPadding = 4;

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

// The width of the text on one line in the system font at the size; 0 for an empty text.
double titleWidth(CFStringRef text, double size)
{
    if (isEmpty(text))
        return 0;
    const auto metrics = NSFontGetMetrics(NSSystemFontName(), size);
    const auto laidOut =
        NSTextLayOut(text, NSSystemFontName(), size, metrics ? metrics->lineHeight() : size, kNSTextLayoutUnlimitedWidth);
    return laidOut ? laidOut->size.width : 0;
}

// Sets the window title to its translation (also when unchanged); the status of reading or setting it.
OSStatus translateTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    OSStatus status = CopyWindowTitleAsCFString(window, &title);
    const auto english = CFRef<CFStringRef>::adopt(title);
    if (status == noErr && english)
        status = SetWindowTitleWithCFString(window, f_localize(english.get()));
    if (status != noErr)
        std::fprintf(stderr, "Cannot get window title err=%d\n", static_cast<int>(status));
    return status;
}

void reorganiseRow(HIViewRef last)
{
    SInt32 growth = resize_Control_left(last);
    const OSType signature = last->controlID().signature;
    for (SInt32 number = kRowEndID - 1; number >= kRowFirstID; --number) {
        HIViewRef control = nullptr;
        if (!last->parent() || HIViewFindByID(last->parent(), {signature, number}, &control) != noErr)
            return;
        HIRect frame = control->frame();
        frame.x -= growth;
        control->setFrame(frame);
        growth += resize_Control_left(control);
    }
}

}  // namespace

CFStringRef translate_cfStringRef(HIViewRef, CFStringRef text)
{
    if (isEmpty(text))
        return nullptr;
    const CFStringRef translated = f_localize(text);
    if (!translated || CFStringCompare(translated, text, 0) == kCFCompareEqualTo)
        return nullptr;
    return CFStringCreateCopy(kCFAllocatorDefault, translated);
}

void GUI__translate_HIViewRef(HIViewRef view)
{
    uiServices().translateAndResizeView(view);
}

void GUI__translate(WindowRef window)
{
    std::ignore = GUI__translate_and_resize(window);
}

OSStatus GUI__translate_and_resize(WindowRef window)
{
    if (!window) {
        std::fprintf(stderr, "Cannot translate NULL window\n");
        return noErr;
    }
    GUI__translate_HIViewRef(HIViewExistingRoot(window));
    return translateTitle(window);
}

SInt32 resize_Control_left(HIViewRef control)
{
    HIRect frame = control->frame();
    const double width = control->kind() == HIViewKind::pushButton
                             ? std::max(titleWidth(control->title(), kPushButtonFontSize) + kPushButtonPadding,
                                        kPushButtonMinimumWidth)
                             : titleWidth(control->title(), kControlFontSize) + kControlPadding;
    const double growth = width - frame.width;
    frame.x -= growth;
    frame.width = width;
    control->setFrame(frame);
    return static_cast<SInt32>(growth);
}

void GUI__reorganise(HIViewRef view)
{
    for (HIViewRef current = view; current; current = HIViewGetNextView(current)) {
        if (current->controlID().id == kRowEndID)
            reorganiseRow(current);
        GUI__reorganise(HIViewGetFirstSubview(current));
    }
}

void GUI__translate_and_reorganise(WindowRef window)
{
    GUI__translate(window);
    if (window)
        GUI__reorganise(HIViewGetFirstSubview(HIViewExistingRoot(window)));
}
