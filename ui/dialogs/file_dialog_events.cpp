#include "ui/dialogs/file_dialog_events.h"

#include "ui/services.h"
#include "core/input_state.h"

SInt32 g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
SInt32 g_Nav_Serv_do_once = 0;
std::string g_format_menuName_Nav_Serv;
SInt32 g_NavCBStarted = 0;
SInt32 g_been_here_Nav_Serv = 0;
SInt32 g_extra_custom_rect_height_Nav_Serv = 0;
SInt32 g_do_another_dis_able_open_button_Nav_Serv = 0;
SInt32 sg_last_custom_item_pointer_over = 0;
SInt32 g_continue_button_was_clicked = 0;
std::string g_remember_Text_Dialog_Item_Contents_A;
std::string g_remember_Text_Dialog_Item_Contents_B;
FSSpec g_remember_default_Nav_Serv_FSSpec{};
double g_last_vRefNum_and_size = 0;

namespace {

constexpr const char* kCodeMatrixFormat = "Code matrix organizer";
constexpr SInt16 kCustomAreaTopGap = 5;
constexpr SInt16 kCustomAreaHeight = 40;
constexpr SInt16 kCustomAreaWidth = 200;
constexpr SInt32 kOpenButtonUpdates = 10;
constexpr SInt16 kButtonGap = 20;


void drawDiskSpace(NavCBRec* callback)
{
    if (const auto draw = uiServices().drawDiskSpace)
        draw(callback, 1);
}

void keepEvent(const NavCBRec& callback)
{
    if (const auto keep = uiServices().keepDialogEvent)
        keep(callback.what, callback.when, callback.where, callback.modifiers);
}

void customise(NavCBRec& callback)
{
    if (g_been_here_Nav_Serv)
        return;
    Rect& area = callback.customRect;
    const SInt16 top = area.top;
    area.top = static_cast<SInt16>(top + kCustomAreaTopGap);
    area.bottom = static_cast<SInt16>(top + g_extra_custom_rect_height_Nav_Serv + kCustomAreaHeight);
    area.right = static_cast<SInt16>(area.left + kCustomAreaWidth);
    g_been_here_Nav_Serv = 1;
}

void start(NavCBRec& callback)
{
    if (callback.hideSaveFileExtension)
        callback.hideSaveFileExtension();
    g_NavCBStarted = 1;
    g_been_here_Nav_Serv = 0;
    g_do_another_dis_able_open_button_Nav_Serv = kOpenButtonUpdates;
    sg_last_custom_item_pointer_over = 0;
    g_continue_button_was_clicked = 0;
    g_remember_Text_Dialog_Item_Contents_A.clear();
    g_remember_Text_Dialog_Item_Contents_B.clear();
    g_remember_default_Nav_Serv_FSSpec = FSSpec{};
    if (g_special_Nav_Serv_dialog == kNavServFolderButtonsDialog && callback.layOutTwoButtons)
        callback.layOutTwoButtons(kButtonGap);
    drawDiskSpace(&callback);
}

}  // namespace

void my_Nav_Serv_Generic_EventProc(SInt32 message, NavCBRec* callback, void*)
{
    if (g_Nav_Serv_do_once) {
        if (g_special_Nav_Serv_dialog == kNavServCodeMatrixOpenDialog)
            g_format_menuName_Nav_Serv = kCodeMatrixFormat;
        g_Nav_Serv_do_once = 0;
    }
    if (!callback || !callback->window)
        return;
    if (g_NavCBStarted && callback->frontWindow)
        drawDiskSpace(callback);
    switch (message) {
    case kNavCBEvent:
        if (callback->what == kNavEventMouseUp) {
            keepEvent(*callback);
            Set_Double_Click_Flag();
        } else if (callback->what == kNavEventUpdate) {
            g_last_vRefNum_and_size = 0;
            keepEvent(*callback);
            drawDiskSpace(callback);
        }
        break;
    case kNavCBCustomize:
        customise(*callback);
        break;
    case kNavCBStart:
        start(*callback);
        break;
    case kNavCBAdjustRect:
        g_last_vRefNum_and_size = 0;
        drawDiskSpace(callback);
        break;
    case kNavCBNewLocation:
        drawDiskSpace(callback);
        break;
    case kNavCBSelectEntry:
        g_do_another_dis_able_open_button_Nav_Serv = kOpenButtonUpdates;
        break;
    case kNavCBPopupMenuSelect:
        g_format_menuName_Nav_Serv = callback->menuItemName;
        g_last_vRefNum_and_size = 0;
        drawDiskSpace(callback);
        break;
    default:
        break;
    }
    sg_last_custom_item_pointer_over = callback->itemUnderMouse;
}

platform::PanelEventProc FILE_DIALOG__Event_Procedure(FILE_DIALOG__Format_Name formatName)
{
    return [formatName](platform::PanelCallback& panel) {
        NavCBRec callback;
        callback.frontWindow = panel.frontWindow;
        callback.context = panel.context;
        callback.contextHeight = static_cast<SInt16>(panel.areaBottom);
        callback.location = panel.folder;
        callback.customRect = Rect{static_cast<SInt16>(panel.areaTop), static_cast<SInt16>(panel.areaLeft),
                                   static_cast<SInt16>(panel.areaBottom), static_cast<SInt16>(panel.areaRight)};
        callback.what = static_cast<UInt16>(panel.what);
        callback.when = panel.when;
        callback.where = Point{static_cast<SInt16>(panel.y), static_cast<SInt16>(panel.x)};
        callback.modifiers = panel.modifiers;
        callback.itemUnderMouse = panel.controlUnderMouse;
        if (panel.message == platform::PanelCallback::formatChoice) {
            if (formatName) {
                callback.menuItemName = formatName(panel.accessory);
            } else if (panel.chosenControl >= 0 && static_cast<std::size_t>(panel.chosenControl) < panel.accessory.size()) {
                const platform::AccessoryControl& chosen = panel.accessory[static_cast<std::size_t>(panel.chosenControl)];
                if (chosen.choice >= 0 && static_cast<std::size_t>(chosen.choice) < chosen.items.size())
                    callback.menuItemName = chosen.items[static_cast<std::size_t>(chosen.choice)];
            }
        }
        callback.hideSaveFileExtension = panel.hideExtension;
        if (panel.layOutButtons)
            callback.layOutTwoButtons = [lay = panel.layOutButtons](SInt16 gap) { lay(gap); };
        my_Nav_Serv_Generic_EventProc(panel.message, &callback, nullptr);
        panel.areaTop = callback.customRect.top;
        panel.areaLeft = callback.customRect.left;
        panel.areaBottom = callback.customRect.bottom;
        panel.areaRight = callback.customRect.right;
    };
}
