// Quitting with unsaved work: every changed document asks its own save question (code windows
// first, then the windows from the front: timelines, text windows, organisers), a Cancel stops the
// quit with the remaining windows open, and once every question is answered the program ends.
#include "app/application_delegate.h"
#include "app/quitting.h"
#include "codewindow/code_window_document.h"
#include "core/flags.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviemaking/organiser/organiser_window.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window_controller.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buttons of the documents' question and of the program's own save question.
constexpr int kDontSave = 2;
constexpr int kNo = 1, kCancel = 2;

class QuitReview : public ::testing::Test {
protected:
    void SetUp() override
    {
        delegate_ = KQApplicationDelegate::create();
        KQInstall_Termination_Handler();
        terminations_ = NSNotificationCenter::defaultCenter()->addObserver(
            NSApplicationWillTerminateNotification, nullptr, [this](const NSNotification&) { ++terminated_; });

        organiser_ = Create_new_Movie_Organiser({100, 100, 400, 500}, 1);
        Movie_Organiser_Window__::of(organiser_)->c_needs_saving = 1;
        NSWindow* host = nullptr;
        timeline_ = Create_new_TIMELINE_Window(0, host);
        ShowWindow(timeline_);
        SelectWindow(timeline_);
        Class_TiLi(timeline_)->Add_Row();
        text_ = MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 300, 200, CFSTR("Notes"));
        MLTE_Base_class__::of(text_)->textView()->setString(CFSTR("half time: press higher"));

        openEditedCodeWindowDocument();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(terminations_);
        NSApplication::sharedApplication()->setShouldTerminateHandler(nullptr);
        g_Done_so_QUIT = 0;
        auto* documents = NSDocumentController::sharedDocumentController();
        while (!documents->documents().empty())
            documents->documents().front()->close();
        for (WindowRef window : {text_, timeline_, organiser_}) {
            if (Time_Line__* timeline = IsValidWindowPtr(window) ? Class_TiLi(window) : nullptr)
                delete timeline;
            else if (NSWindow* host = NSWindow::fromWindowRef(window))
                host->close();
        }
    }
    // An untitled code window document with unsaved edits, shown in a window of its own.
    void openEditedCodeWindowDocument()
    {
        CodeWindowDocument_XB::registerDocumentTypes();
        NSDocument* document = NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, false);
        ASSERT_NE(document, nullptr);
        auto* controller = new NSWindowController;
        auto* window = new NSWindow(NSMakeRect(500, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        controller->initWithWindow(window);
        window->release();
        document->addWindowController(controller);
        controller->release();
        controller->showWindow();
        document->updateChangeCount(NSChangeDone);
        ASSERT_TRUE(document->isDocumentEdited());
    }
    std::vector<std::string> questions() const
    {
        std::vector<std::string> asked;
        for (const platform::ScriptedPrompts::Shown& shown : prompts.shown())
            asked.push_back(shown.alert.messageText);
        return asked;
    }
    void quit()
    {
        delegate_->terminate(nullptr);
        NSApplication::sharedApplication()->run();   // a termination ends the run loop at once
    }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    KQApplicationDelegate* delegate_ = nullptr;
    NSNotificationCenter::Token terminations_ = 0;
    int terminated_ = 0;
    WindowRef organiser_ = nullptr;
    WindowRef timeline_ = nullptr;
    WindowRef text_ = nullptr;
};

TEST_F(QuitReview, EveryChangedDocumentIsAskedAndCancelStopsTheQuit)
{
    prompts.queueAnswer(kDontSave);   // the code window
    prompts.queueAnswer(kNo);         // the text window, in front
    prompts.queueAnswer(kCancel);     // the timeline
    delegate_->terminate(nullptr);
    EXPECT_EQ(terminated_, 0);
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_EQ(questions(), (std::vector<std::string>{
                               "Do you want to save the changes made to the document \"Untitled\"?",
                               "Do you wish to save changes to 'Notes'?",
                               "Do you wish to save changes to 'Document'?",
                           }));
    EXPECT_TRUE(NSDocumentController::sharedDocumentController()->documents().empty());
    EXPECT_FALSE(IsValidWindowPtr(text_));
    ASSERT_NE(Class_TiLi(timeline_), nullptr);
    EXPECT_TRUE(NSWindow::fromWindowRef(timeline_)->isVisible());
    EXPECT_TRUE(IsValidWindowPtr(organiser_));
    EXPECT_EQ(prompts.unexpectedCount(), 0);

    prompts.queueAnswer(kNo);   // the timeline
    prompts.queueAnswer(kNo);   // the organiser
    quit();
    EXPECT_EQ(terminated_, 1);
    EXPECT_EQ(prompts.shown().size(), 5u);
    EXPECT_EQ(questions().back().rfind("Do you wish to save changes to '", 0), 0u) << "the organiser";
    EXPECT_FALSE(IsValidWindowPtr(timeline_));
    EXPECT_FALSE(IsValidWindowPtr(organiser_));
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

}  // namespace
