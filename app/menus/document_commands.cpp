#include "app/menus/document_commands.h"

#include "analysis/matrix/matrix_window.h"
#include "app/menus/edit_commands.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy/code_input_file.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/text/cf_strings.h"
#include "drawing/drawing_document.h"
#include "drawing/drawing_view.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"

#include <algorithm>
#include <vector>

namespace {

// The edit mode of a code window controller ("p_mode").
constexpr long long kCodeWindowEditMode = 3;

NSDocument* keyDocument()
{
    return NSDocumentController::sharedDocumentController()->documentForWindow(NSWindow::keyWindow());
}

// The document that Save acts on: the key window's, or the main window's while a panel (the
// inspector, say) is key.
NSDocument* documentToSave()
{
    if (NSDocument* document = keyDocument())
        return document;
    return NSDocumentController::sharedDocumentController()->documentForWindow(NSWindow::mainWindow());
}

// A code window codes in every mode but edit mode; a window without modes is edited.
bool isCoding(const NSWindowController* controller)
{
    const CFRef<CFTypeRef> mode = controller ? valueForKey(controller, CFSTR("p_mode")) : CFRef<CFTypeRef>();
    long long value = kCodeWindowEditMode;
    return mode && platform::kvc::unboxInteger(mode.get(), value) && value != kCodeWindowEditMode;
}

// The Edit menu's actions that the button area of a code window being edited, or the drawing view
// of a drawing window, performs, with the responder's names for them.
struct AreaEditAction {
    std::string_view menuAction;
    CFStringRef areaAction;
};
const AreaEditAction kAreaEditActions[] = {
    {"kqCut:", CFSTR("cut:")},
    {"kqCopy:", CFSTR("copy:")},
    {"kqPaste:", CFSTR("paste:")},
    {"kqSelectAll:", CFSTR("selectAll:")},
};

// The button area of the key window when it is a code window being edited; null otherwise.
CodeAreaControl_XB* keyEditedCodeArea()
{
    auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(NSWindow::keyWindow()));
    return controller && !isCoding(controller) ? controller->p_codeArea() : nullptr;
}

// The drawing view that has the keyboard in the key window of a drawing document; null otherwise.
KQDrawingView* keyDrawingView(NSDocument* document)
{
    if (!dynamic_cast<KQDrawingDocument*>(document))
        return nullptr;
    return dynamic_cast<KQDrawingView*>(NSWindow_firstResponder(NSWindow::keyWindow()));
}

// Cut, Copy and Paste of a key window without a document, when they go to its responder chain:
// the first responder and the responders after it are offered the action until one performs it.
bool sendEditActionToFirstResponder(std::string_view action, NSObject* sender)
{
    NSWindow* key = NSWindow::keyWindow();
    if (!EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window(key))
        return false;
    for (const AreaEditAction& edit : kAreaEditActions) {
        if (edit.menuAction != action || edit.menuAction == "kqSelectAll:")
            continue;
        for (NSResponder* responder = key->firstResponder(); responder; responder = responder->nextResponder())
            if (responder->tryToPerform_with(edit.areaAction, sender))
                break;
        return true;
    }
    return false;
}

}  // namespace

void KQRegisterDocumentTypes()
{
    CodeWindowDocument_XB::registerDocumentTypes();
    KQDrawingDocument::registerDocumentType();
}

bool KQPerformDocumentAction(std::string_view action, NSObject* sender)
{
    NSWindow* key = NSWindow::keyWindow();
    if (action == "saveDocument:" || action == "saveDocumentAs:") {
        MOVIE__Stop_All_Movies();   // every save begins so, as Do_Save_and_Save_As does
        if (key && MATRIX__matrix_of(key->windowRef_()))
            return MATRIX__save(key->windowRef_(), action == "saveDocumentAs:"), true;
        NSDocument* document = documentToSave();
        if (!document)
            return false;
        action == "saveDocument:" ? document->saveDocument() : document->saveDocumentAs();
        return true;
    }
    NSDocument* document = keyDocument();
    if (!document)
        return sendEditActionToFirstResponder(action, sender);
    if (action == "printDocument:") {
        auto* drawing = dynamic_cast<KQDrawingDocument*>(document);
        if (drawing)
            drawing->printDocument();
        return drawing != nullptr;
    }
    for (const AreaEditAction& edit : kAreaEditActions) {
        if (edit.menuAction != action)
            continue;
        if (KQDrawingView* view = keyDrawingView(document))
            return view->tryToPerform_with(edit.areaAction, sender);
        CodeAreaControl_XB* area = keyEditedCodeArea();
        if (!area)
            return false;
        if (!area->prv_validateAction(edit.areaAction))
            NSBeep();
        else
            area->tryToPerform_with(edit.areaAction, sender);
        return true;
    }
    if (action != "kqUndo:" && action != "kqRedo:")
        return false;
    const bool editedCodeWindow = dynamic_cast<CodeWindowDocument_XB*>(document) &&
                                  !isCoding(NSWindowController::controllerOfWindow(NSWindow::keyWindow()));
    if (!editedCodeWindow && !dynamic_cast<KQDrawingDocument*>(document))
        return false;
    if (NSUndoManager* undo = document->undoManager())
        action == "kqUndo:" ? undo->undo() : undo->redo();
    return true;
}

bool KQPerformDocumentCommand(CFStringRef englishItem)
{
    NSWindow* key = NSWindow::keyWindow();
    NSDocument* document = keyDocument();
    if (!document || !englishItem || !CFString__Equal(englishItem, CFSTR("Close window"), 0))
        return false;
    if (document->shouldCloseWindowController(NSWindowController::controllerOfWindow(key)))
        key->close();
    return true;
}

bool KQReviewUnsavedDocuments()
{
    NSDocumentController* controller = NSDocumentController::sharedDocumentController();
    for (NSDocument* document : std::vector<NSDocument*>(controller->documents())) {
        if (std::ranges::find(controller->documents(), document) == controller->documents().end())
            continue;
        const CFRef<NSDocument*> keep = CFRef<NSDocument*>::retain(document);
        if (document->isDocumentEdited())
            document->showWindows();
        if (!document->canCloseDocument())
            return false;
        document->close();
    }
    return true;
}

bool KQOpenRegisteredDocument(CFURLRef url)
{
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (path && CODE_INPUT__Is_Code_Input_File_Name(CFStringToUTF8(path.get()))) {
        Open_Code_Input_file(CFStringToUTF8(path.get()));
        return true;
    }
    KQRegisterDocumentTypes();
    NSDocumentController* controller = NSDocumentController::sharedDocumentController();
    if (!controller->typeForContentsOfURL(url))
        return false;
    controller->openDocumentWithContentsOfURL(url, true);
    return true;
}

void KQOpenUntitledCodeWindowDocument()
{
    KQRegisterDocumentTypes();
    NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, true);
}

void KQOpenUntitledDrawingDocument()
{
    KQRegisterDocumentTypes();
    NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(KQDrawingDocumentType, true);
}
