// The matrix settings sheet, built in code.
#include "analysis/matrix/matrix_settings_sheet.h"

#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "core/window_types.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "ui/cocoa_translation.h"
#include "ui/controls/default_button.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/named_actions.h"
#include "ui/windows/window_registry.h"

using namespace matrix;

namespace {

constexpr CGFloat kWidth = 360;
constexpr CGFloat kHeight = 220;
constexpr CGFloat kLeft = 20;

constexpr UInt32 code(const char (&c)[5])
{
    return UInt32(UInt8(c[0])) << 24 | UInt32(UInt8(c[1])) << 16 | UInt32(UInt8(c[2])) << 8 | UInt32(UInt8(c[3]));
}

// The last non-empty title the sheet accepted (one for the program).
CFRef<CFStringRef>& lastTitle()
{
    static CFRef<CFStringRef> title;
    return title;
}

// The common tail of both reloads.
void refreshAfterReload(MATRIX__View& m)
{
    m.sort_matrix(1);
    m.recount_needed = true;
    m.full_refresh();
    m.update_text_label();
    m.check_toolbar_items();
    m.update_timeline_alert();
    m.resize_all_Views();
}

void reload(MATRIX__View& m, bool recount)
{
    m.remember_for_undo();
    m.select_all();
    m.remove_selected_columns_and_rows();
    m.collect_all_labels_and_rows_from_timeline();
    m.update_matrix_as_timeline_has_been_modified();
    refreshAfterReload(m);
    if (recount)
        m.update_quick();
}

// A changed matrix asks to be saved when its window closes.
void markChanged(MATRIX__View& m) { ++m.change_count; }

class MatrixSettingsSheet : public NSWindowController {
public:
    explicit MatrixSettingsSheet(MatrixId matrix) : matrix_(matrix) { window(); }

    NSWindow* sheet = nullptr;
    NSTextField* title = nullptr;
    NSButton* labels = nullptr;
    NSButton* columns = nullptr;
    NSButton* replace = nullptr;

    void loadWindow() override
    {
        auto* made = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kWidth, kHeight),
                                                                NSWindowStyleMaskTitled);
        made->setReleasedWhenClosed(false);
        made->setTitle(CFSTR("Matrix settings"));
        auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        NSWindow_setContentView(made, content);
        content->release();
        CGFloat y = kHeight - 44;
        NSTextField* caption = NSTextField::labelWithString(CFSTR("Title:"));
        caption->setFrameOrigin(NSMakePoint(kLeft, y + 3));
        content->addSubview(caption);
        title = new NSTextField(NSMakeRect(kLeft + 50, y, kWidth - 2 * kLeft - 50, 22));
        title->setTarget(this);
        title->setAction(CFSTR("title_action:"));
        title->setKeyFilter(GUI__MyStringKeyFilter);
        content->addSubview(title);
        title->release();
        labels = addTickBox(content, CFSTR("Count labels"), CFSTR("tick_action:"), y -= 32);
        columns = addTickBox(content, CFSTR("Add new labels as columns"), CFSTR("tick_action:"), y -= 26);
        replace = addTickBox(content, CFSTR("Replace values"), CFSTR("tick_action:"), y -= 26);
        addPushButton(content, CFSTR("Reload and count"), CFSTR("load_action:"), kLeft, 130);
        addPushButton(content, CFSTR("Reload"), CFSTR("reload_action:"), kLeft + 140, 90);
        NSButton* ok = addPushButton(content, CFSTR("OK"), CFSTR("ok_action:"), kWidth - kLeft - 80, 80);
        ok->setKeyEquivalent(CFSTR("\r"));
        sheet = made;
        setWindow(made);
        made->release();
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        static const NamedAction<MatrixSettingsSheet> kActions[] = {
            {"title_action:", &MatrixSettingsSheet::title_action}, {"tick_action:", &MatrixSettingsSheet::tick_action},
            {"load_action:", &MatrixSettingsSheet::load_action},   {"reload_action:", &MatrixSettingsSheet::reload_action},
            {"ok_action:", &MatrixSettingsSheet::ok_action},
        };
        return performNamedAction<MatrixSettingsSheet>(this, kActions, action, sender) ||
               NSWindowController::tryToPerform_with(action, sender);
    }

private:
    NSButton* addButton(NSView* parent, NSButtonType type, CFStringRef text, CFStringRef action, NSRect frame)
    {
        auto* button = new NSButton(frame);
        button->setButtonType(type);
        button->setTitle(text);
        button->setTarget(this);
        button->setAction(action);
        parent->addSubview(button);
        button->release();
        return button;
    }

    NSButton* addTickBox(NSView* parent, CFStringRef text, CFStringRef action, CGFloat y)
    {
        return addButton(parent, NSButtonTypeSwitch, text, action, NSMakeRect(kLeft, y, kWidth - 2 * kLeft, 22));
    }

    NSButton* addPushButton(NSView* parent, CFStringRef text, CFStringRef action, CGFloat x, CGFloat width)
    {
        return addButton(parent, NSButtonTypeMomentaryPushIn, text, action, NSMakeRect(x, 12, width, 28));
    }

    MATRIX__View* matrix() const { return MATRIX__View::find(matrix_); }

    void title_action(NSObject*)
    {
        if (MATRIX__View* m = matrix())
            title->setStringValue(mgTitleEventHandler(*m, title->stringValue()));
    }

    void tick_action(NSObject* sender)
    {
        MATRIX__View* m = matrix();
        auto* button = dynamic_cast<NSButton*>(sender);
        if (!m || !button)
            return;
        const UInt32 command = button == labels ? code("LABE") : button == columns ? code("ADDC") : code("REPC");
        mg_Matrix_SettingsHandler(*m, command, button->state() == NSControlStateValueOn);
    }

    void load_action(NSObject*)
    {
        if (MATRIX__View* m = matrix())
            mg_Matrix_SettingsHandler(*m, code("LOAD"), false);
    }

    void reload_action(NSObject*)
    {
        if (MATRIX__View* m = matrix())
            mg_Matrix_SettingsHandler(*m, code("RELO"), false);
    }

    void ok_action(NSObject*)
    {
        if (MATRIX__View* m = matrix())
            mg_Matrix_SettingsHandler(*m, code("ok  "), false);
    }

    MatrixId matrix_;
};

}  // namespace

bool mg_Matrix_SettingsHandler(MATRIX__View& m, UInt32 command, bool ticked)
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return false;
    }
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    switch (command) {
    case code("ADDC"):
        m.update_columns = ticked;
        markChanged(m);
        defaults->setBool_forKey(ticked, CFSTR("KQMatrixUpdateColumns"));
        return true;
    case code("LABE"):
        m.count_instance = !ticked;
        m.recount_needed = true;
        m.full_refresh();
        m.update_text_label();
        m.check_toolbar_items();
        markChanged(m);
        defaults->setBool_forKey(m.count_instance, CFSTR("KQMatrixCountInstances"));
        return true;
    case code("REPC"):
        m.replace_values = ticked ? 1 : 0;
        markChanged(m);
        return true;
    case code("LOAD"):
    case code("RELO"):
        reload(m, command == code("LOAD"));
        return true;
    case code("ok  "):
        if (m.settings_sheet) {
            auto* controller = static_cast<MatrixSettingsSheet*>(m.settings_sheet.get());
            NSWindow* parent = m.window ? NSWindow::fromWindowRef(m.window) : nullptr;
            if (parent && NSWindow::isLive(parent))
                parent->endSheet(controller->sheet);
            controller->sheet->orderOut();
            m.settings_sheet = {};
        }
        return true;
    default:
        return false;
    }
}

CFStringRef mgTitleEventHandler(MATRIX__View& m, CFStringRef text)
{
    if (text && CFStringGetLength(text) > 0) {
        m.remember_for_undo();
        lastTitle() = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
        m.set_Title(text);
        return m.get_Title();
    }
    return lastTitle() ? lastTitle().get() : m.get_Title();
}

NSWindow* MATRIX__View::show_settings_sheet()
{
    NSWindow* parent = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!parent || !NSWindow::isLive(parent)) {
        matrixLog("Window is NULL in show_settings_sheet");
        return nullptr;
    }
    if (settings_sheet)
        return static_cast<MatrixSettingsSheet*>(settings_sheet.get())->sheet;
    load_all_globals();
    auto controller = CFRef<NSObject*>::adopt(new MatrixSettingsSheet(id()));
    auto* sheet = static_cast<MatrixSettingsSheet*>(controller.get());
    if (!sheet->sheet) {
        matrixLog("Unable to show sheet err=%d", -1);
        return nullptr;
    }
    Translate_XB(sheet->sheet);
    sheet->title->setStringValue(get_Title());
    sheet->labels->setState(count_instance ? NSControlStateValueOff : NSControlStateValueOn);
    sheet->columns->setState(update_columns ? NSControlStateValueOn : NSControlStateValueOff);
    sheet->replace->setState(replace_values ? NSControlStateValueOn : NSControlStateValueOff);
    parent->beginSheet(sheet->sheet);
    settings_sheet = controller;
    return sheet->sheet;
}
