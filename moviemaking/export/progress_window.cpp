#include "progress_window.h"

#include "core/text/translation.h"

namespace {

// The action message above the explanation, the bar under them ending left of the Cancel button.
constexpr NSRect kContentRect{{0, 0}, {440, 110}};
constexpr NSRect kActionFrame{{20, 76}, {400, 17}};
constexpr NSRect kExplanationFrame{{20, 52}, {400, 17}};
constexpr NSRect kBarFrame{{20, 20}, {305, 20}};
constexpr NSRect kCancelFrame{{335, 14}, {85, 32}};

template <typename View>
View* addView(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();   // the content view holds it
    return view;
}

NSTextField* addLabel(NSView* content, NSRect frame)
{
    NSTextField* label = addView(content, new NSTextField(frame));
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setEditable(false);
    return label;
}

CFRef<CFStringRef> copied(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

}  // namespace

NSWindowController_Progress_WX::NSWindowController_Progress_WX()
    : cancel_tooltip_(copied(KQTranslate(CFSTR("Cancel export"), CFSTR("Button on progress bar"))))
{
}

NSWindowController_Progress_WX* NSWindowController_Progress_WX::progress_window()
{
    auto* controller = new NSWindowController_Progress_WX;
    controller->initWithWindow(nullptr);
    return controller;
}

void NSWindowController_Progress_WX::loadWindow()
{
    auto* window = new KQWindow(kContentRect, NSWindowStyleMaskTitled);
    window->setTitle(KQTranslate(CFSTR("Export"), CFSTR("Progress window title")));
    auto* content = new NSView(NSMakeRect(0, 0, kContentRect.size.width, kContentRect.size.height));
    NSWindow_setContentView(window, content);
    content->release();
    actionField_ = addLabel(content, kActionFrame);
    explanationField_ = addLabel(content, kExplanationFrame);
    bar_ = addView(content, new NSProgressIndicator(kBarFrame));
    cancel_button_ = addView(content, new NSButton(kCancelFrame));
    cancel_button_->setTitle(KQTranslate(CFSTR("Cancel"), CFSTR("Button on progress bar")));
    setWindow(window);
    window->release();   // the controller holds it
}

void NSWindowController_Progress_WX::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    cancel_button_->setTarget(this);
    cancel_button_->setAction(CFSTR("cancel_progress:"));
    showValues();
    window()->makeKeyWindow();
}

void NSWindowController_Progress_WX::showValues()
{
    if (!isWindowLoaded())
        return;
    bar_->setMinValue(minValue_);
    bar_->setMaxValue(maxValue_);
    bar_->setDoubleValue(doubleValue_);
    bar_->setIndeterminate(indeterminate_);
    actionField_->setStringValue(action_message_ ? action_message_.get() : CFSTR(""));
    explanationField_->setStringValue(explanation_message_ ? explanation_message_.get() : CFSTR(""));
    cancel_button_->setToolTip(cancel_tooltip_.get());
    cancel_button_->setHidden(!show_cancel_button_);
}

void NSWindowController_Progress_WX::setDoubleValue(double value)
{
    doubleValue_ = value;
    showValues();
}

void NSWindowController_Progress_WX::setMinValue(double value)
{
    minValue_ = value;
    showValues();
}

void NSWindowController_Progress_WX::setMaxValue(double value)
{
    maxValue_ = value;
    showValues();
}

void NSWindowController_Progress_WX::setIndeterminate(bool indeterminate)
{
    indeterminate_ = indeterminate;
    showValues();
}

void NSWindowController_Progress_WX::setAction_message(CFStringRef message)
{
    action_message_ = copied(message);
    showValues();
}

void NSWindowController_Progress_WX::setExplanation_message(CFStringRef message)
{
    explanation_message_ = copied(message);
    showValues();
}

void NSWindowController_Progress_WX::setCancel_tooltip(CFStringRef tooltip)
{
    cancel_tooltip_ = copied(tooltip);
    showValues();
}

void NSWindowController_Progress_WX::setShow_cancel_button(bool show)
{
    show_cancel_button_ = show;
    showValues();
}

void NSWindowController_Progress_WX::cancel_progress(NSObject*)
{
    cancel_progress_ = true;
    if (delegate_)
        delegate_->tryToPerform_with(CFSTR("cancel_button"), this);
}

NSRect NSWindowController_Progress_WX::cancel_button_frame() const
{
    return cancel_button_ ? cancel_button_->frame() : NSRect{};
}

bool NSWindowController_Progress_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, CFSTR("cancel_progress:")))
        return KQWindowController::tryToPerform_with(action, sender);
    cancel_progress(sender);
    return true;
}
