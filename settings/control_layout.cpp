#include "control_layout.h"

#include "platform/appkit/services/beep.h"
#include "ui/windows/carbon_window_translation.h"
#include "ui/dialogs/dialog_helpers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kProbeWidth = 1000;
constexpr double kWidestSingleLine = 999;
constexpr double kNeverWrappingWidth = 1000;
constexpr double kEmptyCheckBoxWidth = 15;
constexpr double kBevelMinimumWidth = 140;
constexpr double kBevelMinimumHeight = 16;
constexpr SInt16 kUpArrow = 30;
constexpr SInt16 kDownArrow = 31;
constexpr SInt16 kDeleteCharacter = 127;

bool isNone(ControlID id)
{
    return id.signature == 0 && id.id == 0;
}

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

void translatePopupItems(HIViewRef view)
{
    if (view->kind() != HIViewKind::popupButton)
        return;
    for (SInt32 item = 1; item <= view->maximum(); ++item)
        if (const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->menuItem(item))))
            view->setMenuItem(item, translated.get());
}

// The view's text data translated, or its title when it has no text; the status of setting the text.
OSStatus translateTextOrTitle(HIViewRef view)
{
    if (isEmpty(view->text())) {
        if (const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->title())))
            view->setTitle(translated.get());
        return noErr;
    }
    const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(view, view->text()));
    const OSStatus status = translated ? view->setText(translated.get()) : noErr;
    if (status != noErr)
        std::fprintf(stderr, "Cannot translate as unable to set control data err=%d\n", static_cast<int>(status));
    return status;
}

double heightAtWidth(HIViewRef control, double width)
{
    HIRect frame = control->frame();
    frame.width = width;
    frame.height = 1;
    control->setFrame(frame);
    return control->optimalBounds().height;
}

void applyOptions(HIViewRef control, UInt32 options)
{
    if (options & kHIViewOptionNumbersOnly)
        control->setKeyFilter(Preferences_numbersOnlyKeyFilter);
    if (options & kHIViewOptionDisable)
        control->setEnabled(false);
    if (options & kHIViewOptionHide)
        control->setVisible(false);
    if (options & kHIViewOptionShow)
        control->setVisible(true);
    if (options & kHIViewOptionEnable)
        control->setEnabled(true);
}

void fitToKind(HIViewRef control)
{
    switch (control->kind()) {
    case HIViewKind::bevelButton: {
        HIRect bounds = control->optimalBounds();
        bounds.width = std::max(bounds.width, kBevelMinimumWidth);
        bounds.height = std::max(bounds.height, kBevelMinimumHeight);
        control->setFrame(bounds);
        break;
    }
    case HIViewKind::popupButton:
    case HIViewKind::pushButton:
        control->setFrame(control->optimalBounds());
        break;
    case HIViewKind::radioGroup:
        for (std::size_t i = 0; i < std::min<std::size_t>(2, control->subviews().size()); ++i)
            std::ignore = ResizeViewToSingleLine(control->subviews()[i].get());
        std::ignore = ResizeViewToSingleLine(control);
        break;
    case HIViewKind::checkBox:
    case HIViewKind::staticText:
        std::ignore = ResizeViewToSingleLine(control);
        break;
    default:
        break;
    }
}

OSStatus place(HIViewRef control, HIViewRef root, WindowRef window, SInt32 layout, ControlID left, ControlID right)
{
    HIRect frame = control->frame();
    if (layout == kHIViewLayoutCentred) {
        HIViewRef ignored = nullptr;
        if (const OSStatus status = HIViewFindByID(root, left, &ignored); status != noErr)
            return status;
        Rect content{};
        GetWindowPortBounds(window, &content);
        frame.x = (content.right - content.left) / 2.0 - frame.width / 2;
        control->setFrame(frame);
        return noErr;
    }
    if (layout != kHIViewLayoutBesideNeighbours)
        return noErr;
    HIViewRef neighbour = nullptr;
    if (!isNone(left)) {
        if (const OSStatus status = HIViewFindByID(root, left, &neighbour); status != noErr)
            return status;
        frame.x = neighbour->frame().x + neighbour->frame().width + kHIViewNeighbourGap;
    }
    if (!isNone(right)) {
        if (const OSStatus status = HIViewFindByID(root, right, &neighbour); status != noErr)
            return status;
        frame.x = neighbour->frame().x - kHIViewNeighbourGap - frame.width;
    }
    control->setFrame(frame);
    return noErr;
}

}  // namespace

OSStatus Initialize_HIView_Element(ControlID element, ControlID leftNeighbour, ControlID rightNeighbour, WindowRef window,
                                   SInt32 layout, SInt32 value, CFStringRef text, UInt32 options)
{
    const HIViewRef root = HIViewGetRoot(window);
    HIViewRef control = nullptr;
    if (const OSStatus status = HIViewFindByID(root, element, &control); status != noErr)
        return status;
    if (value != -1)
        std::ignore = control->setValue(value);
    applyOptions(control, options);
    if (!isEmpty(text)) {
        const auto translated = CFRef<CFStringRef>::adopt(translate_cfStringRef(control, text));
        const CFStringRef shown = translated ? translated.get() : text;
        if (control->kind() == HIViewKind::staticText || control->kind() == HIViewKind::editText) {
            if (const OSStatus status = control->setText(shown); status != noErr)
                return status;
        } else {
            control->setTitle(shown);
        }
    }
    if (!(options & kHIViewOptionNoResize))
        fitToKind(control);
    return place(control, root, window, layout, leftNeighbour, rightNeighbour);
}

OSStatus ResizeViewToSingleLine(HIViewRef control)
{
    const HIRect kept = control->frame();
    const double oneLine = heightAtWidth(control, kProbeWidth);
    const double wrapped = heightAtWidth(control, 1);
    if (wrapped > oneLine) {
        double width = kWidestSingleLine;
        double height = heightAtWidth(control, width);
        while (height <= oneLine && width > 1)
            height = heightAtWidth(control, --width);
        HIRect frame = control->frame();
        frame.width = width + 1;
        control->setFrame(frame);
        frame.height = control->optimalBounds().height;
        control->setFrame(frame);
        return noErr;
    }
    HIRect frame = kept;
    const bool emptyCheckBox = control->kind() == HIViewKind::checkBox && isEmpty(control->title());
    frame.width = emptyCheckBox ? kEmptyCheckBoxWidth : kNeverWrappingWidth;
    control->setFrame(frame);
    return noErr;
}

bool Preferences_numbersOnlyKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers)
{
    if (charCode == kUpArrow || charCode == kDownArrow)
        return true;
    if (charCode == kDeleteCharacter) {
        NSBeep();
        return false;
    }
    return GUI__MyNumberKeyFilter(control, keyCode, charCode, modifiers);
}

OSStatus translate_and_resize_HIViewRef(HIViewRef view)
{
    for (HIViewRef current = view; current; current = HIViewGetNextView(current)) {
        translatePopupItems(current);
        if (const OSStatus status = translateTextOrTitle(current); status != noErr)
            return status;
        std::ignore = translate_and_resize_HIViewRef(HIViewGetFirstSubview(current));
    }
    return noErr;
}
