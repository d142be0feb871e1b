// Hundreds of presses, by hotkey and by click, on two coding code windows beside a timeline, mixed
// with saves, mode switches, focus changes and window moves, with the play-head running on or
// standing still: every press must do what a press does, and every code ended later than it
// started must leave its instance on the timeline.
#include "app/event_sending.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_keys.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Key {
    UInt16 code;
    const char* character;
};
constexpr Key kKeys[] = {{35, "p"}, {1, "s"}};   // P and S

class CodingStress : public WrappedTimeline {
protected:
    struct Shown {
        CodeWindowDocument_XB* document = nullptr;   // held
        CodeWindowController_XB* controller = nullptr;
        NSWindow* window = nullptr;
        std::vector<CWButton*> buttons;
        std::string file;
        bool moved = false;
    };

    CodingStress()
    {
        NSApplication__::install();
        CodeWindowDocument_XB::registerDocumentTypes();
        folder_ = fs::path(getenv("HOME")) / ("coding-stress-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        MoveWindow(window_, 20, 420, true);   // below the code windows on the offscreen screen of 800 x 600
        SizeWindow(window_, 400, 150, false);
        ShowWindow(window_);
        first_ = open("First", 0);
        second_ = open("Second", 1);
    }
    ~CodingStress() override
    {
        for (Shown* shown : {&first_, &second_}) {
            if (NSWindow::isLive(shown->window))
                shown->window->close();
            shown->document->removeWindowController(shown->controller);
            shown->document->release();
        }
        NSApplication::sharedApplication()->setSendEventHook({});
        Zero_flag_for_Undo();
        fs::remove_all(folder_);
    }

    // A code window with two Code buttons named after it, with hotkeys P and S in the first
    // window only (hotkeys go to the front code window), coding.
    Shown open(const char* name, int index)
    {
        Shown shown;
        shown.document = new CodeWindowDocument_XB;
        shown.document->makeWindowControllers();
        shown.controller = shown.document->p_windowController();
        shown.window = shown.controller->window();
        shown.window->setFrame_display(NSMakeRect(10 + 395 * index, 250, 380, 300), false);
        for (int i = 0; i < 2; ++i) {
            CWButton* button = CWButton::init();
            const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(name) + " " + kKeys[i].character));
            button->setP_primaryName(title.get());
            button->setP_frame(CGRectMake(20 + 110 * i, 20, 100, 40));
            const auto character = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kKeys[i].character));
            if (index == 0)
                button->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(NSEvent::keyEventWithType(
                    NSEventTypeKeyDown, 0, character.get(), character.get(), false, kKeys[i].code)));
            shown.document->insertObject_inP_codeButtonsAtIndex(button, shown.document->countOfP_codeButtons());
            button->release();
            shown.buttons.push_back(button);
        }
        shown.file = (folder_ / (std::string(name) + ".CWcode2WQ")).string();
        shown.window->makeKeyAndOrderFront();
        EXPECT_TRUE(shown.controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
        return shown;
    }

    static bool isLit(const Shown& shown, const CWButton* button)
    {
        const CodeButtonCell_XB* cell = shown.controller->p_codeArea()->f_cellForButton(button);
        return cell && cell->p_isActivated();
    }

    int instances(CFStringRef rowName) const
    {
        int count = 0;
        if (KQTimelineRowWrapper* row = wrapper_->rowWithName(rowName)) {
            row->eachInstance([&count](KQTimelineInstanceWrapper* instance, bool&) {
                count += instance->instance()->is_deleted() ? 0 : 1;
            });
        }
        return count;
    }

    Point globalCentre(const Shown& shown, const CWButton* button) const
    {
        CodeAreaControl_XB* area = shown.controller->p_codeArea();
        const CGRect f = button->p_frame();
        const NSPoint base =
            area->convertPoint_toView(NSMakePoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2), nullptr);
        const NSRect content = shown.window->contentRectForFrameRect(shown.window->frame());
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + base.y)),
                     static_cast<SInt16>(content.origin.x + base.x)};
    }

    // The play-head runs on a second between actions unless the movie stands still.
    void nextMoment()
    {
        clock_.advance(1);
        if (running_)
            timeline_->set_view_start(timeline_->view_start() + (1));
    }

    // One press of the button, by hotkey (first window) or click, and what it must do.
    void press(Shown& shown, std::size_t index, bool byKey, int round)
    {
        CWButton* button = shown.buttons[index];
        const bool wasLit = isLit(shown, button);
        const int before = instances(button->p_primaryName());
        const double startedAt = started_[button];
        nextMoment();
        if (byKey) {
            shown.window->orderFront();
            ASSERT_TRUE(platform::injectKeyStroke(kKeys[index].code, 0)) << "round " << round;
        } else {
            shown.window->orderFront();
            ASSERT_TRUE(platform::injectMouseClick(globalCentre(shown, button), 0)) << "round " << round;
        }
        const std::string what = "round " + std::to_string(round) + ", " + CFStringToUTF8(button->p_primaryName()) +
                                 (byKey ? " by hotkey" : " by click");
        ASSERT_NE(isLit(shown, button), wasLit) << what << ": the press changed nothing";
        if (!wasLit) {
            started_[button] = timeline_->view_start();
            return;
        }
        const int expected = before + (timeline_->view_start() > startedAt ? 1 : 0);
        ASSERT_EQ(instances(button->p_primaryName()), expected) << what << ": the ended code left no instance";
    }

    void save(Shown& shown)
    {
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown.file));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
        shown.window->makeKeyAndOrderFront();
        ASSERT_TRUE(shown.document->saveToURL_ofType_forSaveOperation(url.get(), CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB,
                                                                      shown.document->fileURL() ? NSSaveOperation
                                                                                                : NSSaveAsOperation));
    }

    // Leaving code mode ends every active code at the play-head; coming back starts afresh.
    void switchModes(Shown& shown, CodeWindowMode_XB through)
    {
        for (CWButton* button : shown.buttons)
            if (isLit(shown, button))
                started_.erase(button);
        ASSERT_TRUE(shown.controller->switchToMode_affectFrontTimeline(through, false));
        ASSERT_TRUE(shown.controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
        for (CWButton* button : shown.buttons)
            ASSERT_FALSE(isLit(shown, button));
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_{5000};
    fs::path folder_;
    Shown first_;
    Shown second_;
    bool running_ = true;
    std::map<const CWButton*, double> started_;
};

TEST_F(CodingStress, EveryPressCodesAcrossSavesModesFocusAndMoves)
{
    std::mt19937 random(27);
    for (int round = 0; round < 600; ++round) {
        const unsigned action = random() % 20;
        Shown& shown = random() % 2 ? first_ : second_;
        if (action < 12) {
            const bool byKey = &shown == &first_ && random() % 2;
            press(shown, random() % 2, byKey, round);
        } else if (action < 14) {
            save(shown);
        } else if (action == 14) {
            switchModes(shown, random() % 2 ? CodeWindowModeLabel_XB : CodeWindowModeEdit_XB);
        } else if (action == 15) {
            running_ = !running_;
        } else if (action == 16) {
            SelectWindow(window_);
        } else if (action == 17) {
            shown.window->makeKeyAndOrderFront();
        } else {
            // Moved aside and back, as an analyst drags a window out of the way.
            const NSPoint origin = shown.window->frame().origin;
            shown.moved = !shown.moved;
            shown.window->setFrameOrigin(NSMakePoint(origin.x + (shown.moved ? 7 : -7), origin.y + (shown.moved ? 19 : -19)));
        }
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(fs::exists(first_.file), true);
}

}  // namespace
