#include "codewindow/code_window_controller.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_button_info_mode.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/segmented_control.h"
#include "codewindow/coding_engine.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "support/recording_connection.h"
#include "support/scoped_preference.h"
#include "objects/info_panel_window.h"
#include "objects/older_timeline.h"
#include "objects/self_disposing_notice.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A code window document shown through its controller, beside a front timeline.
class CodeWindowControllerTest : public WrappedTimeline {
protected:
    CodeWindowControllerTest() { show(new CodeWindowDocument_XB); }

    // Shows the document (taking the creator's reference), in place of the one shown before.
    void show(CodeWindowDocument_XB* document)
    {
        if (document_)
            close();
        document_ = document;
        document_->makeWindowControllers();
        controller_ = document_->p_windowController();
        controller_->retain();
        codeWindow_ = controller_->window();
    }

    void close()
    {
        if (NSWindow::isLive(codeWindow_))
            codeWindow_->close();
        document_->removeWindowController(controller_);
        controller_->release();
        document_->release();
    }

    // A document read from a read-only code window file.
    static CodeWindowDocument_XB* readOnlyDocument()
    {
        CWDocument* data = CWDocument::init();
        data->setIsReadOnly(true);
        CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(data->saveToData());
        data->release();
        auto* document = new CodeWindowDocument_XB;
        EXPECT_TRUE(document->readFromData_ofType_error(bytes.get(), CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, nullptr));
        return document;
    }
    ~CodeWindowControllerTest() override
    {
        g_CAPTURING_HD = 0;
        close();
    }

    CWButton* addButton(CFStringRef name, CWButtonType type = CWButtonType_Code)
    {
        CWButton* button = CWButton::init();
        button->setP_primaryName(name);
        button->setP_codeButtonType(type);
        document_->insertObject_inP_codeButtonsAtIndex(button, document_->countOfP_codeButtons());
        button->release();
        return button;
    }

    CodeCodingTarget_XB* codeTarget() const
    {
        return dynamic_cast<CodeCodingTarget_XB*>(controller_->p_codeArea()->p_codingTarget());
    }

    static const NSEvent* key(UInt16 code, NSEventModifierFlags flags = 0, NSEventType type = NSEventTypeKeyDown)
    {
        return NSEvent::keyEventWithType(type, flags, CFSTR(""), CFSTR(""), false, code);
    }

    CodeWindowDocument_XB* document_ = nullptr;   // held
    CodeWindowController_XB* controller_ = nullptr;
    NSWindow* codeWindow_ = nullptr;
};

TEST_F(CodeWindowControllerTest, ShowsTheDocumentInARegisteredWindowWithTheAreaBound)
{
    ASSERT_NE(codeWindow_, nullptr);
    EXPECT_EQ(windowType_F(codeWindow_), CODE_WINDOW_2);
    EXPECT_EQ(KQCodeWindow2ControllerForWindow(codeWindow_), controller_);
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeEdit_XB);
    EXPECT_TRUE(controller_->shouldCloseDocument());
    ASSERT_EQ(document_->windowControllers().size(), 1u);

    CWButton* button = addButton(CFSTR("Goal"));
    CFRef<CFArrayRef> shown = controller_->p_codeArea()->p_codeButtons();
    ASSERT_EQ(CFArrayGetCount(shown.get()), 1);
    EXPECT_EQ(CFArrayGetValueAtIndex(shown.get(), 0), button);
    EXPECT_NE(controller_->p_codeArea()->prv_cellForObject(button), nullptr);

    codeWindow_->close();
    EXPECT_EQ(windowType_F(codeWindow_), 0);
}

TEST_F(CodeWindowControllerTest, DocumentSettingsReachTheWindowAndTheTarget)
{
    document_->setP_defaultLeadTime(2.5);
    document_->setMergeInstancesDuringCoding(true);
    EXPECT_DOUBLE_EQ(controller_->f_defaultLeadTimeForCoding(), 2.5);
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    ASSERT_NE(codeTarget(), nullptr);
    EXPECT_TRUE(codeTarget()->mergeOverlappingInstances());
    document_->setMergeInstancesDuringCoding(false);
    EXPECT_FALSE(codeTarget()->mergeOverlappingInstances());
}

TEST_F(CodeWindowControllerTest, ModesMakeAndDropTheirCodingTargets)
{
    struct Case {
        const char* what;
        CodeWindowMode_XB mode;
        SInt32 capturing;
        bool switched;
        CodeWindowMode_XB after;
        bool codeTarget;
        bool captureTime;
        bool coding;   // label and report mode code through targets that make no instances
    };
    const Case cases[] = {
        {"code", CodeWindowModeCode_XB, 0, true, CodeWindowModeCode_XB, true, false, true},
        {"code again", CodeWindowModeCode_XB, 0, true, CodeWindowModeCode_XB, true, false, true},
        {"capture without a recording", CodeWindowModeCapture_XB, 0, false, CodeWindowModeCode_XB, true, false, true},
        {"edit", CodeWindowModeEdit_XB, 0, true, CodeWindowModeEdit_XB, false, false, false},
        {"capture while recording", CodeWindowModeCapture_XB, 1, true, CodeWindowModeCapture_XB, true, true, true},
        {"code while recording, coding not allowed", CodeWindowModeCode_XB, 1, false, CodeWindowModeCapture_XB, true, true, true},
        {"label", CodeWindowModeLabel_XB, 0, true, CodeWindowModeLabel_XB, false, false, true},
        {"report", CodeWindowModeReport_XB, 0, true, CodeWindowModeReport_XB, false, false, true},
        {"no such mode", 7, 0, false, CodeWindowModeReport_XB, false, false, true},
        {"edit again", CodeWindowModeEdit_XB, 0, true, CodeWindowModeEdit_XB, false, false, false},
    };
    addButton(CFSTR("Goal"));
    const ScopedPreference allowCoding(CFSTR("Capture"), CFSTR("allow_coding"), false);
    const ScopedPreference closeCode(CFSTR("Capture"), CFSTR("Close_code_for_pause_or_resume"), false);
    for (const Case& c : cases) {
        g_CAPTURING_HD = c.capturing;
        EXPECT_EQ(controller_->switchToMode_affectFrontTimeline(c.mode, false), c.switched) << c.what;
        EXPECT_EQ(controller_->p_mode(), c.after) << c.what;
        EXPECT_EQ(codeTarget() != nullptr, c.codeTarget) << c.what;
        EXPECT_EQ(controller_->p_codeArea()->p_isCoding(), c.coding) << c.what;
        if (codeTarget())
            EXPECT_EQ(codeTarget()->p_useCaptureTimeInsteadOfTimelineTime(), c.captureTime) << c.what;
    }
}

TEST_F(CodeWindowControllerTest, TheStatusBarDescribesTheButtonUnderThePointer)
{
    CWButton* code = addButton(CFSTR("Shot"));
    code->setP_identifier(CFSTR("  "));
    CWButton* label = addButton(CFSTR("Left"), CWButtonType_Label);
    label->setP_secondaryName(CFSTR("Side"));
    label->setP_identifier(CFSTR(" L1\n"));
    CWButton* ungrouped = addButton(CFSTR("Fast"), CWButtonType_Label);
    ungrouped->setP_secondaryName(CFSTR(" "));
    ungrouped->setP_identifier(CFSTR(""));
    CodeAreaControl_XB* area = controller_->p_codeArea();
    const std::pair<CWButton*, const char*> cases[] = {
        {code, "Shot"}, {label, "Side \u25B8 Left (L1)"}, {ungrouped, "Fast"}, {nullptr, ""},
    };
    for (const auto& [button, line] : cases) {
        {
            NSKeyValueChangeScope hovered(area, CFSTR("p_buttonHoveredOver"));
            area->setTempVar(TEMP_VAR_HOVERED_BUTTON_XB, button);
        }
        EXPECT_EQ(CFStringToUTF8(controller_->p_statusBar()->stringValue()), line) << line;
    }
}

TEST_F(CodeWindowControllerTest, RecordingsStartAndEndCaptureMode)
{
    const auto post = [](const char* name) {
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
        NSNotificationCenter::defaultCenter()->postNotificationName(text.get(), nullptr);
    };
    struct Case {
        const char* what;
        CodeWindowMode_XB before;
        SInt32 capturing;
        const char* notification;
        CodeWindowMode_XB after;
    };
    const Case cases[] = {
        {"start", CodeWindowModeEdit_XB, 1, "RECORDER_didStart_notification", CodeWindowModeCapture_XB},
        {"stop", CodeWindowModeCapture_XB, 0, "RECORDER_didStop_notification", CodeWindowModeEdit_XB},
        {"stop in code mode", CodeWindowModeCode_XB, 0, "RECORDER_didStop_notification", CodeWindowModeCode_XB},
        {"start without a recording", CodeWindowModeEdit_XB, 0, "RECORDER_didStart_notification", CodeWindowModeEdit_XB},
    };
    for (const Case& c : cases) {
        g_CAPTURING_HD = c.before == CodeWindowModeCapture_XB;
        controller_->switchToMode_affectFrontTimeline(c.before, false);
        ASSERT_EQ(controller_->p_mode(), c.before) << c.what;
        g_CAPTURING_HD = c.capturing;
        post(c.notification);
        EXPECT_EQ(controller_->p_mode(), c.after) << c.what;
    }
}

// A recording codes into its own timeline from its start, while that still waits hidden behind the
// front timeline; a grabber recording puts the window into capture mode and back to edit mode.
TEST_F(CodeWindowControllerTest, CaptureModeCodesIntoTheRecordingsTimelineBehindTheFrontOne)
{
    NSWindow* host = nullptr;
    const WindowRef recording = Create_new_TIMELINE_Window(0, host);
    Time_Line__* recorded = Class_TiLi(recording);
    ASSERT_NE(recorded, nullptr);
    HideWindow(recording);
    NSWindow::fromWindowRef(window_)->orderFront();
    CAPTURE_HD__Set_Capture_Target_Window(recording);
    CAPTURE__Set_Grabber_Timeline_Window(recording);
    const ScopedPreference allowCoding(CFSTR("Capture"), CFSTR("allow_coding"), true);
    struct Case {
        const char* what;
        SInt32 hd;
        SInt32 grabber;
        CodeWindowMode_XB asked;   // or a notification
        const char* notification;
        CodeWindowMode_XB after;
        Time_Line__* coded;
    };
    const Case cases[] = {
        {"HD recording, capture mode", 1, 0, CodeWindowModeCapture_XB, nullptr, CodeWindowModeCapture_XB, recorded},
        {"HD recording, code mode", 1, 0, CodeWindowModeCode_XB, nullptr, CodeWindowModeCode_XB, timeline_},
        {"edit", 0, 0, CodeWindowModeEdit_XB, nullptr, CodeWindowModeEdit_XB, timeline_},
        {"grabber recording starts", 0, 1, 0, "GRABBER_didStart_notification", CodeWindowModeCapture_XB, recorded},
        {"grabber recording ends", 0, 0, 0, "GRABBER_didStop_notification", CodeWindowModeEdit_XB, timeline_},
    };
    for (const Case& c : cases) {
        g_CAPTURING_HD = c.hd;
        g_CAPTURING = c.grabber;
        if (c.notification) {
            const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.notification));
            NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), nullptr);
        } else {
            controller_->switchToMode_affectFrontTimeline(c.asked, false);
        }
        EXPECT_EQ(controller_->p_mode(), c.after) << c.what;
        Timeline_XB* coded = controller_->f_timelineBeingCoded();
        ASSERT_NE(coded, nullptr) << c.what;
        EXPECT_EQ(coded->p_underlyingTimeline(), c.coded) << c.what;
    }
    g_CAPTURING_HD = 0;
    g_CAPTURING = 0;
    CAPTURE_HD__Set_Capture_Target_Window(nullptr);
    CAPTURE__Set_Grabber_Timeline_Window(nullptr);
    delete recorded;
}

TEST_F(CodeWindowControllerTest, AReadOnlyDocumentOpensInReportModeAndRefusesEditMode)
{
    show(readOnlyDocument());
    ASSERT_TRUE(document_->p_isReadOnly());
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeReport_XB);
    EXPECT_FALSE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeEdit_XB, false));
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeReport_XB);
    EXPECT_TRUE(controller_->handleKeyDownEvent(key(125, NSEventModifierFlagOption)));
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeCode_XB) << "cycling passes over edit mode";
}

TEST_F(CodeWindowControllerTest, CodeModeMakesTheRowsOfTheCodeButtonsInTheFrontTimeline)
{
    addButton(CFSTR("Corner"))->setP_populateTimeline(true);
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    Timeline_XB* timeline = controller_->f_timelineBeingCoded();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->p_underlyingTimeline(), timeline_);
    EXPECT_NE(timeline->f_rowWithName(CFSTR("Corner")), nullptr);
}

TEST_F(CodeWindowControllerTest, KeysCycleModesAndEnterOrClearWhileCoding)
{
    struct Case {
        const char* what;
        const NSEvent* event;
        bool used;
        CodeWindowMode_XB after;
    };
    const Case cases[] = {
        {"escape in edit mode", key(53), false, CodeWindowModeEdit_XB},
        {"tab in edit mode", key(48), false, CodeWindowModeEdit_XB},
        {"option down from edit wraps past capture to code", key(125, NSEventModifierFlagOption), true,
         CodeWindowModeCode_XB},
        {"escape while coding", key(53), true, CodeWindowModeCode_XB},
        {"tab while coding", key(48), true, CodeWindowModeCode_XB},
        {"a letter", key(0), false, CodeWindowModeCode_XB},
        {"a key-up", key(48, 0, NSEventTypeKeyUp), false, CodeWindowModeCode_XB},
        {"option up from code wraps to edit", key(126, NSEventModifierFlagOption), true, CodeWindowModeEdit_XB},
        {"option up from edit", key(126, NSEventModifierFlagOption), true, CodeWindowModeReport_XB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller_->handleKeyDownEvent(c.event), c.used) << c.what;
        EXPECT_EQ(controller_->p_mode(), c.after) << c.what;
    }
}

TEST_F(CodeWindowControllerTest, CodingModeIsAnsweredInTheLegacyNumbering)
{
    EXPECT_EQ(CODING_MODE__Get_Coding_mode_of_front_Code_Window(), 0) << "hidden window";
    codeWindow_->orderFront();
    const std::pair<CodeWindowMode_XB, SInt32> cases[] = {
        {CodeWindowModeCode_XB, 1}, {CodeWindowModeLabel_XB, 2}, {CodeWindowModeEdit_XB, 3},
        {CodeWindowModeCapture_XB, 4}, {CodeWindowModeReport_XB, 5},
    };
    for (const auto& [mode, legacy] : cases) {
        g_CAPTURING_HD = mode == CodeWindowModeCapture_XB;
        controller_->switchToMode_affectFrontTimeline(mode, false);
        ASSERT_EQ(controller_->p_mode(), mode);
        EXPECT_EQ(CW2__coding_mode_for_window(codeWindow_), legacy) << mode;
        EXPECT_EQ(CODING_MODE__Get_Coding_mode_of_front_Code_Window(), legacy) << mode;
    }
    EXPECT_EQ(CW2__coding_mode_for_window(nullptr), 0);
    EXPECT_EQ(CW2__coding_mode_for_window(NSWindow::fromWindowRef(window_)), 0);
}

}  // namespace

namespace {

TEST_F(CodeWindowControllerTest, TheActionSegmentsFollowTheCodingState)
{
    CWButton* button = addButton(CFSTR("Goal"));
    auto* control = static_cast<KQSegmentedControl*>(controller_->p_actionsItem()->view());
    const auto enabled = [&] {
        std::vector<bool> states;
        for (NSUInteger i = 0; i < 3; ++i)
            states.push_back(control->isSegmentEnabled(i));
        return states;
    };
    // Segments in order: de-activate all, clear, reset.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false})) << "edit mode";
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false})) << "nothing active";

    controller_->f_setActivated_forButton_sendCommsMessage(true, button, false);
    controller_->prv_validateToolbarItems();
    EXPECT_TRUE(enabled()[0] && enabled()[1]);

    control->toggleSegment(0);
    EXPECT_EQ(controller_->p_codeArea()->p_codingTarget()->f_hasActivatedButtons(), false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true})) << "the entered code can be undone";

    controller_->f_setActivated_forButton_sendCommsMessage(true, button, false);
    control->toggleSegment(1);
    EXPECT_FALSE(controller_->p_codeArea()->p_codingTarget()->f_hasActivatedButtons()) << "cleared";
}

}  // namespace

// A code that ends where it started makes no instance: the first one of a coding session says why
// over the movie being coded, naming the paused movie; later ones in the session say nothing more,
// and the status bar keeps describing buttons.
TEST_F(CodeWindowControllerTest, ACodeWithoutInstanceSaysWhyOnceOverTheCodedMovie)
{
    using Notice = INSTANCE_FLAGGING__Display_and_self_dispose_class__;
    CWButton* pass = addButton(CFSTR("Pass"));
    const auto codeInPlace = [&] {
        controller_->p_codeArea()->f_setActivated_forButton(true, pass);
        controller_->p_codeArea()->f_setActivated_forButton(false, pass);
    };
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    const std::string statusBefore = CFStringToUTF8(controller_->p_statusBar()->stringValue());
    codeInPlace();
    Notice* told = Notice::lastNotice();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(CFStringToUTF8(told->text()), "Pass: no instance, the movie is paused");
    EXPECT_EQ(CFStringToUTF8(controller_->p_statusBar()->stringValue()), statusBefore);

    codeInPlace();
    EXPECT_EQ(Notice::lastNotice(), told);

    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeEdit_XB, false));
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    codeInPlace();
    ASSERT_NE(Notice::lastNotice(), told);
    EXPECT_EQ(CFStringToUTF8(Notice::lastNotice()->text()), "Pass: no instance, the movie is paused");
}

// Presses made in this window go to the other copies with the button's name and frame; presses and
// Tabs that came from another copy are not sent back.
TEST_F(CodeWindowControllerTest, OwnPressesAndTabsGoToOtherCopiesAndRemoteOnesDoNotEcho)
{
    const ScopedPreference communicationOn(CFSTR("Communication"), CFSTR("kill_all"), false);
    testsupport::RecordingConnection connection;
    CWButton* goal = addButton(CFSTR("Goal<1>"));
    goal->setP_frame(CGRectMake(20, 10, 50, 30));
    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    const auto message = [](const char* state) {
        return std::string("remote_button &lt;CD_MSG&gt;&lt;CD_Name&gt;Goal&amp;lt;1&amp;gt;&lt;/CD_Name&gt;&lt;CD_state&gt;") + state +
               "&lt;/CD_state&gt;&lt;CD_top&gt;10&lt;/CD_top&gt;&lt;CD_left&gt;20&lt;/CD_left&gt;&lt;CD_bot&gt;40&lt;/CD_bot&gt;"
               "&lt;CD_right&gt;70&lt;/CD_right&gt;&lt;/CD_MSG&gt;";
    };
    const std::string tab = "remote_button &lt;CD_MSG&gt;&lt;CD_TAB&gt;1&lt;/CD_TAB&gt;&lt;/CD_MSG&gt;";

    controller_->f_setActivated_forButton_sendCommsMessage(true, goal, true);
    controller_->f_enterAllActiveCodeButtons(true);
    EXPECT_EQ(connection.sent, (std::vector<std::string>{message("1"), message("0"), tab}));

    connection.sent.clear();
    controller_->f_setActivated_forButton_sendCommsMessage(true, goal, false);
    controller_->f_enterAllActiveCodeButtons(false);
    EXPECT_FALSE(controller_->p_codeArea()->p_codingTarget()->f_hasActivatedButtons());
    EXPECT_TRUE(connection.sent.empty());
}

namespace {

// The Full Screen toolbar item puts the button area alone on a full-screen window of type 173 that
// gives the controller; Control-Escape while coding clears, Escape leaves and puts it back.
TEST_F(CodeWindowControllerTest, FullScreenShowsTheButtonAreaAloneUntilEscape)
{
    codeWindow_->orderFront();
    NSToolbarItem* item = codeWindow_->toolbar()->itemWithIdentifier(CFSTR("CodeWindowController_XB.toolbar.fullScreen"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(controller_->tryToPerform_with(item->action(), item));
    NSWindow* full = controller_->fullScreenWindow();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(windowType_F(full), FULL_SCREEN_CODE_WINDOW);
    EXPECT_EQ(KQCodeWindow2ControllerForWindow(full), controller_);
    EXPECT_EQ(controller_->p_codeArea()->window(), full);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(codeWindow_->isVisible());
    EXPECT_NE(controller_->p_flashWindow(), nullptr) << "the hint to press Escape";
    // The button inspector floats above the full-screen window, and back at its own level after.
    KQInspectorWindow* inspector = KQInspectorWindow::sharedInspectorWindow();
    inspector->setMode(controller_->p_codeArea()->inspectorMode());
    EXPECT_EQ(inspector->level(), full->level() + 1);
    controller_->becomeFullScreen();
    EXPECT_EQ(controller_->fullScreenWindow(), full) << "already full screen";

    ASSERT_TRUE(controller_->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    EXPECT_TRUE(controller_->handleKeyDownEvent(key(53, NSEventModifierFlagControl)));
    EXPECT_TRUE(controller_->isFullScreen()) << "Control-Escape while coding clears the active buttons";
    EXPECT_TRUE(controller_->handleKeyDownEvent(key(53)));
    EXPECT_FALSE(controller_->isFullScreen());
    EXPECT_EQ(controller_->p_flashWindow(), nullptr);
    EXPECT_EQ(controller_->p_codeArea()->window(), codeWindow_);
    EXPECT_TRUE(codeWindow_->isVisible());
    EXPECT_EQ(inspector->level(), KQInspectorWindow::defaultWindowLevel());
    inspector->setMode(nullptr);

    // Closing the window in full screen leaves it too.
    controller_->becomeFullScreen();
    ASSERT_TRUE(controller_->isFullScreen());
    codeWindow_->close();
    EXPECT_FALSE(controller_->isFullScreen());
}

}  // namespace
