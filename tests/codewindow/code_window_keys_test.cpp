// The keys of a coding code window from anywhere in the application: a hotkey typed while the
// timeline window is key codes through the application's key pass; Edit > Undo with the code
// window key takes the last coding step back. Clicks on a code button (and, in a legacy code
// window, hotkeys) while a question is up during a recording are made when it is gone, at the time
// they happened.
#include "model/services.h"
#include "app/event_sending.h"
#include "model/capture/recorder_state.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"
#include "ui/undo_dispatcher.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr UInt16 kKeyP = 35;
constexpr UInt16 kKeyQ = 12;

// The times of the live instances of the row "Pass".
std::vector<std::pair<double, double>> passesOf(KQTimelineWrapper* timeline)
{
    std::vector<std::pair<double, double>> found;
    if (KQTimelineRowWrapper* row = timeline->rowWithName(CFSTR("Pass"))) {
        row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
            if (!instance->instance()->is_deleted())
                found.emplace_back(instance->startTime(), instance->endTime());
        });
    }
    return found;
}

// A click at the global point as the window system reports it.
void clickAt(Point where)
{
    ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::press, where));
    ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::release, where));
}

class CodeWindowKeys : public WrappedTimeline {
protected:
    CodeWindowKeys()
    {
        NSApplication__::install();
        document_->makeWindowControllers();
        controller_ = document_->p_windowController();
        codeWindow_ = controller_->window();

        CWButton* pass = CWButton::init();
        pass->setP_primaryName(CFSTR("Pass"));
        pass->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(
            NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("p"), CFSTR("p"), false, kKeyP)));
        document_->insertObject_inP_codeButtonsAtIndex(pass, 0);
        pass->release();

        codeWindow_->orderFront();
        MoveWindow(window_, 20, 100, true);   // within the toolkit's offscreen screen of 800 x 600
        SizeWindow(window_, 400, 200, false);
        ShowWindow(window_);
        SelectWindow(window_);
        EXPECT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    }
    ~CodeWindowKeys() override
    {
        if (NSWindow::isLive(codeWindow_))
            codeWindow_->close();
        document_->removeWindowController(controller_);
        document_->release();
        NSApplication::sharedApplication()->setSendEventHook({});
        Zero_flag_for_Undo();
    }

    // A key typed at the paused play-head's coding time, a second after the last.
    void typeAt(double codingTime, UInt16 keyCode)
    {
        clock_.advance(1);
        timeline_->set_view_start(codingTime);
        ASSERT_TRUE(platform::injectKeyStroke(keyCode, 0));
    }
    std::vector<std::pair<double, double>> passes() const { return passesOf(wrapper_); }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    CodeWindowDocument_XB* document_ = new CodeWindowDocument_XB;
    CodeWindowController_XB* controller_ = nullptr;
    NSWindow* codeWindow_ = nullptr;
};

TEST_F(CodeWindowKeys, AHotkeyTypedInTheTimelineWindowCodesAndUndoInTheCodeWindowTakesItBack)
{
    typeAt(10, kKeyP);
    typeAt(14, kKeyQ);   // no button's hotkey
    typeAt(15, kKeyP);
    EXPECT_EQ(passes(), (std::vector<std::pair<double, double>>{{10, 15}}));

    codeWindow_->makeKeyAndOrderFront();
    Undo_last_Thing();
    EXPECT_TRUE(passes().empty());
}

TEST_F(CodeWindowKeys, KeysDoNotCodeWhereTypingIsTextOrOutsideCoding)
{
    NSWindow* notes = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(notes, BASE_CLASS_WINDOW, nullptr, FREE_TEXT_ENTRY_WINDOW);
    notes->makeKeyAndOrderFront();
    typeAt(10, kKeyP);
    EXPECT_FALSE(controller_->p_codeArea()->f_cellForButton(document_->objectInP_codeButtonsAtIndex(0))->p_isActivated());
    notes->close();

    SelectWindow(window_);
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeEdit_XB, false));
    typeAt(11, kKeyP);
    typeAt(12, kKeyP);
    EXPECT_TRUE(passes().empty());
}

// A recording under way, whose capture time started at uptime 1000 (the fake clock's start), with
// the code windows' keys and held presses registered.
struct Recording {
    Recording()
    {
        registerCodeWindowKeys();
        g_CAPTURING_HD = 1;
        modelServices().captureTime = [] { return platform::clock().uptimeSeconds() - 1000; };
    }
    ~Recording()
    {
        g_CAPTURING_HD = 0;
        modelServices().captureTime = nullptr;
        NSApplication::sharedApplication()->setModalPanelInputTaker({});
    }
};

TEST_F(CodeWindowKeys, ClicksOnACodeButtonWhileAQuestionIsUpDuringARecordingCodeAtTheirTimeWhenItIsGone)
{
    const Recording recording;
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCapture_XB, false));
    codeWindow_->setFrameOrigin(NSMakePoint(150, 120));   // below the timeline window
    CodeAreaControl_XB* area = controller_->p_codeArea();
    const CGRect button = document_->objectInP_codeButtonsAtIndex(0)->p_frame();
    const NSPoint middle = NSMakePoint(button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2);
    const NSPoint inWindow = area->convertPoint_toView(middle, nullptr);
    const NSRect content = codeWindow_->contentRectForFrameRect(codeWindow_->frame());
    const Point onPass{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - inWindow.y),
                       static_cast<SInt16>(content.origin.x + inWindow.x)};
    const Point offButtons{static_cast<SInt16>(onPass.v), static_cast<SInt16>(content.origin.x + content.size.width - 2)};

    QDialog question;
    question.setModal(true);
    question.setGeometry(600, 20, 120, 80);
    question.show();
    clock_.advance(10);
    clickAt(onPass);
    clock_.advance(2);
    clickAt(offButtons);
    clock_.advance(3);
    clickAt(onPass);
    clock_.advance(4);
    EXPECT_TRUE(passes().empty());
    question.hide();
    EXPECT_TRUE(testsupport::runUntil([&] { return !passes().empty(); }));
    EXPECT_EQ(passes(), (std::vector<std::pair<double, double>>{{10, 15}}));
}

// A legacy code window coding a recording, with one code button "Pass" (hotkey P) at the top left of
// its buttons, right of the timeline window.
class LegacyCodeWindowKeys : public WrappedTimeline {
protected:
    LegacyCodeWindowKeys()
    {
        NSWindow::fromWindowRef(window_)->orderFront();
        MoveWindow(window_, 20, 100, true);
        SizeWindow(window_, 400, 200, false);
        legacy_ = Create_New_Code_Input_Window(true);
        legacy_->c_coding_mode = kCodingModeCapture;
        const SInt32 pass = legacy_->Add_New_Code_Object();
        legacy_->button(pass)->setPrimaryName(CFSTR("Pass"));
        legacy_->button(pass)->c_object_type = kCodeButtonType;
        legacy_->button(pass)->c_rect = {0, 0, 20, 50};
        legacy_->Assign_Key_Strokes_to_Click_Object(pass, false, false, false, false, 'p', kKeyP);
        REAL_Time_for_CODING__Reset();
        legacyWindow()->setFrameOrigin(NSMakePoint(440, 40));
        legacyWindow()->orderFront();
    }
    ~LegacyCodeWindowKeys() override
    {
        if (NSWindow* window = legacyWindow())
            window->close();
    }

    NSWindow* legacyWindow() const { return NSWindow::fromWindowRef(legacy_->c_window); }
    // A point of the window's buttons area (y down from its top left), global.
    Point global(SInt16 h, SInt16 v) const
    {
        const NSRect content = legacyWindow()->contentRectForFrameRect(legacyWindow()->frame());
        const CGFloat top = platform::mainScreenHeight() - content.origin.y - content.size.height;
        return {static_cast<SInt16>(top + legacy_->c_ribbon_height + v), static_cast<SInt16>(content.origin.x + h)};
    }
    std::vector<std::pair<double, double>> passes() const { return passesOf(wrapper_); }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    Code_Input_class__* legacy_ = nullptr;
};

TEST_F(LegacyCodeWindowKeys, HotkeysAndClicksOnACodeButtonWhileAQuestionIsUpDuringARecordingCodeAtTheirTimeWhenItIsGone)
{
    const Recording recording;

    QDialog question;
    question.setModal(true);
    question.setGeometry(600, 20, 120, 80);
    question.show();
    // Typed into the question, which has the keyboard.
    const auto type = [&](Qt::Key key, const char* text) {
        for (const QEvent::Type step : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(step, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(question.windowHandle(), &event);
        }
    };
    clock_.advance(10);
    type(Qt::Key_P, "p");
    clock_.advance(2);
    clickAt(global(300, 200));   // no button there
    clock_.advance(3);
    clickAt(global(25, 10));
    clock_.advance(4);
    type(Qt::Key_Q, "q");   // no button's hotkey
    EXPECT_TRUE(passes().empty());
    question.hide();
    EXPECT_TRUE(testsupport::runUntil([&] { return !passes().empty(); }));
    EXPECT_EQ(passes(), (std::vector<std::pair<double, double>>{{10, 15}}));
}

}  // namespace
