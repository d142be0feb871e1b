// Documents and the document controller: opening a file once, saving through a fresh file, the
// save question on closing, closing with the last window, the change count following undo, and
// errors told to the user.
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/appkit/views/window_edited.h"
#include "support/environment.h"
#include "support/save_failure_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A document whose content is its text.
class TextDocument : public NSDocument {
public:
    std::string text;
    bool readFromData_ofType_error(CFDataRef data, CFStringRef, CFErrorRef*) override
    {
        text.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data)));
        return text != "damaged";
    }
    CFDataRef dataOfType_error(CFStringRef, CFErrorRef*) override
    {
        return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
    }
};

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(getenv("HOME")) / ("documents-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        NSDocumentController::sharedDocumentController()->registerDocumentType(
            CFSTR("Text note"), {"qmnote"}, [] { return new TextDocument; });
    }
    void TearDown() override
    {
        auto* controller = NSDocumentController::sharedDocumentController();
        while (!controller->documents().empty())
            controller->documents().front()->close();
        fs::remove_all(folder_);
    }
    fs::path write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }

    fs::path folder_;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
};

TEST_F(DocumentTest, OpeningAFileTwiceGivesTheOneDocument)
{
    auto* controller = NSDocumentController::sharedDocumentController();
    const fs::path path = write("match.QMNOTE", "first half");
    NSDocument* first = controller->openDocumentWithContentsOfURL(fileURL(path).get(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<TextDocument*>(first)->text, "first half");
    // The same file by another spelling of its path.
    NSDocument* again = controller->openDocumentWithContentsOfURL(fileURL(folder_ / "." / "match.QMNOTE").get(), false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(controller->documents().size(), 1u);
    const auto name = CFRef<CFStringRef>::adopt(first->copyDisplayName());
    EXPECT_EQ(CFStringToUTF8(name.get()), "match");
    EXPECT_FALSE(first->isDocumentEdited());
}

TEST_F(DocumentTest, FilesThatCannotBeOpenedAreToldAndGiveNoDocument)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"notes.txt", "plain", "could not be opened"},                 // no registered type
        {"broken.qmnote", "damaged", "\"broken.qmnote\" could not be opened"},   // the reader refuses
        {"missing.qmnote", nullptr, "The file could not be read."},     // no file
    };
    auto* controller = NSDocumentController::sharedDocumentController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.reset();
        const fs::path path = c.text ? write(c.name, c.text) : folder_ / c.name;
        EXPECT_EQ(controller->openDocumentWithContentsOfURL(fileURL(path).get(), false), nullptr);
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_NE(prompts_.shown()[0].alert.messageText.find(c.message), std::string::npos)
            << prompts_.shown()[0].alert.messageText;
        EXPECT_TRUE(controller->documents().empty());
    }
}

TEST_F(DocumentTest, SaveAsWritesTheFileAndTakesItsName)
{
    auto* controller = NSDocumentController::sharedDocumentController();
    auto* document = static_cast<TextDocument*>(controller->openUntitledDocumentOfType(CFSTR("Text note"), false));
    ASSERT_NE(document, nullptr);
    const auto untitled = CFRef<CFStringRef>::adopt(document->copyDisplayName());
    EXPECT_EQ(CFStringToUTF8(untitled.get()).rfind("Untitled", 0), 0u);
    document->text = "second half";
    document->updateChangeCount(NSChangeDone);
    prompts_.queueSavePanelAnswer({true, (folder_ / "saved").string(), false});
    // The panel adds the extension of the type to a name without it.
    ASSERT_TRUE(document->saveDocument());
    ASSERT_EQ(prompts_.shownPanels().size(), 1u);
    EXPECT_EQ(prompts_.shownPanels()[0].request.requiredExtension, "qmnote");
    EXPECT_EQ(contents(folder_ / "saved"), "second half");
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_NE(document->fileURL(), nullptr);
    EXPECT_EQ(controller->documentForURL(fileURL(folder_ / "saved").get()), document);
}

TEST_F(DocumentTest, AFailedSaveIsToldAndKeepsTheChanges)
{
    const fs::path path = write("keep.qmnote", "old");
    auto* document = static_cast<TextDocument*>(
        NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(fileURL(path).get(), false));
    ASSERT_NE(document, nullptr);
    document->text = "new";
    document->updateChangeCount(NSChangeDone);
    // Its folder has gone meanwhile.
    document->setFileURL(fileURL(folder_ / "gone" / "keep.qmnote").get());
    const testsupport::SaveFailureLog log;
    EXPECT_FALSE(document->saveDocument());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(fs::exists(folder_ / "gone"));
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "The document could not be saved.");
    EXPECT_EQ(log.errors(), std::vector<std::string>{(folder_ / "gone" / "keep.qmnote").string() +
                                                     " could not be saved: The document could not be saved. The folder may "
                                                     "be missing or not writable, or the disk full."});
}

TEST_F(DocumentTest, ANewFileHonoursTheUmaskAndAReplacedOneKeepsItsPermissions)
{
    auto* document = static_cast<TextDocument*>(
        NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CFSTR("Text note"), false));
    const mode_t old = umask(027);
    const bool saved = document->saveToURL_ofType_forSaveOperation(fileURL(folder_ / "new.qmnote").get(),
                                                                   CFSTR("Text note"), NSSaveAsOperation);
    umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(folder_ / "new.qmnote").permissions() & fs::perms::all, fs::perms(0640));
    chmod((folder_ / "new.qmnote").c_str(), 0604);
    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(fs::status(folder_ / "new.qmnote").permissions() & fs::perms::all, fs::perms(0604));
}

TEST_F(DocumentTest, ClosingAnEditedDocumentAsksFirst)
{
    struct Case {
        int answer;          // Save, Cancel, Don't Save
        bool closes;
        const char* onDisk;
    };
    const Case cases[] = {{0, true, "edited"}, {1, false, "as read"}, {2, true, "as read"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        prompts_.reset();
        const fs::path path = write("close.qmnote", "as read");
        auto* document = static_cast<TextDocument*>(
            NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(fileURL(path).get(), false));
        ASSERT_NE(document, nullptr);
        document->text = "edited";
        document->updateChangeCount(NSChangeDone);
        prompts_.queueAnswer(c.answer);
        EXPECT_EQ(document->canCloseDocument(), c.closes);
        EXPECT_EQ(contents(path), c.onDisk);
        document->close();
    }
}

// The document, its controller and the window are freed while the window is closing (a use after
// free of the window under AddressSanitizer when closing went on with it).
TEST_F(DocumentTest, ClosingTheOnlyWindowClosesTheDocument)
{
    auto* documents = NSDocumentController::sharedDocumentController();
    NSDocument* document = documents->openUntitledDocumentOfType(CFSTR("Text note"), false);
    ASSERT_NE(document, nullptr);
    auto* window = new NSWindow(200, 100);
    auto* controller = new NSWindowController;
    controller->initWithWindow(window);
    window->release();
    document->addWindowController(controller);
    controller->release();
    window->makeKeyAndOrderFront();

    window->performClose();
    EXPECT_TRUE(documents->documents().empty());
    EXPECT_FALSE(NSWindow::isLive(window));
}

TEST_F(DocumentTest, UndoAndRedoCountChangesBackAndForth)
{
    auto* document = NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CFSTR("Text note"), false);
    NSUndoManager* undo = document->undoManager();
    ASSERT_NE(undo, nullptr);
    // Each run registers its opposite, as an edit's undo does.
    std::function<void()> flip = [&] { undo->registerUndoWithTarget_handler(document, flip); };
    undo->beginUndoGrouping();
    flip();
    undo->endUndoGrouping();
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());
}

}  // namespace

namespace {

// The windows of a document's controllers show whether it is edited: a change marks them, undoing
// it, saving or clearing unmarks them, and a controller added to an edited document is marked.
TEST_F(DocumentTest, TheWindowsShowWhetherTheDocumentIsEdited)
{
    auto* document = NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CFSTR("Text note"), false);
    const auto controllerWithWindow = [] {
        auto* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        auto controller = CFRef<NSWindowController*>::adopt(new NSWindowController);
        controller->initWithWindow(window);
        window->release();
        window->makeKeyAndOrderFront();
        return controller;
    };
    const CFRef<NSWindowController*> first = controllerWithWindow();
    document->addWindowController(first.get());
    EXPECT_FALSE(NSWindow_isDocumentEdited(first->window()));
    document->updateChangeCount(NSChangeDone);
    EXPECT_TRUE(NSWindow_isDocumentEdited(first->window()));
    const CFRef<NSWindowController*> second = controllerWithWindow();
    document->addWindowController(second.get());
    EXPECT_TRUE(NSWindow_isDocumentEdited(second->window()));
    document->updateChangeCount(NSChangeUndone);
    EXPECT_FALSE(NSWindow_isDocumentEdited(first->window()));
    document->updateChangeCount(NSChangeDone);
    const fs::path saved = folder_ / "marked.qmnote";
    ASSERT_TRUE(document->saveToURL_ofType_forSaveOperation(fileURL(saved).get(), CFSTR("Text note"), NSSaveAsOperation));
    EXPECT_FALSE(NSWindow_isDocumentEdited(first->window()));
    EXPECT_FALSE(NSWindow_isDocumentEdited(second->window()));
}

}  // namespace
