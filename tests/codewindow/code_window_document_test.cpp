// The code window document: undo of list edits and button moves, the change count, read-only
// documents, the read-only copy, reading and writing files.
#include "scripting/script_record.h"
#include "codewindow/button_rename_autoloader.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_functions.h"
#include "codewindow/labels_tree.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/document_controller.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    const auto text = adopt(CFStringCreateWithUTF8(path.string()));
    return adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

CFRef<CWButton*> button(const char* identifier)
{
    auto made = adopt(CWButton::init());
    const auto text = adopt(CFStringCreateWithUTF8(identifier));
    made->setP_identifier(text.get());
    return made;
}

// Closes the undo group that an edit opened, as the end of the event does.
void endEvent(NSUndoManager* undo)
{
    while (undo->groupingLevel() > 0)
        undo->endUndoGrouping();
}

class CodeWindowDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CodeWindowDocument_XB::registerDocumentTypes();
        folder_ = fs::path(getenv("HOME")) / ("code-windows-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        document_ = adopt(new CodeWindowDocument_XB);
        undo_ = document_->undoManager();
    }
    void TearDown() override
    {
        auto* controller = NSDocumentController::sharedDocumentController();
        while (!controller->documents().empty())
            controller->documents().front()->close();
        fs::remove_all(folder_);
    }

    // Adds a button as the button area does, the undo group closed.
    CWButton* add(const char* identifier)
    {
        const auto made = button(identifier);
        document_->insertObject_inP_codeButtonsAtIndex(made.get(), document_->countOfP_codeButtons());
        endEvent(undo_);
        return made.get();
    }

    // Saves the document to a file and opens that file as a new document.
    CodeWindowDocument_XB* saveAndReopen(const char* name, CodeWindowDocument_XB* document)
    {
        const fs::path path = folder_ / name;
        EXPECT_TRUE(document->saveToURL_ofType_forSaveOperation(fileURL(path).get(), CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB,
                                                                 NSSaveAsOperation));
        return static_cast<CodeWindowDocument_XB*>(
            NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(fileURL(path).get(), false));
    }

    fs::path folder_;
    CFRef<CodeWindowDocument_XB*> document_;
    NSUndoManager* undo_ = nullptr;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
};

TEST_F(CodeWindowDocumentTest, ListEditsUndoAndRedoThroughInsertAndRemove)
{
    CWButton* first = add("Shot");
    CWButton* second = add("Pass");
    EXPECT_TRUE(document_->isDocumentEdited());
    document_->removeObjectFromP_codeButtonsAtIndex(0);
    endEvent(undo_);
    ASSERT_EQ(document_->countOfP_codeButtons(), 1u);

    undo_->undo();   // the removal: the same button back at its index
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(0), first);
    undo_->undo();   // the second addition
    ASSERT_EQ(document_->countOfP_codeButtons(), 1u);
    undo_->redo();
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(1), second);

    // Links likewise.
    const auto link = adopt(CWLink::init());
    link->setFromButton(first);
    link->setToButton(second);
    document_->insertObject_inP_codeButtonLinksAtIndex(link.get(), 0);
    endEvent(undo_);
    undo_->undo();
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);
    undo_->redo();
    EXPECT_EQ(document_->objectInP_codeButtonLinksAtIndex(0), link.get());
}

TEST_F(CodeWindowDocumentTest, ANewListThroughKeyValueCodingIsUndoneStepByStep)
{
    CWButton* a = add("A");
    CWButton* b = add("B");
    const auto c = button("C");
    const void* wanted[] = {b, c.get(), a};
    const auto array = adopt(CFArrayCreate(nullptr, wanted, 3, &kCFTypeArrayCallBacks));
    ASSERT_TRUE(setValue_forKey(document_.get(), array.get(), CFSTR("p_codeButtons")));
    endEvent(undo_);
    ASSERT_EQ(document_->countOfP_codeButtons(), 3u);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(0), b);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(1), c.get());
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(2), a);
    undo_->undo();
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(0), a);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(1), b);
}

TEST_F(CodeWindowDocumentTest, AnArrayControllerBoundToTheButtonsEditsThemWithUndo)
{
    const auto controller = adopt(new NSArrayController);
    bind_toObject_withKeyPath_options(controller.get(), CFSTR("contentArray"), document_.get(), CFSTR("p_codeButtons"),
                                      nullptr);
    CWButton* first = add("Shot");
    ASSERT_EQ(CFArrayGetCount(controller->arrangedObjects()), 1);
    const auto second = button("Pass");
    controller->addObject(second.get());
    endEvent(undo_);
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(1), second.get());
    controller->removeObject(first);
    endEvent(undo_);
    ASSERT_EQ(document_->countOfP_codeButtons(), 1u);
    undo_->undo();
    ASSERT_EQ(document_->countOfP_codeButtons(), 2u);
    EXPECT_EQ(document_->objectInP_codeButtonsAtIndex(0), first);
    EXPECT_EQ(CFArrayGetCount(controller->arrangedObjects()), 2);
    unbind(controller.get(), CFSTR("contentArray"));
}

TEST_F(CodeWindowDocumentTest, EditsOfButtonsUndoOrCountAsTheyShould)
{
    struct Case {
        const char* what;
        std::function<void(CWButton*)> edit;
        bool undoable;   // the document registers an undo of its own, which puts the button back
    };
    const auto renames = [] {
        const auto node = adopt(CWLabelsTreeNode::init());
        node->setLabel(CFSTR("Left"));
        const void* nodes[] = {node.get()};
        return adopt(CFArrayCreate(nullptr, nodes, 1, &kCFTypeArrayCallBacks));
    };
    const UInt8 pixels[4] = {255, 0, 0, 255};
    const auto image = adopt(platform::newImageWithPremultipliedRGBA(1, 1, adopt(CFDataCreate(nullptr, pixels, 4)).get()));
    const Case cases[] = {
        {"move", [](CWButton* b) { b->setP_frame(CGRectMake(40, 50, 100, 32)); }, true},
        {"background image", [&](CWButton* b) { b->setP_backgroundCGImage(image.get()); }, true},
        {"rename", [](CWButton* b) { b->setP_primaryName(CFSTR("Goal")); }, false},
        {"names by hand", [&](CWButton* b) { b->setP_renames(renames().get()); }, false},
        {"script", [](CWButton* b) { b->p_scriptData()->setScript_code(CFSTR("SHOW 1")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document_ = adopt(new CodeWindowDocument_XB);
        undo_ = document_->undoManager();
        CWButton* b = add("Shot");
        document_->updateChangeCount(NSChangeCleared);
        undo_->removeAllActions();
        const CGRect frame = b->p_frame();
        c.edit(b);
        EXPECT_EQ(undo_->canUndo() || undo_->groupingLevel() > 0, c.undoable);
        endEvent(undo_);
        EXPECT_TRUE(document_->isDocumentEdited());
        if (c.undoable) {
            undo_->undo();
            EXPECT_TRUE(CGRectEqualToRect(b->p_frame(), frame));
            EXPECT_EQ(b->p_backgroundCGImage(), nullptr);
            EXPECT_FALSE(document_->isDocumentEdited());
        }
    }
}

TEST_F(CodeWindowDocumentTest, NamesReloadedFromTheirFileDoNotMarkTheDocumentEdited)
{
    CWButton* b = add("Shot");
    b->setP_autoloadRenames(true);
    document_->updateChangeCount(NSChangeCleared);
    const auto node = adopt(CWLabelsTreeNode::init());
    node->setLabel(CFSTR("Right"));
    const void* nodes[] = {node.get()};
    b->setP_renames(adopt(CFArrayCreate(nullptr, nodes, 1, &kCFTypeArrayCallBacks)).get());
    EXPECT_FALSE(document_->isDocumentEdited());
    EXPECT_TRUE(XBCodeWindowButtonRenameAutoloader::sharedAutoloader().isAutoloadingForButton(b));
    document_->removeObjectFromP_codeButtonsAtIndex(0);
    EXPECT_FALSE(XBCodeWindowButtonRenameAutoloader::sharedAutoloader().isAutoloadingForButton(b));
}

TEST_F(CodeWindowDocumentTest, LinkVisibilityIsCheckedAndUndone)
{
    testing::internal::CaptureStderr();
    document_->setP_linkVisibilityMode(3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("newMode >= 0 && newMode < CWLinkVisibility_Count"), std::string::npos);
    EXPECT_EQ(document_->p_linkVisibilityMode(), CWLinkVisibility_Below);
    document_->setP_linkVisibilityMode(CWLinkVisibility_Below);
    EXPECT_FALSE(undo_->canUndo() || undo_->groupingLevel() > 0);
    EXPECT_FALSE(document_->isDocumentEdited());

    document_->setP_linkVisibilityMode(CWLinkVisibility_Above);
    endEvent(undo_);
    EXPECT_TRUE(document_->isDocumentEdited());
    undo_->undo();
    EXPECT_EQ(document_->p_linkVisibilityMode(), CWLinkVisibility_Below);
    EXPECT_FALSE(document_->isDocumentEdited());
}

TEST_F(CodeWindowDocumentTest, SettersCountChangesOnlyForNewValues)
{
    document_->setP_defaultLeadTime(-2);
    EXPECT_EQ(document_->p_defaultLeadTime(), 0);
    EXPECT_FALSE(document_->isDocumentEdited());
    document_->setP_defaultLeadTime(1.5);
    EXPECT_TRUE(document_->isDocumentEdited());
    ASSERT_TRUE(setValue_forKey(document_.get(), nullptr, CFSTR("p_defaultLeadTime")));
    EXPECT_EQ(document_->p_defaultLeadTime(), 0);

    document_->updateChangeCount(NSChangeCleared);
    document_->setP_windowOpacity(0.5f);
    document_->setP_rememberedWindowFrame(CGRectMake(1, 2, 3, 4));
    document_->setBackgroundColor(NSColor::whiteColor());
    EXPECT_FALSE(document_->isDocumentEdited());
    document_->setBackgroundColor(NSColor::blackColor());
    EXPECT_TRUE(document_->isDocumentEdited());
}

TEST_F(CodeWindowDocumentTest, SavedDocumentsOpenAsTheyWereAndOpeningUndoesNothing)
{
    CWButton* shot = add("Shot");
    shot->setP_frame(CGRectMake(10, 20, 120, 40));
    add("Pass");
    const auto link = adopt(CWLink::init());
    link->setFromButton(shot);
    link->setToButton(document_->objectInP_codeButtonsAtIndex(1));
    document_->insertObject_inP_codeButtonLinksAtIndex(link.get(), 0);
    document_->setP_linkVisibilityMode(CWLinkVisibility_Above);
    document_->setP_defaultLeadTime(2.5);
    document_->setMergeInstancesDuringCoding(true);
    document_->setShowIPadGuides(true);
    document_->setBackgroundImageFillType(CWImageFillType_Tile);
    document_->setP_rememberedWindowFrame(CGRectMake(100, 200, 640, 480));
    endEvent(undo_);

    CodeWindowDocument_XB* reopened = saveAndReopen("round.CWcode2WQ", document_.get());
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->undoManager()->canUndo());
    EXPECT_FALSE(reopened->isDocumentEdited());
    ASSERT_EQ(reopened->countOfP_codeButtons(), 2u);
    EXPECT_TRUE(CGRectEqualToRect(reopened->objectInP_codeButtonsAtIndex(0)->p_frame(), CGRectMake(10, 20, 120, 40)));
    ASSERT_EQ(reopened->countOfP_codeButtonLinks(), 1u);
    EXPECT_EQ(reopened->objectInP_codeButtonLinksAtIndex(0)->toButton(), reopened->objectInP_codeButtonsAtIndex(1));
    EXPECT_EQ(reopened->p_linkVisibilityMode(), CWLinkVisibility_Above);
    EXPECT_EQ(reopened->p_defaultLeadTime(), 2.5);
    EXPECT_TRUE(reopened->mergeInstancesDuringCoding());
    EXPECT_TRUE(reopened->showIPadGuides());
    EXPECT_EQ(reopened->backgroundImageFillType(), CWImageFillType_Tile);
    EXPECT_TRUE(CGRectEqualToRect(reopened->p_rememberedWindowFrame(), CGRectMake(100, 200, 640, 480)));
    EXPECT_FALSE(reopened->p_isReadOnly());
    const auto found = adopt(reopened->f_codeButtonsWithIdentifier(CFSTR("Pass")));
    ASSERT_EQ(CFArrayGetCount(found.get()), 1);
    EXPECT_EQ(CFArrayGetValueAtIndex(found.get(), 0), reopened->objectInP_codeButtonsAtIndex(1));
}

TEST_F(CodeWindowDocumentTest, ADamagedFileIsRefusedWithItsMessage)
{
    const fs::path path = folder_ / "damaged.CWcode2GZ";
    std::ofstream(path, std::ios::binary) << "QMCWDOC\n not really";
    EXPECT_EQ(NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(fileURL(path).get(), false),
              nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "Failed to open file");
    EXPECT_EQ(prompts_.shown()[0].alert.informativeText,
              "The document \"damaged.CWcode2GZ\" could not be opened. The file may be corrupt, or it may have been "
              "created by an incompatible version of the software.");
}

TEST_F(CodeWindowDocumentTest, AnOlderFormatFileThatIsNoCodeInputFileIsRefusedOnce)
{
    const fs::path path = folder_ / "old.CWcode";
    std::ofstream(path, std::ios::binary) << "old";
    EXPECT_EQ(NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(fileURL(path).get(), false),
              nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "Failed to open file");
    EXPECT_EQ(prompts_.shown()[0].alert.informativeText, "An error occurred while trying to locate the file.");
}

TEST_F(CodeWindowDocumentTest, AReadOnlyCopyLeavesTheWritableDocumentAtItsFile)
{
    add("Shot");
    CodeWindowDocument_XB* writable = saveAndReopen("own.CWcode2WQ", document_.get());
    ASSERT_NE(writable, nullptr);
    writable->objectInP_codeButtonsAtIndex(0)->setP_primaryName(CFSTR("Goal"));
    ASSERT_TRUE(writable->isDocumentEdited());
    const std::string ownBytes = contents(folder_ / "own.CWcode2WQ");

    prompts_.queueSavePanelAnswer({true, (folder_ / "copy.CWcode2WQ").string(), true});
    ASSERT_TRUE(writable->saveDocumentAs());
    ASSERT_EQ(prompts_.shownPanels().size(), 1u);
    EXPECT_EQ(prompts_.shownPanels()[0].request.requiredExtension, "CWcode2WQ");
    EXPECT_FALSE(prompts_.shownPanels()[0].request.checkboxTitle.empty());
    EXPECT_FALSE(prompts_.shownPanels()[0].request.checkboxState);

    // Still the writable document at its own file, its change still to be saved there.
    EXPECT_EQ(fs::path(CFStringToUTF8(adopt(CFURLCopyFileSystemPath(writable->fileURL(), kCFURLPOSIXPathStyle)).get())),
              folder_ / "own.CWcode2WQ");
    EXPECT_FALSE(writable->p_isReadOnly());
    EXPECT_TRUE(writable->isDocumentEdited());
    EXPECT_EQ(contents(folder_ / "own.CWcode2WQ"), ownBytes);

    // The copy opens read-only: list edits are refused, nothing makes it edited, and it saves the
    // bytes it was read from.
    auto* copy = static_cast<CodeWindowDocument_XB*>(NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(
        fileURL(folder_ / "copy.CWcode2WQ").get(), false));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->p_isReadOnly());
    const std::string copyBytes = contents(folder_ / "copy.CWcode2WQ");
    testing::internal::CaptureStderr();
    copy->insertObject_inP_codeButtonsAtIndex(button("More").get(), 0);
    copy->removeObjectFromP_codeButtonLinksAtIndex(0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("!m_isReadOnly || _scriptExecution"), std::string::npos);
    EXPECT_EQ(copy->countOfP_codeButtons(), 1u);
    copy->objectInP_codeButtonsAtIndex(0)->setP_primaryName(CFSTR("Changed"));
    copy->setP_defaultLeadTime(9);
    EXPECT_FALSE(copy->isDocumentEdited());
    ASSERT_TRUE(copy->saveDocument());
    EXPECT_EQ(contents(folder_ / "copy.CWcode2WQ"), copyBytes);

    // Scripts may still add buttons to a read-only document, not links.
    copy->setScriptExecution(true);
    copy->insertObject_inP_codeButtonsAtIndex(button("Scripted").get(), 1);
    EXPECT_EQ(copy->countOfP_codeButtons(), 2u);
    testing::internal::CaptureStderr();
    copy->insertObject_inP_codeButtonLinksAtIndex(adopt(CWLink::init()).get(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("!m_isReadOnly"), std::string::npos);
    EXPECT_EQ(copy->countOfP_codeButtonLinks(), 0u);
}

TEST_F(CodeWindowDocumentTest, ANewCodeWindowShowsItsWindowAndClosingItClosesTheDocument)
{
    auto* documents = NSDocumentController::sharedDocumentController();
    auto* document = static_cast<CodeWindowDocument_XB*>(
        documents->openUntitledDocumentOfType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, true));
    ASSERT_NE(document, nullptr);
    CodeWindowController_XB* controller = document->p_windowController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->document(), document);
    NSWindow* window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(documents->documentForWindow(window), document);
    window->close();
    EXPECT_TRUE(documents->documents().empty());
}

TEST_F(CodeWindowDocumentTest, SavingTitlesTheWindowWithTheFileName)
{
    auto* document = static_cast<CodeWindowDocument_XB*>(NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, true));
    ASSERT_NE(document, nullptr);
    NSWindow* window = document->p_windowController()->window();
    EXPECT_EQ(CFStringToUTF8(window->title()).rfind("Untitled", 0), 0u);

    prompts_.queueSavePanelAnswer({true, (folder_ / "Match.CWcode2WQ").string(), false});
    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(CFStringToUTF8(window->title()), "Match");

    prompts_.queueSavePanelAnswer({true, (folder_ / "Second half.CWcode2WQ").string(), false});
    ASSERT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(CFStringToUTF8(window->title()), "Second half");
}

}  // namespace

TEST_F(CodeWindowDocumentTest, AScriptEditOfARereadDocumentMarksItEdited)
{
    add("Shot")->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
    const auto data = adopt(document_->dataOfType_error(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, nullptr));
    ASSERT_TRUE(data);
    auto reread = adopt(new CodeWindowDocument_XB);
    ASSERT_TRUE(reread->readFromData_ofType_error(data.get(), CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, nullptr));
    ASSERT_EQ(reread->countOfP_codeButtons(), 1u);
    CWButton* button = reread->objectInP_codeButtonsAtIndex(0);
    EXPECT_EQ(button->p_scriptData()->script_code(), u"SHOW 1");
    reread->updateChangeCount(NSChangeCleared);
    button->p_scriptData()->setScript_code(CFSTR("SHOW 2"));
    EXPECT_TRUE(reread->isDocumentEdited());
}

// Scripts that come in a file run only once the analyst agrees. The window asks as it opens, once
// per opened document; a run of the scripts (after every code) never asks, so that no question
// stops coding. A document made here, or a file without scripts, asks nothing.
TEST_F(CodeWindowDocumentTest, AFileWindowAsksAboutItsScriptsAsItOpensAndNeverWhileCoding)
{
    prompts_.reset();
    EXPECT_TRUE(document_->askWhetherScriptsMayRun());
    add("Plain");
    CodeWindowDocument_XB* plain = saveAndReopen("plain.CWcode2WQ", document_.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->askWhetherScriptsMayRun());
    EXPECT_TRUE(prompts_.shown().empty());

    CWButton* count = add("Count");
    count->p_scriptData()->setScript_code(CFSTR("SHOW(6 * 7)"));
    const struct {
        const char* file;
        int answer;
        bool mayRun;
    } cases[] = {{"agreed.CWcode2WQ", 0, true}, {"refused.CWcode2WQ", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts_.reset();
        CodeWindowDocument_XB* opened = saveAndReopen(c.file, document_.get());
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->scriptsMayRun());
        prompts_.queueAnswer(c.answer);
        opened->makeWindowControllers();
        CodeWindowController_XB* controller = opened->p_windowController();
        ASSERT_NE(controller, nullptr);
        controller->window()->makeKeyAndOrderFront();
        ASSERT_TRUE(testsupport::runUntil([&] { return !prompts_.shown().empty(); }));
        EXPECT_EQ(prompts_.shown()[0].alert.informativeText, c.file);
        EXPECT_EQ(opened->scriptsMayRun(), c.mayRun);

        // Entering code mode and the runs after coding ask nothing more.
        controller->f_switchToCodeWindowMode(CodeWindowModeCode_XB);
        CW2__attach_scripts_to_code_windows();
        EXPECT_EQ(prompts_.shown().size(), 1u);
        CWButton* script = opened->objectInP_codeButtonsAtIndex(1);
        EXPECT_EQ(script->p_scriptData()->containing_window() != nullptr, c.mayRun);
        controller->window()->close();
    }
}

// A window opened before its question was answered (or whose file was read again) asks as it
// enters a coding mode, before the first press.
TEST_F(CodeWindowDocumentTest, EnteringCodeModeAsksAboutUnansweredScripts)
{
    add("Count")->p_scriptData()->setScript_code(CFSTR("SHOW(6 * 7)"));
    CodeWindowDocument_XB* opened = saveAndReopen("entering.CWcode2WQ", document_.get());
    ASSERT_NE(opened, nullptr);
    opened->makeWindowControllers();
    CodeWindowController_XB* controller = opened->p_windowController();
    ASSERT_NE(controller, nullptr);
    prompts_.reset();
    prompts_.queueAnswer(0);
    controller->f_switchToCodeWindowMode(CodeWindowModeCode_XB);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(opened->scriptsMayRun());
    EXPECT_TRUE(testsupport::runUntil([] { return true; }));
    EXPECT_EQ(prompts_.shown().size(), 1u);
    controller->window()->close();
}
