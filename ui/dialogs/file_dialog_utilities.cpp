#include "ui/dialogs/file_dialog_utilities.h"

#include "core/console.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/string.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/windows/window_drawing.h"

SInt32 g_Check_File_name_last_length = 0;

namespace {

constexpr std::size_t kMostCustomItems = 99;
constexpr SInt32 kTypedNameLimit = 30;
constexpr double kWarningSeconds = 1;   // 60 ticks

bool isControl(const platform::AccessoryControl& item)
{
    return item.kind != platform::AccessoryControl::Kind::note;
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

}  // namespace

SInt32 First_Custom_Control_NavServ(const platform::AccessoryView& controls)
{
    for (std::size_t item = 0; item < controls.size(); ++item)
        if (isControl(controls[item]))
            return static_cast<SInt32>(item + 1);
    return -1;
}

SInt32 Translate_Custom_Dialog_Buttons(platform::AccessoryView* controls)
{
    if (!controls || First_Custom_Control_NavServ(*controls) < 0) {
        Show_cStr("Did not translate custom buttons", 1);
        return 0;
    }
    for (std::size_t item = 0; item < controls->size() && item < kMostCustomItems; ++item) {
        platform::AccessoryControl& control = (*controls)[item];
        if (!isControl(control))
            break;
        if (control.label.empty())
            continue;
        if (const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(cfText(control.label).get())))
            control.label = CFStringToUTF8(translated.get());
    }
    return 0;
}

SInt32 Check_File_name_is_less_than(const std::string& typedName, SInt32 limit)
{
    if (g_LONG_FILE_NAMES___allow || typedName.empty())
        return 0;
    const auto length = static_cast<SInt32>(CFStringGetLength(cfText(typedName).get()));
    const SInt32 previous = g_Check_File_name_last_length;
    g_Check_File_name_last_length = length;
    if (length < limit || previous >= length)
        return 0;
    const auto text = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, KQTranslate(CFSTR("File name is too long.  Excess:"), nullptr)));
    CFStringAppendCString(text.get(), (" " + std::to_string(length - limit + 1)).c_str(), kCFStringEncodingUTF8);
    Str255 message{};
    if (!CFStringGetPascalString(text.get(), message, sizeof message, CFStringGetSystemEncoding()))
        message[0] = 0;
    WindowRef shown = Auto_dispose_message(message, nullptr);
    platform::eventPump().sleep(kWarningSeconds);
    if (shown)
        DisposeWindow(shown);
    return 1;
}

SInt32 Hide_File_Extension(const FSSpec* file, SInt32 hide)
{
    FSRef item{};
    if (file && FSSpec_to_FSRef(file, &item) == 0)
        FILE__Extension__Hide(&item, hide);
    return 0;
}

void FILE_DIALOG__Start_Older_Dialog(platform::OpenPanelRequest& request)
{
    Translate_Custom_Dialog_Buttons(&request.accessory);
    g_Nav_Serv_do_once = 1;
    request.eventProc = FILE_DIALOG__Event_Procedure();
}

platform::OpenPanelAnswer FILE_DIALOG__Run_Older_Open_Dialog(platform::OpenPanelRequest request, SInt32 kind)
{
    g_special_Nav_Serv_dialog = kind;
    FILE_DIALOG__Start_Older_Dialog(request);
    platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
    return answer;
}

void FILE_DIALOG__Start_Older_Dialog(platform::SavePanelRequest& request)
{
    Translate_Custom_Dialog_Buttons(&request.accessory);
    g_Nav_Serv_do_once = 1;
    request.eventProc = FILE_DIALOG__Event_Procedure();
    g_Check_File_name_last_length = 0;
    request.nameEdited = [](const std::string& name) { Check_File_name_is_less_than(name, kTypedNameLimit); };
}
