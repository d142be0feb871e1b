#include "ui/dialogs/modal_dialogs.h"

#include "core/event_pump.h"
#include "core/text/string_conversions.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/modal_clicks.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/control_factories.h"
#include "ui/dialogs/dialog_file_list.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

Point g_Standard_Dlg_corner = {0, 0};
SInt32 g_Dont_process_return_or_enter_key = 0;

namespace {

constexpr SInt16 kSmallestDialogLeft = 20;
constexpr double kPassWait = 3.0 / 60.0;
constexpr UniChar kEnterCharacter = 3;
constexpr UniChar kReturnCharacter = 13;
constexpr UniChar kEscapeCharacter = 27;

constexpr SInt16 kTestDialogTemplate = 2100;
enum : SInt16 { kTestOK = 1, kTestCancel, kTestCheck, kTestRadio, kTestCaption, kTestField, kTestList, kTestPopup };
constexpr SInt16 kTestPopupMenuID = 2101;
constexpr double kTestDialogPoll = 0.05;

constexpr SInt16 kLeadTimeTemplate = 2090;
constexpr SInt32 kLeadTimeTranslations = 10550;
enum : SInt16 { kLeadTimeOK = 1, kLeadTimeField = 4 };

constexpr SInt16 kSpeedBarItem = 4;
constexpr SInt16 kSpeedTickTop = 10;
constexpr SInt16 kSpeedTickBottom = 20;
constexpr RGBColor kSpeedBarBlack{0, 0, 0};
constexpr RGBColor kSpeedTickGrey{40000, 40000, 40000};
constexpr double kReferenceSpeedCounts[] = {2786, 8680, 10460, 13400, 17357, 23815, 28310, 31894, 41680, 108296, 96000};

constexpr SInt16 kButtonEditTemplate = 2105;
constexpr SInt16 kConnectedItemType = 255;

std::map<SInt16, Dialog_Description>& dialogTemplates()
{
    static std::map<SInt16, Dialog_Description> templates;
    return templates;
}

UniChar firstCharacter(const NSEvent* event)
{
    CFStringRef characters = event->characters();
    return characters && CFStringGetLength(characters) > 0 ? CFStringGetCharacterAtIndex(characters, 0) : 0;
}

// Flashes item 1 or 2 when it is a push button.
void flashIfPushButton(DialogRef dialog, SInt16 item)
{
    if (const DialogItem* found = dialog->item(item); found && found->type == kButtonDialogItem)
        Flash_Button(dialog, item);
}

bool dialogFilter(DialogRecord* dialog, const NSEvent* event, SInt16* item)
{
    return moveDialogFilter(dialog, event, item);
}

Dialog_Description testDialogDescription()
{
    return Dialog_Description{u"Test dialog items",
                              Rect{120, 120, 420, 520},
                              {
                                  {kButtonDialogItem, Rect{260, 300, 282, 380}, u"OK"},
                                  {kButtonDialogItem, Rect{260, 200, 282, 280}, u"Cancel"},
                                  {kCheckBoxDialogItem, Rect{20, 20, 40, 200}, u"Check box"},
                                  {kRadioButtonDialogItem, Rect{50, 20, 70, 200}, u"Radio button"},
                                  {kStaticTextDialogItem, Rect{82, 20, 98, 120}, u"Text field:"},
                                  {kEditTextDialogItem, Rect{80, 130, 100, 380}, u"2.5"},
                                  {kUserDialogItem, Rect{115, 20, 245, 380}, u""},
                                  {kUserDialogItem, Rect{18, 220, 40, 380}, u""},
                              }};
}

Dialog_Description leadTimeDescription()
{
    return Dialog_Description{u"Lead time",
                              Rect{160, 160, 260, 460},
                              {
                                  {kButtonDialogItem, Rect{64, 210, 86, 290}, u"OK"},
                                  {kStaticTextDialogItem, Rect{14, 16, 30, 290}, u"Time before each instance:"},
                                  {kStaticTextDialogItem, Rect{42, 110, 58, 200}, u"seconds"},
                                  {kEditTextDialogItem, Rect{40, 16, 58, 100}, u"0"},
                              }};
}

// Items 5, 10, 11 and 19 are joined by lines; the user items of type 255 are framed.
Dialog_Description buttonEditDescription()
{
    Dialog_Description description{u"Test button edit dialog", Rect{140, 140, 420, 560}, {}};
    description.items = {
        {kButtonDialogItem, Rect{240, 320, 262, 400}, u"OK"},
        {kButtonDialogItem, Rect{240, 220, 262, 300}, u"Cancel"},
    };
    for (SInt16 number = 3; number <= 19; ++number)
        description.items.push_back({kUserDialogItem, Rect{0, 0, 0, 0}, u""});
    auto place = [&](SInt16 number, SInt16 type, Rect rect, std::u16string text) {
        description.items[static_cast<size_t>(number - 1)] = {type, rect, std::move(text)};
    };
    place(5, kStaticTextDialogItem, Rect{20, 20, 36, 120}, u"Button");
    place(10, kStaticTextDialogItem, Rect{90, 150, 106, 250}, u"Lead");
    place(19, kStaticTextDialogItem, Rect{160, 20, 176, 120}, u"Lag");
    place(11, kStaticTextDialogItem, Rect{200, 290, 216, 390}, u"Name");
    place(12, kConnectedItemType, Rect{80, 140, 116, 260}, u"");
    place(13, kConnectedItemType, Rect{150, 10, 186, 130}, u"");
    return description;
}

Point centreOf(const Rect& rect)
{
    return Point{static_cast<SInt16>((rect.top + rect.bottom) / 2), static_cast<SInt16>((rect.left + rect.right) / 2)};
}

// Runs passes on a timer until OK or Cancel, so that the menu command that opens it returns.
void runOnTimer(DialogRef dialog, GrafPtr savedPort, SInt32 (*pass)(SInt16*, DialogRef))
{
    NSTimer::scheduledTimerWithTimeInterval(kTestDialogPoll, true, [dialog, savedPort, pass](NSTimer* timer) {
        SInt16 item = 0;
        pass(&item, dialog);
        if (item != 1 && item != 2)
            return;
        timer->invalidate();
        FinishUp_Dialog(dialog, &g_Standard_Dlg_corner, savedPort);
    });
}

// The test dialog while it runs: its list of the open windows' titles, and the timer that ends it.
struct Test_Dialog_Run {
    DialogRef dialog = nullptr;
    GrafPtr saved_port = nullptr;
    std::unique_ptr<Dialog_List_Class__> list;
    NSPopUpButton* popup = nullptr;
    NSTimer* timer = nullptr;
};

void fillWithWindowTitles(Dialog_List_Class__& list, NSWindow* except)
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window == except || !window->title() || CFStringGetLength(window->title()) == 0)
            continue;
        FSSpec spec{};
        Str255 title;
        Copy_CFString_to_pStr(window->title(), title);
        spec.name[0] = std::min<unsigned char>(title[0], 63);
        std::memcpy(spec.name + 1, title + 1, spec.name[0]);
        list.Set_Dialog_List_Row_FSSpec_and_FSRef(list.Add_Row_to_Dialog_List(), spec, FSRef{});
    }
    if (list.count > 1)
        list.Sort_Alphabetically_from_item_to_item(1, list.count);
}

DialogRef frontDialog()
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (DialogRef dialog = GetDialogFromWindow(window))
            return dialog;
    return nullptr;
}

// Another window of the program became key (the window manager raises a clicked window): the
// dialog comes back in front.
void keepInFront(DialogRef dialog)
{
    NSApplication* application = NSApplication::sharedApplication();
    if (application && application->isActive() && dialog->window->isVisible() && !dialog->window->isKeyWindow() &&
        NSWindow::keyWindow())
        dialog->window->makeKeyAndOrderFront();
}

}  // namespace

void DIALOG__Register_Template(SInt16 templateID, const Dialog_Description& description)
{
    dialogTemplates()[templateID] = description;
}

SInt32 SetUp_Show_Dialog(SInt16 templateID, DialogRef* dialogOut, SInt32 windowType, GrafPtr* savedPortOut,
                         Point where, bool dontShow)
{
    const auto found = dialogTemplates().find(templateID);
    if (found == dialogTemplates().end()) {
        NSBeep();
        return 1;
    }
    if (savedPortOut)
        GetPort(savedPortOut);
    Dialog_Description description = found->second;
    if (where.h != 0 || where.v != 0) {
        const SInt16 width = description.bounds.right - description.bounds.left;
        const SInt16 height = description.bounds.bottom - description.bounds.top;
        description.bounds.left = where.h >= kSmallestDialogLeft ? where.h : kSmallestDialogLeft;
        description.bounds.top = where.v;
        description.bounds.right = static_cast<SInt16>(description.bounds.left + width);
        description.bounds.bottom = static_cast<SInt16>(description.bounds.top + height);
    }
    auto* dialog = new DialogRecord(description);
    dialog->filter = dialogFilter;
    if (where.h != 0 || where.v != 0)
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(dialog->window, dialog->window->windowRef_());
    if (!dontShow)
        dialog->window->makeKeyAndOrderFront();
    WINDOW_LIST_PRV__Add_Window(dialog->window, windowType, nullptr, windowType);
    *dialogOut = dialog;
    return 0;
}

void FinishUp_Dialog(DialogRef dialog, Point* whereOut, GrafPtr savedPort)
{
    if (!dialog)
        return;
    WINDOW_LIST_PRV__Remove_Window(dialog->window);
    NSRect content = dialog->window->contentRectForFrameRect(dialog->window->frame());
    Rect global;
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(content, global);
    if (whereOut)
        *whereOut = Point{global.top, global.left};
    delete dialog;
    if (savedPort)
        SetPort(savedPort);
}

bool moveDialogFilter(DialogRef dialog, const NSEvent* event, SInt16* itemOut)
{
    core::idle();
    *itemOut = 0;
    if (!dialog || !event || event->type() != NSEventTypeKeyDown)
        return false;
    switch (firstCharacter(event)) {
    case kReturnCharacter:
    case kEnterCharacter:
        if (g_Dont_process_return_or_enter_key)
            return false;
        if (!Is_Dialog_Item_Dimmed(dialog, 1)) {
            *itemOut = 1;
            flashIfPushButton(dialog, 1);
        }
        return true;
    case kEscapeCharacter:
        *itemOut = 2;
        flashIfPushButton(dialog, 2);
        return true;
    default:
        return false;
    }
}

SInt32 Modal_Dialog_GENERIC(SInt16* itemOut, DialogRef dialog)
{
    core::idle();
    if (!dialog) {
        platform::eventPump().dispatchNextEvent(kPassWait);
        *itemOut = 0;
        return 0;
    }
    const platform::OtherWindowClicks clicks(dialog->window, platform::OtherWindowClicks::Mode::take);
    platform::eventPump().dispatchNextEvent(kPassWait);
    keepInFront(dialog);
    *itemOut = dialog->takeItemHit();
    if (*itemOut != 0 || !clicks.clicked())
        return 0;
    *itemOut = static_cast<SInt16>(kDialogItemOtherWindow + windowType_FB(clicks.window()));
    return *itemOut;
}

SInt32 Modal_Dialog_RTC(SInt16* itemOut, DialogRef dialog)
{
    core::idle();
    if (!dialog) {
        platform::eventPump().processPendingEvents();
        *itemOut = 0;
        return 0;
    }
    const platform::OtherWindowClicks clicks(dialog->window, platform::OtherWindowClicks::Mode::watch);
    platform::eventPump().processPendingEvents();
    *itemOut = dialog->takeItemHit();
    if (*itemOut == 0 && clicks.clicked() && windowType_FB(clicks.window()) == RTC_BUTTON_CODE_WINDOW)
        *itemOut = kDialogItemOtherWindow;
    return 0;
}

void Draw_Connection_Lines_in_RTC_edit_window(DialogRef dialog)
{
    if (!dialog)
        return;
    Frame_Dialog_Items_of_Type(dialog, kConnectedItemType);
    dialog->grey_lines.clear();
    const std::pair<SInt16, SInt16> joined[] = {{5, 10}, {10, 19}, {10, 11}};
    for (const auto& [from, to] : joined)
        if (dialog->item(from) && dialog->item(to))
            dialog->grey_lines.emplace_back(centreOf(dialog->item(from)->rect), centreOf(dialog->item(to)->rect));
}

void Draw_Speed_Result_Bar(ConstStr255Param, double value, double total)
{
    DialogRef dialog = frontDialog();
    const DialogItem* bar = dialog ? dialog->item(kSpeedBarItem) : nullptr;
    if (!bar)
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(dialog->window->windowRef_()));
    PenNormal();
    RGBForeColor(&kSpeedBarBlack);
    FrameRect(&bar->rect);
    const double at = total > 0 ? value / total : -1;
    if (at >= 0 && at <= 1) {
        const auto x = static_cast<SInt16>(
            std::min<double>(bar->rect.right - 1, bar->rect.left + (bar->rect.right - bar->rect.left) * at));
        RGBForeColor(&kSpeedTickGrey);
        MoveTo(x, static_cast<SInt16>(bar->rect.top + kSpeedTickTop));
        LineTo(x, static_cast<SInt16>(bar->rect.top + kSpeedTickBottom));
        RGBForeColor(&kSpeedBarBlack);
    }
    SetPort(saved);
}

void Draw_All_Draw_Speed_Result_Bars(double measured)
{
    for (const double reference : kReferenceSpeedCounts)
        Draw_Speed_Result_Bar(nullptr, reference, measured);
}

SInt32 Do_Get_lead_time_mini_Dialog(double* leadTime)
{
    Clear_Message_Insert_Strings();
    if (dialogTemplates().count(kLeadTimeTemplate) == 0)
        DIALOG__Register_Template(kLeadTimeTemplate, leadTimeDescription());
    *leadTime = 0;
    DialogRef dialog = nullptr;
    GrafPtr savedPort = nullptr;
    if (SetUp_Show_Dialog(kLeadTimeTemplate, &dialog, MODAL_DIALOG_WINDOW, &savedPort, g_Standard_Dlg_corner, true) != 0)
        return 1;
    Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, kLeadTimeTranslations, 12);
    SInt16 item = 0;
    while (item != kLeadTimeOK)
        Modal_Dialog_GENERIC(&item, dialog);
    Get_Double_From_Dialog(dialog, kLeadTimeField, leadTime);
    FinishUp_Dialog(dialog, &g_Standard_Dlg_corner, savedPort);
    NSCursor::arrowCursor()->set();
    return 1;
}

void DoMenu_Get_Lead_Time()
{
    double leadTime = 0;
    Do_Get_lead_time_mini_Dialog(&leadTime);
    char told[64];
    std::snprintf(told, sizeof told, "Lead time: %g s", leadTime);
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, told, kCFStringEncodingUTF8)).get());
}

void Test_Button_Edit_Dialog()
{
    if (dialogTemplates().count(kButtonEditTemplate) == 0)
        DIALOG__Register_Template(kButtonEditTemplate, buttonEditDescription());
    DialogRef dialog = nullptr;
    GrafPtr savedPort = nullptr;
    if (SetUp_Show_Dialog(kButtonEditTemplate, &dialog, MODAL_DIALOG_WINDOW, &savedPort, g_Standard_Dlg_corner, true) != 0)
        return;
    Draw_Connection_Lines_in_RTC_edit_window(dialog);
    Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, 1, 12);
    runOnTimer(dialog, savedPort, Modal_Dialog_RTC);
}

void Test_Dialog_Items()
{
    if (dialogTemplates().count(kTestDialogTemplate) == 0)
        DIALOG__Register_Template(kTestDialogTemplate, testDialogDescription());
    auto run = std::make_shared<Test_Dialog_Run>();
    if (SetUp_Show_Dialog(kTestDialogTemplate, &run->dialog, MODAL_DIALOG_WINDOW, &run->saved_port,
                          g_Standard_Dlg_corner, true) != 0)
        return;
    run->list = std::make_unique<Dialog_List_Class__>();
    run->list->Link_Dialog_Item_To_list_class_and_INITIALISE(run->dialog, kTestList);
    fillWithWindowTitles(*run->list, run->dialog->window);
    NSMenu* menu = nullptr;
    Initialise_PopUp_Dialog_Menu(run->dialog, kTestPopupMenuID, kTestPopup, CFSTR("Position"), &run->popup, &menu);
    for (CFStringRef position : {CFSTR("Goalkeeper"), CFSTR("Defender"), CFSTR("Forward")})
        run->popup->addItemWithTitle(position);
    run->popup->setHidden(false);
    Do_Standard_Dialog_Translations_and_Language_SetUp(run->dialog, 1, 12);
    Frame_Dialog_Items_of_Type(run->dialog, kUserDialogItem);
    run->list->Update_Vertical_ScrollBar();
    run->timer = NSTimer::scheduledTimerWithTimeInterval(kTestDialogPoll, true, [run](NSTimer* timer) {
        const SInt16 item = run->dialog->takeItemHit();
        if (item == kTestCheck)
            (Is_Button_On(run->dialog, kTestCheck) ? Dim_Button_Dialog : UnDim_Button_Dialog)(run->dialog, kTestRadio);
        if (item == kTestPopup && Handle_PopUp_Menu_Control(run->dialog, run->popup)) {
            Str255 chosen;
            Get_Control_Menu_Item_Text(run->popup, chosen);
            Put_String_in_Dialog(run->dialog, kTestField, chosen);
        }
        if (item != kTestOK && item != kTestCancel)
            return;
        timer->invalidate();
        run->list.reset();
        FinishUp_Dialog(run->dialog, &g_Standard_Dlg_corner, run->saved_port);
        run->dialog = nullptr;
    });
}
