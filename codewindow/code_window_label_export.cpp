// The Label Tree item of the code window: label buttons into a new labels master list.
#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"

namespace {

// The label of a button and its group, each when not empty, label first.
CFRef<CFArrayRef> labelPath(const CWButton* button)
{
    const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef name : {button->p_primaryName(), button->p_secondaryName()})
        if (name && CFStringGetLength(name) > 0)
            CFArrayAppendValue(path.get(), name);
    return CFRef<CFArrayRef>::retain(path.get());
}

}  // namespace

CFArrayRef CodeWindowController_XB::prv_labelButtonsToExport() const
{
    const auto selected = CFRef<CFArrayRef>::adopt(m_buttonArrayController->copySelectedObjects());
    CFArrayRef from = CFArrayGetCount(selected.get()) > 0 ? selected.get() : m_buttonArrayController->arrangedObjects();
    CFMutableArrayRef labels = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(from); ++i) {
        const auto* button = static_cast<const CWButton*>(CFArrayGetValueAtIndex(from, i));
        if (button->p_codeButtonType() == CWButtonType_Label)
            CFArrayAppendValue(labels, button);
    }
    return labels;
}

WindowRef CodeWindowController_XB::prv_exportLabelButtons()
{
    if (!m_buttonArrayController)
        return nullptr;
    const auto buttons = CFRef<CFArrayRef>::adopt(prv_labelButtonsToExport());
    const WindowRef sheet = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 1, 1, KQSpreadsheetType_LabelsList, 0);
    if (!sheet || !SPREAD_SHEET_class__::of(sheet)) {
        core::cocoa::assertionFailed("spreadsheet");
        return nullptr;
    }
    for (CFIndex i = 0; i < CFArrayGetCount(buttons.get()); ++i) {
        const CFRef<CFArrayRef> path = labelPath(static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons.get(), i)));
        if (CFArrayGetCount(path.get()) > 0 && XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(sheet, path.get(), 1) == 0)
            XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(sheet, path.get(), 0);
    }
    LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(sheet);
    ShowWindow(sheet);
    SelectWindow(sheet);
    return sheet;
}

void CodeWindowController_XB::f_exportLabels()
{
    prv_exportLabelButtons();
}

void CodeWindowController_XB::prv_exportLabels(NSObject*)
{
    prv_exportLabelButtons();
}
