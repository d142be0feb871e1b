// The menu commands that act on the key window's document: save (which stops the movies first),
// close with its question, undo of a drawing window and of a code window only while it is being
// edited, and the Edit menu on its button area.
#include "app/delegate_actions.h"
#include "app/menus/document_commands.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "drawing/drawing_document.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/shaped_object.h"
#include "moviewindow/movie_display.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/views/window_controller.h"
#include "support/environment.h"
#include "support/menu_access_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A window controller with the coding modes' key.
class ModalController : public NSWindowController, public NSKeyValueCoding {
public:
    long long mode = 3;
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys().add("p_mode", [](const NSObject& object) {
            return platform::kvc::boxInteger(dynamic_cast<const ModalController&>(object).mode);
        });
        return keys;
    }
};

class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        KQRegisterDocumentTypes();
        document_ = static_cast<CodeWindowDocument_XB*>(
            NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, false));
        ASSERT_NE(document_, nullptr);
        controller_ = new ModalController;
        auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        controller_->initWithWindow(window);
        window->release();
        document_->addWindowController(controller_);
        controller_->release();
        controller_->showWindow();
    }
    void TearDown() override
    {
        auto* documents = NSDocumentController::sharedDocumentController();
        while (!documents->documents().empty())
            documents->documents().front()->close();
    }
    bool perform(const char* action)
    {
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action));
        return KQApplicationDelegateActions::shared()->tryToPerform_with(name.get(), nullptr);
    }
    void addButton()
    {
        const auto button = CFRef<CWButton*>::adopt(CWButton::init());
        document_->insertObject_inP_codeButtonsAtIndex(button.get(), 0);
        NSUndoManager* undo = document_->undoManager();
        while (undo->groupingLevel() > 0)
            undo->endUndoGrouping();
    }

    CodeWindowDocument_XB* document_ = nullptr;
    ModalController* controller_ = nullptr;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
};

TEST_F(DocumentCommands, UndoGoesToTheDocumentOnlyWhileTheWindowIsEdited)
{
    addButton();
    controller_->mode = 1;   // coding: the undo is not the document's
    EXPECT_FALSE(KQPerformDocumentAction("kqUndo:"));
    EXPECT_EQ(document_->countOfP_codeButtons(), 1u);
    controller_->mode = 3;
    ASSERT_TRUE(perform("kqUndo:"));
    EXPECT_EQ(document_->countOfP_codeButtons(), 0u);
    ASSERT_TRUE(perform("kqRedo:"));
    EXPECT_EQ(document_->countOfP_codeButtons(), 1u);
}

// Undo and Redo with a drawing window key reach its drawing's undo manager.
TEST_F(DocumentCommands, UndoWithADrawingWindowKeyUndoesTheDrawing)
{
    auto* document = dynamic_cast<KQDrawingDocument*>(
        NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(KQDrawingDocumentType, true));
    ASSERT_NE(document, nullptr);
    document->windowControllers().back()->window()->makeKeyAndOrderFront();
    KQDrawing* drawing = document->drawing();
    const auto box = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(CGRectMake(10, 10, 40, 30)));
    drawing->addUserNotTimedDrawingObjects(sketchwork::listOf(box.get()).get());
    NSUndoManager* undo = document->undoManager();
    while (undo->groupingLevel() > 0)
        undo->endUndoGrouping();
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
    ASSERT_TRUE(perform("kqUndo:"));
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 0);
    ASSERT_TRUE(perform("kqRedo:"));
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
}

// Print... with a drawing window key prints its drawing; with another document it is not taken.
TEST_F(DocumentCommands, PrintWithADrawingWindowKeyPrintsTheDrawing)
{
    EXPECT_FALSE(KQPerformDocumentAction("printDocument:"));
    NSDocument* drawing = NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(KQDrawingDocumentType, true);
    ASSERT_NE(drawing, nullptr);
    ASSERT_FALSE(drawing->windowControllers().empty());
    drawing->windowControllers().back()->window()->makeKeyAndOrderFront();
    const fs::path pdf = fs::path(getenv("HOME")) / ("drawing-" + std::to_string(getpid()) + ".pdf");
    platform::setPrintDialog([&](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    EXPECT_TRUE(perform("printDocument:"));
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });   // the tests' cancelling dialog
    EXPECT_TRUE(fs::exists(pdf));
    fs::remove(pdf);
}

TEST_F(DocumentCommands, SaveOfAnUntitledCodeWindowAsksForItsFile)
{
    addButton();
    const fs::path path = fs::path(getenv("HOME")) / ("commands-" + std::to_string(getpid()) + ".CWcode2WQ");
    prompts_.queueSavePanelAnswer({true, path.string(), false});
    ASSERT_TRUE(perform("saveDocument:"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(document_->isDocumentEdited());
    fs::remove(path);
}

// Save with the code window key stops the movies first, as Save with a timeline key does.
TEST_F(DocumentCommands, SaveOfACodeWindowStopsTheMovies)
{
    const fs::path folder = fs::path(getenv("HOME")) / ("movies-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string clip = (folder / "clip.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(clip, {32, 32, 10, 40}));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(clip, &movie), noErr);
    const auto playing = CFRef<QTMovie*>::adopt(new QTMovie(movie, clip));
    NSWindow* display = nullptr;
    WindowRef displayRef = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(display, displayRef, 0), 0);
    Movie_Display_Object(displayRef)->QTMOVIE__Attach_Movie_to_Window(playing.get(), playing->quickTimeMovie(), 1);
    display->orderFront();
    playing->play();
    controller_->window()->makeKeyAndOrderFront();

    prompts_.queueSavePanelAnswer({false, "", false});
    EXPECT_TRUE(perform("saveDocument:"));
    EXPECT_EQ(playing->rate(), 0.0f);
    display->close();
    fs::remove_all(folder);
}

TEST_F(DocumentCommands, SaveWhileAPanelIsKeySavesTheMainWindowsDocument)
{
    addButton();
    auto* panel = new NSWindow(NSMakeRect(450, 100, 200, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskUtilityWindow);
    panel->makeKeyAndOrderFront();
    ASSERT_EQ(NSWindow::keyWindow(), panel);
    ASSERT_EQ(NSWindow::mainWindow(), controller_->window());
    const fs::path path = fs::path(getenv("HOME")) / ("panel-" + std::to_string(getpid()) + ".CWcode2WQ");
    prompts_.queueSavePanelAnswer({true, path.string(), false});
    EXPECT_TRUE(perform("saveDocument:"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(document_->isDocumentEdited());
    panel->close();
    fs::remove(path);
}

TEST_F(DocumentCommands, CloseWindowAsksAboutUnsavedChanges)
{
    addButton();
    prompts_.queueAnswer(1);   // Cancel
    ASSERT_TRUE(KQPerformDocumentCommand(CFSTR("Close window")));
    EXPECT_EQ(NSDocumentController::sharedDocumentController()->documents().size(), 1u);
    EXPECT_TRUE(controller_->window()->isVisible());
    prompts_.queueAnswer(2);   // Don't Save
    ASSERT_TRUE(KQPerformDocumentCommand(CFSTR("Close window")));
    EXPECT_TRUE(NSDocumentController::sharedDocumentController()->documents().empty());
}

// The Edit menu reaches the button area of the code window in front: select all, copy and paste
// make copies beside the buttons, and the paste is taken back by one undo.
TEST_F(DocumentCommands, EditMenuCopiesAndPastesButtonsOfTheKeyCodeWindow)
{
    auto* shown = static_cast<CodeWindowDocument_XB*>(
        NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, false));
    shown->makeWindowControllers();
    shown->p_windowController()->window()->makeKeyAndOrderFront();
    const auto button = CFRef<CWButton*>::adopt(CWButton::init());
    button->setP_frame(CGRectMake(10, 10, 80, 40));
    shown->insertObject_inP_codeButtonsAtIndex(button.get(), 0);
    shown->undoManager()->removeAllActions();

    const auto choose = [](CFStringRef action) {
        const auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(CFSTR("Edit item"), action, CFSTR("")));
        return KQApplicationDelegateActions::shared()->tryToPerform_with(action, item.get());
    };
    ASSERT_TRUE(choose(CFSTR("kqSelectAll:")));
    ASSERT_TRUE(choose(CFSTR("kqCopy:")));
    ASSERT_TRUE(choose(CFSTR("kqPaste:")));
    ASSERT_EQ(shown->countOfP_codeButtons(), 2u);
    const auto* copy = static_cast<const CWButton*>(static_cast<const NSObject*>(shown->p_codeButtons()->values()[1]));
    EXPECT_EQ(copy->p_frame(), CGRectMake(30, 30, 80, 40));
    ASSERT_TRUE(perform("kqUndo:"));
    EXPECT_EQ(shown->countOfP_codeButtons(), 1u);
}

// Menu items whose action does not reach the dispatcher log their access themselves, once, under
// the names of the edit actions or their English title; the same actions sent by other means
// (the start window, keys of a window) log nothing.
TEST_F(DocumentCommands, ActionsTakenBesideTheDispatcherLogTheirMenuAccessOnce)
{
    ASSERT_NE(KQAnalyticsReporter::sharedReporter(), nullptr);
    auto* shown = static_cast<CodeWindowDocument_XB*>(
        NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, false));
    shown->makeWindowControllers();
    shown->p_windowController()->window()->makeKeyAndOrderFront();
    const struct {
        CFStringRef action;
        CFStringRef itemTitle;   // null: not sent by a menu item
        const char* logged;      // null: no line
    } cases[] = {
        {CFSTR("kqSelectAll:"), CFSTR("Select all"), "MenuAccess=selectAll,"},
        {CFSTR("kqCopy:"), CFSTR("Copy"), "MenuAccess=Copy,"},
        {CFSTR("kqUndo:"), CFSTR("Undo"), "MenuAccess=Undo,"},
        {CFSTR("saveDocument:"), CFSTR("Save"), "MenuAccess=Save,"},
        {CFSTR("openDocument:"), CFSTR("Open..."), "MenuAccess=Open...,"},
        {CFSTR("openDocument:"), nullptr, nullptr},
        {CFSTR("kqCopy:"), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CFStringToUTF8(c.action) + (c.itemTitle ? " from a menu item" : " from elsewhere"));
        prompts_.queueSavePanelAnswer(platform::SavePanelAnswer{});
        prompts_.queueOpenPanelAnswer(platform::OpenPanelAnswer{});
        const auto item = CFRef<NSMenuItem*>::adopt(c.itemTitle ? new NSMenuItem(c.itemTitle, c.action, CFSTR("")) : nullptr);
        const size_t before = testsupport::menuAccessLines().size();
        EXPECT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(c.action, item.get()));
        const std::vector<std::string> lines = testsupport::menuAccessLines();
        ASSERT_EQ(lines.size(), before + (c.logged ? 1 : 0));
        if (c.logged) {
            EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
        }
        prompts_.reset();
    }
}

}  // namespace
