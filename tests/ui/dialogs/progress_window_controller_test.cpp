// The progress window: its bar clamped to 0..1, the text line, the Cancel button's place and
// action, its window type, and the title translated into the interface language.
#include "ui/dialogs/progress_window_controller.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace translation_test;

// Records the actions sent to it.
class ActionRecorder : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x52454344; }   // 'RECD'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        actions += CFStringToUTF8(action) + ";";
        lastSender = sender;
        return true;
    }
    std::string actions;
    NSObject* lastSender = nullptr;
};

class ProgressWindow : public FakeWindows {
protected:
    ProgressWindow()
    {
        controller_ = new ProgressWindowController_XB;
        controller_->initWithWindow(nullptr);
    }
    ~ProgressWindow() override
    {
        NSAutoreleasePool pool;
        controller_->close();   // the controller releases itself with its window
    }

    ProgressWindowController_XB* controller_;
};

TEST_F(ProgressWindow, BarTextAndCancel)
{
    controller_->setPercentDone(0.25);   // loads the window first
    ASSERT_TRUE(controller_->isWindowLoaded());
    NSProgressIndicator* bar = controller_->progressIndicator();
    EXPECT_EQ(windowType_F(controller_->window()->windowRef_()), COCOA_CONTROLLER_WINDOW);
    EXPECT_TRUE(bar->isAnimating());
    EXPECT_EQ(CFStringToUTF8(controller_->customTextField()->stringValue()), "");

    const struct {
        double given;
        double shown;
    } values[] = {{0.25, 0.25}, {1.7, 1.0}, {-0.2, 0.0}, {1.0, 1.0}};
    for (const auto& v : values) {
        controller_->setPercentDone(v.given);
        EXPECT_EQ(bar->doubleValue(), v.shown) << v.given;
    }
    controller_->setIndeterminate(true);
    EXPECT_TRUE(bar->isIndeterminate());

    controller_->setCustomText(CFSTR("Reading rows"));
    EXPECT_EQ(CFStringToUTF8(controller_->customTextField()->stringValue()), "Reading rows");
    controller_->setCustomText(nullptr);
    EXPECT_EQ(CFStringToUTF8(controller_->customTextField()->stringValue()), "");

    // Hiding the button lets the bar run to the button's right edge; showing it restores the bar.
    NSButton* cancel = controller_->cancelButton();
    const NSRect first = bar->frame();
    controller_->setCancellable(false);
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_EQ(bar->frame().origin.x + bar->frame().size.width, cancel->frame().origin.x + cancel->frame().size.width);
    controller_->setCancellable(true);
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_EQ(bar->frame(), first);

    // Cancel without a target does nothing; with one, the action goes to it with the button.
    EXPECT_TRUE(cancel->performClick());
    ActionRecorder recorder;
    controller_->setCancelTarget(&recorder);
    controller_->setCancelAction(CFSTR("stopImport:"));
    EXPECT_TRUE(cancel->performClick());
    EXPECT_EQ(recorder.actions, "stopImport:;");
    EXPECT_EQ(recorder.lastSender, cancel);
}

TEST_F(ProgressWindow, TitleIsTranslated)
{
    ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_German.plist", {{"Progress", "Fortschritt"}, {"Cancel", "Abbrechen"}});
    BundleScope bundle(resources.path());
    LanguageScope german(kLanguageGerman);
    NSWindow* window = controller_->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(utf8(window->title()), "Fortschritt");
    EXPECT_EQ(utf8(controller_->cancelButton()->title()), "Cancel");   // only the title is translated
}

}  // namespace
