#include "capture/recorder_timer_sheet.h"

#include "capture/capture_window_views.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "ui/cocoa_translation.h"
#include "ui/controls/default_button.h"
#include "ui/controls/time_picker.h"

namespace {

constexpr CGFloat kTimerSheetWidth = 300;
constexpr CGFloat kTimerSheetHeight = 160;
constexpr CGFloat kTimerLabelWidth = 90;
constexpr double kDefaultTimerDuration = 1800;
const CFStringRef kDelayKey = CFSTR("KQRecorderTimerDelay");
const CFStringRef kDurationKey = CFSTR("KQRecorderTimerDuration");
int kTimerPickerContext;

// The remembered whole seconds under the key; 0 when none.
UInt32 rememberedSeconds(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double seconds = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID()
        || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &seconds) || !(seconds > 0))
        return 0;
    return seconds >= 4294967295.0 ? 4294967295u : static_cast<UInt32>(seconds);
}

void rememberSeconds(CFStringRef key, UInt32 seconds)
{
    const double value = seconds;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

// A picker's value cut to whole seconds.
UInt32 pickerWholeSeconds(const Time_Picker_WX* picker)
{
    const double seconds = picker->timer_value();
    return seconds >= 4294967295.0 ? 4294967295u : seconds > 0 ? static_cast<UInt32>(seconds) : 0;
}

void addTimerLabel(NSView* content, CFStringRef text, CGFloat y)
{
    NSTextField* label = addCaptureLabel(content, NSMakeRect(20, y, kTimerLabelWidth, 20));
    label->setStringValue(KQTranslate(text, CFSTR("capture timer")));
    label->setAlignment(NSTextAlignmentRight);
}

} // namespace

KQRecorderTimerWindowController::KQRecorderTimerWindowController()
{
    initWithWindow(nullptr);
}

KQRecorderTimerWindowController::~KQRecorderTimerWindowController()
{
    if (addMenuCheck_)
        unbind(addMenuCheck_, NSValueBinding);
    if (startButton_)
        unbind(startButton_, NSEnabledBinding);
    if (delayTimer_) {
        removeObserver_forKeyPath_context(delayTimer_, this, CFSTR("timer_value"), &kTimerPickerContext);
        removeObserver_forKeyPath_context(durationTimer_, this, CFSTR("timer_value"), &kTimerPickerContext);
    }
}

const NSKeyValueKeys& KQRecorderTimerWindowController::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys()
                                           .property("addMenu", &KQRecorderTimerWindowController::addMenu,
                                                     &KQRecorderTimerWindowController::setAddMenu)
                                           .property("delay", &KQRecorderTimerWindowController::delay,
                                                     &KQRecorderTimerWindowController::setDelay)
                                           .property("duration", &KQRecorderTimerWindowController::duration,
                                                     &KQRecorderTimerWindowController::setDuration)
                                           .property("validInput", &KQRecorderTimerWindowController::validInput)
                                           .affectedBy("validInput", {"delay", "duration"});
    return keys;
}

void KQRecorderTimerWindowController::setAddMenu(bool addMenu)
{
    NSKeyValueChangeScope change(this, CFSTR("addMenu"));
    addMenu_ = addMenu;
}

void KQRecorderTimerWindowController::setDelay(double seconds)
{
    NSKeyValueChangeScope change(this, CFSTR("delay"));
    delay_ = seconds;
}

void KQRecorderTimerWindowController::setDuration(double seconds)
{
    NSKeyValueChangeScope change(this, CFSTR("duration"));
    duration_ = seconds;
}

void KQRecorderTimerWindowController::loadWindow()
{
    auto* sheet = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kTimerSheetWidth, kTimerSheetHeight),
                                                             NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    sheet->setTitle(KQTranslate(CFSTR("Recording timer"), CFSTR("capture timer")));
    auto* content = new NSView(NSMakeRect(0, 0, kTimerSheetWidth, kTimerSheetHeight));
    NSWindow_setContentView(sheet, content);
    content->release();
    const CGFloat pickerX = 20 + kTimerLabelWidth + 8;
    addTimerLabel(content, CFSTR("Delay:"), kTimerSheetHeight - 40);
    delayTimer_ = addCaptureView(content, new Time_Picker_WX(NSMakeRect(pickerX, kTimerSheetHeight - 40, 140, 20)));
    addTimerLabel(content, CFSTR("Duration:"), kTimerSheetHeight - 70);
    durationTimer_ = addCaptureView(content, new Time_Picker_WX(NSMakeRect(pickerX, kTimerSheetHeight - 70, 140, 20)));
    addMenuCheck_ = addCaptureButton(content, NSMakeRect(pickerX, kTimerSheetHeight - 100, 170, 22), CFSTR("Add to menu"), nullptr, nullptr);
    addMenuCheck_->setButtonType(NSButtonTypeSwitch);
    bind_toObject_withKeyPath_options(addMenuCheck_, NSValueBinding, this, CFSTR("addMenu"), nullptr);
    addCaptureButton(content, NSMakeRect(kTimerSheetWidth - 200, 12, 90, 28), CFSTR("Cancel"), CFSTR("cancelRecordingTimer:"), this)
        ->setKeyEquivalent(CFSTR("\x1b"));
    startButton_ = addCaptureButton(content, NSMakeRect(kTimerSheetWidth - 100, 12, 80, 28), CFSTR("Start"), CFSTR("addRecordingTimer:"), this);
    startButton_->setKeyEquivalent(CFSTR("\r"));
    bind_toObject_withKeyPath_options(startButton_, NSEnabledBinding, this, CFSTR("validInput"), nullptr);
    addObserver_forKeyPath_options_context(delayTimer_, this, CFSTR("timer_value"), NSKeyValueObservingOptionNew, &kTimerPickerContext);
    addObserver_forKeyPath_options_context(durationTimer_, this, CFSTR("timer_value"), NSKeyValueObservingOptionNew, &kTimerPickerContext);
    setWindow(sheet);
    sheet->release();   // the controller holds it
    Translate_XB(sheet);
}

void KQRecorderTimerWindowController::windowDidLoad()
{
    delayTimer_->initialTime(rememberedSeconds(kDelayKey));
    const UInt32 duration = rememberedSeconds(kDurationKey);
    durationTimer_->initialTime(duration == 0 ? kDefaultTimerDuration : duration);
}

void KQRecorderTimerWindowController::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object,
                                                                                     CFDictionaryRef, void* context)
{
    if (context != &kTimerPickerContext)
        return;
    if (object == delayTimer_)
        setDelay(delayTimer_->timer_value());
    else if (object == durationTimer_)
        setDuration(durationTimer_->timer_value());
}

void KQRecorderTimerWindowController::beginSheetForWindowController(NSWindowController* controller)
{
    NSWindow* parent = controller ? controller->window() : nullptr;
    if (!parent)
        return;
    parent_ = parent;
    delegate_ = dynamic_cast<KQRecorderTimerWindowControllerDelegate*>(controller);
    parent->beginSheet(window());
}

void KQRecorderTimerWindowController::endSheet(NSInteger returnCode)
{
    NSWindow* sheet = window();
    sheet->orderOut();
    if (NSWindow::isLive(parent_))
        parent_->endSheet(sheet);
    parent_ = nullptr;
    sheetDidEnd_returnCode(returnCode);
}

void KQRecorderTimerWindowController::cancelRecordingTimer(NSObject*)
{
    endSheet(kRecorderTimerCancelled);
}

void KQRecorderTimerWindowController::addRecordingTimer(NSObject*)
{
    endSheet(0);
}

void KQRecorderTimerWindowController::sheetDidEnd_returnCode(NSInteger returnCode)
{
    KQRecorderTimerWindowControllerDelegate* delegate = delegate_;
    if (returnCode == kRecorderTimerCancelled) {
        if (delegate)
            delegate->timerSheetDidClose_delay_duration_addMenu(this, 0, 0, false);
        return;
    }
    const UInt32 delay = pickerWholeSeconds(delayTimer_);
    const UInt32 duration = pickerWholeSeconds(durationTimer_);
    rememberSeconds(kDelayKey, delay);
    rememberSeconds(kDurationKey, duration);
    if (delegate)
        delegate->timerSheetDidClose_delay_duration_addMenu(this, delay, duration, addMenu_);
}

bool KQRecorderTimerWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("cancelRecordingTimer:"))) {
        cancelRecordingTimer(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("addRecordingTimer:"))) {
        addRecordingTimer(sender);
        return true;
    }
    return NSWindowController::tryToPerform_with(action, sender);
}
