// The capture timer sheet: a delay and a duration, each in a time picker, for a recording that
// starts after the delay and stops after the duration. The sheet remembers the last values (whole
// seconds, "KQRecorderTimerDelay" and "KQRecorderTimerDuration") and hands them, with whether to
// add the pair to the capture window's menu of timers, to its delegate as it closes; a cancelled
// sheet hands 0, 0 and false and remembers nothing. Start is enabled while either value is above
// 0 (validInput, which observers hear change with either). Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/views/window_controller.h"

class KQRecorderTimerWindowController;
class Time_Picker_WX;

class KQRecorderTimerWindowControllerDelegate {
public:
    virtual ~KQRecorderTimerWindowControllerDelegate() = default;
    // The delegate releases the sheet's controller.
    virtual void timerSheetDidClose_delay_duration_addMenu(KQRecorderTimerWindowController* sheet, UInt32 delay,
                                                           UInt32 duration, bool addMenu) = 0;
};

inline constexpr NSInteger kRecorderTimerCancelled = -1001;

class KQRecorderTimerWindowController final : public NSWindowController,
                                              public NSKeyValueCoding,
                                              private NSKeyValueObserver {
public:
    // The creator holds one reference.
    KQRecorderTimerWindowController();
    ~KQRecorderTimerWindowController() override;
    CFTypeID typeID() const override { return 0x4B515254; }   // 'KQRT'
    const NSKeyValueKeys& keyValueKeys() const override;

    void loadWindow() override;
    // The pickers show the remembered delay and duration (1800 s when none is remembered).
    void windowDidLoad() override;
    // Shows the sheet on the controller's window; the controller becomes the delegate (when it is
    // one). Nothing when the controller has no window.
    void beginSheetForWindowController(NSWindowController* controller);
    void cancelRecordingTimer(NSObject* sender);
    void addRecordingTimer(NSObject* sender);
    void sheetDidEnd_returnCode(NSInteger returnCode);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    bool addMenu() const { return addMenu_; }
    void setAddMenu(bool addMenu);
    double delay() const { return delay_; }
    void setDelay(double seconds);
    double duration() const { return duration_; }
    void setDuration(double seconds);
    bool validInput() const { return delay_ > 0 || duration_ > 0; }

    Time_Picker_WX* delayTimer() const { return delayTimer_; }
    Time_Picker_WX* durationTimer() const { return durationTimer_; }
    NSButton* startButton() const { return startButton_; }
    NSButton* addMenuCheck() const { return addMenuCheck_; }

private:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    void endSheet(NSInteger returnCode);

    Time_Picker_WX* delayTimer_ = nullptr;      // held by the window
    Time_Picker_WX* durationTimer_ = nullptr;   // held by the window
    NSButton* startButton_ = nullptr;
    NSButton* addMenuCheck_ = nullptr;
    bool addMenu_ = false;
    double delay_ = 0;
    double duration_ = 1800;
    NSWindow* parent_ = nullptr;
    KQRecorderTimerWindowControllerDelegate* delegate_ = nullptr;   // not retained
};
