#include "importers/shared/import_failures.h"

#include "core/files/file_refusals.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/controls/prompt.h"
#include "core/logging.h"
#include "ui/dialogs/messages.h"

#include <filesystem>

namespace {

// The translated English text with the inserts in place of "**1**", "**2**" and "**3**".
CFRef<CFStringRef> filled(CFStringRef english, CFStringRef first, CFStringRef second, CFStringRef third)
{
    const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, KQTranslate(english, nullptr)));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, first);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, second);
    Set_Message_Insert(g_Msg_REPLACE_3_cfMut, third);
    Replace_Message_Inserts_for_cfStr(text.get());
    for (CFMutableStringRef* slot : {&g_Msg_REPLACE_1_cfMut, &g_Msg_REPLACE_2_cfMut, &g_Msg_REPLACE_3_cfMut})
        Set_Message_Insert(*slot, nullptr);
    return CFRef<CFStringRef>::retain(text.get());
}

void tell(CFStringRef message, CFStringRef informative)
{
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(message);
    if (informative)
        alert.informativeText = CFStringToUTF8(informative);
    alert.style = platform::AlertStyle::warning;
    IMPORT__Log_Failure(message);
    platform::prompts().runAlert(alert);
}

}  // namespace

void IMPORT__Tell_Failure(CFStringRef message, CFStringRef informative)
{
    tell(KQTranslate(message, nullptr), informative ? KQTranslate(informative, nullptr) : nullptr);
}

void IMPORT__Tell_Failure_As_Is(CFStringRef message)
{
    tell(message, nullptr);
}

void IMPORT__Tell_Failure_With(CFStringRef message, CFStringRef first, CFStringRef second, CFStringRef third)
{
    tell(filled(message, first, second, third).get(), nullptr);
}

void IMPORT__Tell_Cannot_Read(const std::string& path, platform::FileReadFailure failure)
{
    const auto message = CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(path, failure));
    tell(message.get(), nullptr);
}

void IMPORT__Tell_No_Data_In_File(const std::string& path, CFStringRef kind)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    IMPORT__Tell_Failure_With(CFSTR("Nothing was imported: the file '**1**' holds no **2** data that this import reads."),
                              name.get(), KQTranslate(kind, nullptr));
}

void IMPORT__Tell_No_Data_On_Clipboard(CFStringRef kind)
{
    IMPORT__Tell_Failure_With(CFSTR("Nothing was imported: the clipboard holds no **1** data that this import reads."),
                              KQTranslate(kind, nullptr));
}

void IMPORT__Present_Error(CFErrorRef error)
{
    if (error)
        IMPORT__Log_Failure(CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error)).get());
    NSDocument::presentError(error);
}

void IMPORT__Log_Failure(CFStringRef message)
{
    XBLogWarning("Import failed: %@", message);
    KQAnalyticsReporter::logErrorWithOp_func_errorString("import", "failed", CFStringToUTF8(message));
}
