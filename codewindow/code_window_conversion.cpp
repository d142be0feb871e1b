#include "codewindow/code_window_conversion.h"

#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy_conversion.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

namespace {

const CFStringRef kSuppressOldFormatConversionAlertKey = CFSTR("CodeWindow.suppressOldFormatConversionAlert");

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

}  // namespace

void CodeWindowController_XB::showOldFormatConversionAlertSheet()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kSuppressOldFormatConversionAlertKey))
        return;
    platform::Alert alert{translated(CFSTR("Converted from old format")),
                          translated(CFSTR("This document was opened from an older format file. The old file has not "
                                           "been changed, so when you save this document you will be asked to save "
                                           "into a new file.")),
                          {},
                          platform::AlertStyle::informational};
    platform::AccessoryControl suppress;
    suppress.label = translated(CFSTR("Do not show this message again"));
    alert.accessory.push_back(suppress);
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (!answer.accessory.empty() && answer.accessory[0].choice == 1) {
        defaults->setBool_forKey(true, kSuppressOldFormatConversionAlertKey);
        defaults->synchronize();
    }
}

WindowRef CW2__new_code_window_from_old_window(Code_Input_class__* legacyWindow)
{
    CodeWindowDocument_XB::registerDocumentTypes();
    const auto document = CFRef<CodeWindowDocument_XB*>::adopt(new CodeWindowDocument_XB);
    document->setFileType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB);
    if (!document->f_loadFromLegacyCodeWindow(legacyWindow, nullptr))
        return nullptr;
    if (NSUndoManager* undo = document->undoManager())
        undo->removeAllActions();
    // Not saved yet: closing it asks the save question.
    document->updateChangeCount(NSChangeDone);
    NSDocumentController::sharedDocumentController()->addDocument(document.get());
    document->makeWindowControllers();
    document->showWindows();
    CodeWindowController_XB* controller = document->p_windowController();
    if (!controller || !controller->window())
        return nullptr;
    controller->showOldFormatConversionAlertSheet();
    return controller->window()->windowRef_();
}

void KQConvertFrontLegacyCodeWindow()
{
    const std::vector<Code_Input_class__*> legacy = CODE_INPUT__All_Windows();
    if (legacy.empty()) {
        NSBeep();
        return;
    }
    Code_Input_class__* front = legacy.front();
    if (CW2__new_code_window_from_old_window(front))
        DestroyLegacyCodeWindow_XB(front);
}
