#include "ui/carbon_window_translation.h"

#include "core/translation.h"
#include "platform/appkit/font_metrics.h"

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

// The view's following siblings in order, the view first.
std::vector<HIViewRef> withFollowingSiblings(HIViewRef view)
{
    const HIViewRef parent = view ? view->parent() : nullptr;
    if (!parent)
        return view ? std::vector<HIViewRef>{view} : std::vector<HIViewRef>{};
    std::vector<HIViewRef> views;
    bool reached = false;
    for (const auto& sibling : parent->subviews()) {
        reached = reached || sibling.get() == view;
        if (reached)
            views.push_back(sibling.get());
    }
    return views;
}

void translatePopupItems(HIViewRef view)
{
    if (view->kind() != HIViewKind::popupButton)
        return;
    for (SInt32 item = 1; item <= view->maximum(); ++item)
        if (const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->menuItem(item))))
            view->setMenuItem(item, translated.get());
}

// Translates the view's own text, or its title when it has no text; false when the text could not
// be set, which ends the walk at this level.
bool translateOwnTexts(HIViewRef view)
{
    translatePopupItems(view);
    if (!isEmpty(view->text())) {
        if (const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->text())))
            if (const OSStatus status = view->setText(translated.get()); status != noErr) {
                std::fprintf(stderr, "Cannot translate as unable to set control data err=%d\n", static_cast<int>(status));
                return false;
            }
        return true;
    }
    if (const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->title())))
        view->setTitle(translated.get());
    return true;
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
    for (HIViewRef current : withFollowingSiblings(view)) {
        if (!translateOwnTexts(current))
            return;
        if (!current->subviews().empty())
            GUI__translate_HIViewRef(current->subviews().front().get());
    }
}

void GUI__translate(WindowRef window)
{
    if (!window) {
        std::fprintf(stderr, "Cannot translate NULL window\n");
        return;
    }
    if (const HIViewRef root = HIViewExistingRoot(window); root && !root->subviews().empty())
        GUI__translate_HIViewRef(root->subviews().front().get());
    CFStringRef title = nullptr;
    OSStatus status = CopyWindowTitleAsCFString(window, &title);
    const auto english = CFRef<CFStringRef>::adopt(title);
    if (status == noErr && english)
        status = SetWindowTitleWithCFString(window, f_localize(english.get()));
    if (status != noErr)
        std::fprintf(stderr, "Cannot get window title err=%d\n", static_cast<int>(status));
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
    for (HIViewRef current : withFollowingSiblings(view)) {
        if (current->controlID().id == kRowEndID)
            reorganiseRow(current);
        if (!current->subviews().empty())
            GUI__reorganise(current->subviews().front().get());
    }
}

void GUI__translate_and_reorganise(WindowRef window)
{
    GUI__translate(window);
    if (const HIViewRef root = window ? HIViewExistingRoot(window) : nullptr; root && !root->subviews().empty())
        GUI__reorganise(root->subviews().front().get());
}
