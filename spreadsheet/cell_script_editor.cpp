#include "cell_script_editor.h"

#include "scripting/script_manager.h"
#include "scripting/script_record.h"
#include "scripting/script_run.h"
#include "scripting/script_text_view.h"
#include "spread_sheet.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/layout_views.h"
#include "ui/windows/screen_rects.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr CGFloat kWidth = 420;
constexpr CGFloat kHeight = 320;
constexpr CGFloat kMargin = 12;
constexpr CGFloat kRow = 24;
constexpr CGFloat kErrorHeight = 40;
constexpr CGFloat kExecuteWidth = 90;

// The title field tells the editor of every edit as it is typed.
class ScriptTitleField : public NSTextField {
public:
    using NSTextField::NSTextField;
    void textDidChange() override { script_editor_WX::sharedManager().titleChanged(stringValue()); }
};

const CFStringRef kExecuteAction = CFSTR("execute_script:");

// The Execute button's target: a run of all scripts.
class ExecuteScriptsTarget final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x45584554; }   // 'EXET'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!action || !CFEqual(action, kExecuteAction))
            return NSResponder::tryToPerform_with(action, sender);
        script_controller_WX::sharedManager().execute_scripts();
        return true;
    }
};

}  // namespace

script_editor_WX& script_editor_WX::sharedManager()
{
    static script_editor_WX* const editor = new script_editor_WX;   // lives for the whole run
    return *editor;
}

void script_editor_WX::update_to_CELL(SPREADSHEET_CELL_class__& cell, SInt32 column, SInt32 row, WindowRef spreadsheet)
{
    if (!cell.details().c_Script_Data) {
        cell.editDetails().c_Script_Data = CFRef<script_data_cell_WX*>::adopt(script_data_cell_WX::init());
        cell.details().c_Script_Data->setScript_code(std::u16string_view(cell.details().c_Script_Text));
    }
    script_data_ = cell.details().c_Script_Data;
    script_data_->set_cell_row_column_spreadsheet_wPtr(row, column, spreadsheet);
    script_data_->setScript_code(std::u16string_view(cell.details().c_Script_Text));
    script_data_->setScript_title(SPREADSHEET__String(cell.details().c_Script_Title).get());
    prv_showRecord();
    prv_keepBesideCell();
}

bool script_editor_WX::set_to_cell_with_column_row_spreadsheet_wPtr(SInt32 column, SInt32 row, WindowRef spreadsheet)
{
    if (row < 1 || column < 1 || !spreadsheet) {
        std::fputs("set_to_cell_with_column: Invalid values\n", stderr);
        return false;
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(spreadsheet);
    SPREADSHEET_CELL_class__* cell = sheet ? sheet->Get_CELL_Ptr(column, row) : nullptr;
    if (!cell)
        return false;
    update_to_CELL(*cell, column, row, spreadsheet);
    return true;
}

void script_editor_WX::scriptNotValid()
{
    script_data_ = {};
    prv_showRecord();
}

void script_editor_WX::showWindow()
{
    if (!NSWindow::isLive(window_))
        prv_makeWindow();
    window_->makeKeyAndOrderFront();
    window_->makeFirstResponder(script_view_);
    prv_keepBesideCell();
}

const NSView* script_editor_WX::titleView() const
{
    return title_view_;
}

void script_editor_WX::prv_makeWindow()
{
    if (window_)
        window_->release();
    window_ = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                                  NSWindowStyleMaskResizable | NSWindowStyleMaskUtilityWindow);
    window_->setReleasedWhenClosed(false);
    window_->setTitle(KQTranslate(CFSTR("Cell script"), nullptr));
    window_->setLevel(NSFloatingWindowLevel);
    window_->setHidesOnDeactivate(true);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(window_, content);
    content->release();

    // The title row: the translated label as wide as its text, the field filling the rest.
    title_view_ = new ExpandWidthAndPlaceSubviewContinuous_WX(NSMakeRect(kMargin, kHeight - kMargin - kRow, kWidth - 2 * kMargin, kRow));
    title_view_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    content->addSubview(title_view_);
    title_view_->release();
    NSTextField* label = NSTextField::labelWithString(KQTranslate(CFSTR("Title:"), nullptr));
    label->setFrameOrigin(NSMakePoint(0, (kRow - label->frame().size.height) / 2));
    title_view_->addSubview(label);
    title_field_ = new ScriptTitleField(NSMakeRect(54, 0, kWidth - 2 * kMargin - 54, kRow));
    title_field_->setAutoresizingMask(NSViewWidthSizable);
    title_view_->addSubview(title_field_);
    title_field_->release();
    title_view_->update_size();

    const CGFloat scriptBottom = kMargin + kErrorHeight + 6;
    script_view_ = new NSTextView_script_WX(
        NSMakeRect(kMargin, scriptBottom, kWidth - 2 * kMargin, kHeight - 2 * kMargin - kRow - 6 - scriptBottom + kMargin));
    script_view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    script_view_->setScriptDidChange([this] { scriptTextChanged(script_view_->string()); });
    script_view_->setScriptDidCheck([this] { prv_showErrors(); });
    content->addSubview(script_view_);
    script_view_->release();

    static ExecuteScriptsTarget executeTarget;
    auto* execute = new NSButton(NSMakeRect(kWidth - kMargin - kExecuteWidth, kMargin, kExecuteWidth, kRow + 4));
    execute->setTitle(KQTranslate(CFSTR("Execute"), nullptr));
    execute->setTarget(&executeTarget);
    execute->setAction(kExecuteAction);
    execute->setAutoresizingMask(NSViewMinXMargin | NSViewMaxYMargin);
    content->addSubview(execute);
    execute->release();
    execute_button_ = execute;

    error_field_ = new NSTextField(NSMakeRect(kMargin, kMargin, kWidth - 3 * kMargin - kExecuteWidth, kErrorHeight));
    error_field_->setEditable(false);
    error_field_->setBezeled(false);
    error_field_->setDrawsBackground(false);
    error_field_->setTextColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.75, 0, 0, 1));
    error_field_->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
    content->addSubview(error_field_);
    error_field_->release();

    window_->setContentMinSize(NSMakeSize(title_view_->frame().size.width + 2 * kMargin, 200));
    NSWindow_center(window_);
    prv_showRecord();
}

void script_editor_WX::prv_showRecord()
{
    if (!NSWindow::isLive(window_))
        return;
    title_field_->setStringValue(script_data_ ? script_data_->script_title() : CFSTR(""));
    title_field_->setEditable(bool(script_data_));
    script_view_->setString(script_data_ ? script_data_->scriptCode() : nullptr);
    script_view_->setEditable(bool(script_data_));
    script_view_->setRecord(script_data_.get());
    if (script_data_)
        script_data_->check_script();
    script_view_->update_errors();
    prv_showErrors();
}

void script_editor_WX::prv_showErrors()
{
    if (NSWindow::isLive(window_))
        error_field_->setStringValue(
            scriptFirstErrorText(script_data_ ? script_data_->script_errors() : std::vector<KQScriptError>()).get());
}

SPREADSHEET_CELL_class__* script_editor_WX::prv_cell(SPREAD_SHEET_class__** sheet, SInt32* columnOut,
                                                     SInt32* rowOut) const
{
    *sheet = script_data_ ? SPREAD_SHEET_class__::of(script_data_->spreadsheet_window()) : nullptr;
    if (!*sheet)
        return nullptr;
    // Rows move when a sheet is sorted: the cell is the one that owns the record.
    for (SInt32 column = 1; column <= (*sheet)->c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= (*sheet)->c_nu_Rows; ++row)
            if (SPREADSHEET_CELL_class__* cell = (*sheet)->Get_CELL_Ptr(column, row);
                cell && cell->details().c_Script_Data.get() == script_data_.get()) {
                if (columnOut)
                    *columnOut = column;
                if (rowOut)
                    *rowOut = row;
                return cell;
            }
    return nullptr;
}

void script_editor_WX::prv_keepBesideCell()
{
    SPREAD_SHEET_class__* sheet = nullptr;
    SInt32 column = 0;
    SInt32 row = 0;
    if (!NSWindow::isLive(window_) || !window_->isVisible() || !prv_cell(&sheet, &column, &row))
        return;
    const Rect local = sheet->Get_Cell_Rect(column, row);
    const Rect port = Port_Rect_Global(sheet->window_ref);
    const Rect global{static_cast<SInt16>(local.top + port.top), static_cast<SInt16>(local.left + port.left),
                      static_cast<SInt16>(local.bottom + port.top), static_cast<SInt16>(local.right + port.left)};
    NSRect cell{};
    q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(global, cell);
    const NSRect frame = window_->frame();
    if (!NSIntersectsRect(frame, cell))
        return;
    // Right of the cell, else left of it where it fits on the cell's screen; its top level with the
    // cell's top.
    const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(q_SCREEN__Get_Best_Screen_to_fit_Window_on(cell));
    constexpr CGFloat kGap = 8;
    CGFloat x = NSMaxX(cell) + kGap;
    if (x + frame.size.width > NSMaxX(screen) && NSMinX(cell) - kGap - frame.size.width >= NSMinX(screen))
        x = NSMinX(cell) - kGap - frame.size.width;
    window_->setFrameOrigin(NSMakePoint(x, NSMaxY(cell) - frame.size.height));
}

void script_editor_WX::scriptTextChanged(CFStringRef text)
{
    if (!script_data_)
        return;
    script_data_->setScript_code(text);
    SPREAD_SHEET_class__* sheet = nullptr;
    SPREADSHEET_CELL_class__* cell = prv_cell(&sheet);
    if (!cell) {
        std::fputs(sheet ? "script_editor: spreadsheet cell missing\n" : "script_editor: spreadsheet missing\n", stderr);
        return;
    }
    cell->editDetails().c_Script_Text = script_data_->script_code();
    sheet->c_Dirty = 1;
}

void script_editor_WX::titleChanged(CFStringRef title)
{
    if (!script_data_)
        return;
    script_data_->setScript_title(title);
    SPREAD_SHEET_class__* sheet = nullptr;
    SPREADSHEET_CELL_class__* cell = prv_cell(&sheet);
    if (!cell) {
        std::fputs(sheet ? "script_edtor: spreadsheet cell missing\n" : "script_editor: spreadsheet missing\n", stderr);
        return;
    }
    cell->editDetails().c_Script_Title = title ? title->characters() : std::u16string();
    sheet->c_Dirty = 1;
}

SInt32 EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(WindowRef spreadsheet, SInt32 column, SInt32 row)
{
    if (column <= 0)
        return 0;
    script_editor_WX::sharedManager().set_to_cell_with_column_row_spreadsheet_wPtr(column, row, spreadsheet);
    return 1;
}

void EDIT_SCRIPT___Cell_Gone(const script_data_cell_WX* record)
{
    script_editor_WX& editor = script_editor_WX::sharedManager();
    if (record && editor.script_data() == record)
        editor.scriptNotValid();
}
