#include "analysis/matrix/matrix_window.h"

#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_file.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_views.h"
#include "analysis/matrix/plist_values.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/document_data.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/event.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/url.h"
#include "model/timeline/live_matrix_flags.h"
#include "model/timeline/time_line.h"
#include "scripting/timeline_structure.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/best_screen.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

using namespace matrix;

namespace {

// Matrix windows made without stored bounds; each is shifted 20 points further. Never lowered.
SInt32 KQMatrixWindowCount = 0;

const CFStringRef kSizeName = CFSTR("Matrix");
const CFStringRef kCommandAction = CFSTR("matrixCommand:");
const CFStringRef kMenuAction = CFSTR("matrixToolbarMenu:");
const CFStringRef kNameAction = CFSTR("matrixNameEdited:");

// The initial geometry of the window's content (points, top-left origin).
constexpr CGFloat kContentWidth = 640, kContentHeight = 480;
constexpr CGFloat kOrganiserTop = 36, kOrganiserHeight = 30;
constexpr CGFloat kAreaTop = kOrganiserTop + kOrganiserHeight;
constexpr CGFloat kTimeBarHeight = 40;
constexpr CGFloat kResizeBar = 6;
constexpr CGFloat kInitialHeader = 100;

bool on_main_thread()
{
    if (core::isMainThread())
        return true;
    matrixLog("Function is not thread safe!");
    return false;
}

OSType four_cc(const char* code)
{
    return static_cast<OSType>((static_cast<unsigned char>(code[0]) << 24) | (static_cast<unsigned char>(code[1]) << 16) |
                               (static_cast<unsigned char>(code[2]) << 8) | static_cast<unsigned char>(code[3]));
}

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }
CFRef<CFStringRef> cf(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s.c_str())); }
std::string translated(const char* text) { return utf8(KQTranslate(cf(text).get(), nullptr)); }

// ---- Toolbar ----

struct ToolbarEntry {
    const char* identifier;
    const char* image;   // null: a menu button or a space
    const char* label;
    const char* command;
    const char* help;
};

constexpr ToolbarEntry kToolbar[] = {
    {"com.ostrell.custom.addMatrix", nullptr, "Add", nullptr, nullptr},
    {"com.ostrell.custom.removeMatrix", "icon-minus", "Remove", "REMO", "Remove selected labels or rows"},
    {"com.ostrell.carbontoolbar.swapAxisMatrix", "icon-swap-axis", "Swap Axis", "SWAP", "Swap labels of Matrix"},
    {"com.ostrell.custom.sortMatrix", nullptr, "Sort", nullptr, nullptr},
    {"com.apple.hitoolbox.toolbar.space", nullptr, nullptr, nullptr, nullptr},
    {"com.ostrell.carbontoolbar.movieMatrix", "icon-make-movie", "Movie", "MOVI", "Create movie from selected items"},
    {"com.ostrell.carbontoolbar.printer", "icon-print", "Print", "prnt", "Print Matrix"},
    {"com.ostrell.custom.exportMatrix", nullptr, "Export", nullptr, nullptr},
    {"com.ostrell.custom.shareMatrix", nullptr, "Share", nullptr, nullptr},
    {"com.ostrell.custom.organiserMatrix", "GZ_BUTTON_GENERIC__organiser", "Organiser", "MOrg",
     "Create organiser window from selection"},
    {"com.ostrell.custom.sorterMatrix", "GZ_BUTTON_GENERIC__sorter", "Sorter", "MSor", "Create sorter window from selection"},
    {"com.ostrell.custom.newTimelineMatrix", "new_Timeline", "New Timeline", "MTim", "Create timeline window from selection"},
    {"com.ostrell.custom.databaseMatrix", "GZ_BUTTON_GENERIC__database", "Database", "MDat",
     "Create Database window from selection"},
    {"com.apple.hitoolbox.toolbar.flexiblespace", nullptr, nullptr, nullptr, nullptr},
    {"com.ostrell.custom.timelineMatrix", nullptr, "Timeline", nullptr, nullptr},
    {"com.ostrell.custom.loadMatrix", nullptr, "Load", nullptr, nullptr},
    {"com.ostrell.carbontoolbar.prefsMatrix", "icon-settings", "Settings", "PREF", "Show extra settings"},
};

bool is_space(const ToolbarEntry& e) { return !e.label; }

CFRef<NSToolbar*> make_toolbar(NSResponder* target)
{
    auto toolbar = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("com.ostrell.matrixToolbar")));
    std::vector<CFStringRef> allowed;
    for (const ToolbarEntry& e : kToolbar) {
        if (is_space(e))
            continue;
        auto item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(cf(e.identifier).get()));
        item->setLabel(KQTranslate(cf(e.label).get(), nullptr));
        item->setPaletteLabel(item->label());
        item->setTarget(target);
        if (e.command) {
            item->setImage(NSImage::imageNamed(cf(e.image).get()));
            item->setTag(static_cast<NSInteger>(four_cc(e.command)));
            item->setAction(kCommandAction);
            item->setToolTip(KQTranslate(cf(e.help).get(), nullptr));
        } else {
            item->setAction(kMenuAction);
        }
        toolbar->addItem(item.get());
        allowed.push_back(item->itemIdentifier());
    }
    toolbar->setAllowedItemIdentifiers(allowed);
    return toolbar;
}

// ---- The name field ----

class NameField : public NSTextField {
public:
    using NSTextField::NSTextField;
    bool becomeFirstResponder() override
    {
        if (MATRIX__View* m = MATRIX__matrix_of(window() ? window()->windowRef_() : nullptr))
            m->focus_area = 4;
        return NSTextField::becomeFirstResponder();
    }
};

// ---- The window ----

class MatrixWindow : public KQWindow, public NSWindowDelegate {
public:
    MatrixWindow(NSRect content, std::unique_ptr<MATRIX__View> matrix)
        : KQWindow(content, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
                                NSWindowStyleMaskResizable),
          matrix_(std::move(matrix))
    {
        setDelegate(this);
        keyToken_ = NSNotificationCenter::defaultCenter()->addObserver(
            NSWindowDidBecomeKeyNotification, nullptr,
            [this](const NSNotification& n) { setActive(n.object() == static_cast<const void*>(this)); });
    }
    ~MatrixWindow() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(keyToken_);
        setDelegate(nullptr);
    }

    MATRIX__View* matrix() const { return matrix_.get(); }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        MATRIX__View* m = matrix();
        const auto* item = dynamic_cast<const NSToolbarItem*>(sender);
        if (!m)
            return false;
        if (CFEqual(action, kCommandAction) && item)
            return MATRIX__handle_command(*m, static_cast<OSType>(item->tag()));
        if (CFEqual(action, kMenuAction) && item) {
            NSMenu* menu = MATRIX__toolbar_menu(*m, item->itemIdentifier());
            if (menu)
                platform::popUpContextMenu_forView(menu, m->root_control);
            return menu != nullptr;
        }
        if (CFEqual(action, kNameAction)) {
            if (m->focus_area == 4)
                m->focus_area = 1;
            if (m->name_field)
                MATRIX__name_edited(*m, m->name_field->stringValue());
            m->full_refresh();
            return true;
        }
        return KQWindow::tryToPerform_with(action, sender);
    }

    void keyDown(const NSEvent* event) override
    {
        MATRIX__View* m = matrix();
        if (!m || !MATRIX__handle_key(*m, event->keyCode()))
            KQWindow::keyDown(event);
    }

    void scrollWheel(const NSEvent* event) override
    {
        MATRIX__View* m = matrix();
        if (!m)
            return;
        if (event->scrollingDeltaY() != 0)
            row_ScrollBar32BitActionProc(*m, event->scrollingDeltaY() > 0 ? kMatrixScrollUpArrow : kMatrixScrollDownArrow);
        if (event->scrollingDeltaX() != 0)
            column_ScrollBar32BitActionProc(*m,
                                            event->scrollingDeltaX() > 0 ? kMatrixScrollUpArrow : kMatrixScrollDownArrow);
    }

    bool windowShouldClose(NSWindow*) override { return askToSave(); }

    void windowWillClose(NSWindow*) override
    {
        NSWindow_saveFrameUsingName(this, kSizeName);
        WINDOW_LIST_PRV__Remove_Window(windowRef_());
        matrix_.reset();
    }

    // Asks whether to save a changed matrix: false when the user cancels or the save fails.
    bool askToSave()
    {
        MATRIX__View* m = matrix();
        if (!m || m->change_count <= 0)
            return true;
        switch (GUI__Alert_Save_Cancel_DontSave_Sheet_Wait(windowRef_(), CFSTR("Save changes to matrix"), nullptr, nullptr)) {
        case kHICommandOK: return MATRIX__save(windowRef_(), false);
        case kHICommandOther: return true;
        default: return false;
        }
    }

private:
    void setActive(bool active)
    {
        MATRIX__View* m = matrix();
        if (!m || m->window_active == active)
            return;
        m->window_active = active;
        m->full_refresh();
        MATRIX__window_activated(*m, active);
    }

    std::unique_ptr<MATRIX__View> matrix_;
    NSNotificationCenter::Token keyToken_ = 0;
};

MatrixWindow* matrix_window(WindowRef window)
{
    return window ? dynamic_cast<MatrixWindow*>(NSWindow::fromWindowRef(window)) : nullptr;
}

// ---- Building the content ----

template <typename V, typename... A>
V* add_view(NSView* parent, A&&... args)
{
    auto view = CFRef<V*>::adopt(new V(std::forward<A>(args)...));
    parent->addSubview(view.get());
    return view.get();
}

NSView* part(NSView* parent, NSRect frame, ViewKind kind) { return add_view<MatrixPartView>(parent, frame, kind); }

void build_views(MatrixWindow& window, MATRIX__View& m, NSSize content)
{
    auto root = CFRef<MatrixPartView*>::adopt(new MatrixPartView({{0, 0}, content}, ViewKind::content));
    NSWindow_setContentView(&window, root.get());
    m.root_control = root.get();

    m.name_field = add_view<NameField>(root.get(), NSRect{{10, 8}, {200, 22}});
    m.name_field->setTarget(&window);
    m.name_field->setAction(kNameAction);
    m.name_field->setKeyFilter(GUI__MyStringKeyFilter);
    m.timeline_alert_text = add_view<NSTextField>(root.get(), NSRect{{220, 10}, {content.width - 230, 18}});
    m.timeline_alert_text->setEditable(false);
    m.timeline_alert_text->setBezeled(false);
    m.timeline_alert_text->setDrawsBackground(false);
    // The continuous export's progress bar, its "Export" label and its idle mark.
    m.continuous_export_views[0] = add_view<NSProgressIndicator>(root.get(), NSRect{{content.width - 150, 10}, {36, 18}});
    for (int i = 1; i < 3; ++i)
        m.continuous_export_views[i] = add_view<NSTextField>(root.get(), NSRect{{content.width - 150 + i * 40.0, 10}, {36, 18}});
    for (NSView* view : m.continuous_export_views)
        view->setHidden(true);
    static_cast<NSTextField*>(m.continuous_export_views[1])->setStringValue(KQTranslate(CFSTR("Export"), nullptr));
    static_cast<NSTextField*>(m.continuous_export_views[1])->setEditable(false);

    m.organiser_view = part(root.get(), {{0, kOrganiserTop}, {content.width, kOrganiserHeight}}, ViewKind::organiser);
    const CGFloat area_height = content.height - kTimeBarHeight - kAreaTop;
    m.matrix_area = part(root.get(), {{0, kAreaTop}, {content.width, area_height}}, ViewKind::area);
    const NSRect cells{{kInitialHeader, kInitialHeader}, {g_MATRIX_Minimum_info_size * 1.0, g_MATRIX_Minimum_info_size * 1.0}};
    m.column_view = part(m.matrix_area, {{cells.origin.x, 0}, {cells.size.width, cells.origin.y}}, ViewKind::column_header);
    m.row_view = part(m.matrix_area, {{0, cells.origin.y}, {cells.origin.x, cells.size.height}}, ViewKind::row_header);
    m.info_view = part(m.matrix_area, cells, ViewKind::cells);
    m.row_total_view = part(m.matrix_area, {{cells.origin.x + cells.size.width, cells.origin.y}, {25, cells.size.height}},
                            ViewKind::row_totals);
    m.column_total_view = part(m.matrix_area, {{cells.origin.x, cells.origin.y + cells.size.height}, {cells.size.width, 25}},
                               ViewKind::column_totals);
    m.time_range_view = part(root.get(), {{0, content.height - kTimeBarHeight}, {content.width, kTimeBarHeight}},
                             ViewKind::time_range);
    m.resize_north_view = part(root.get(), {{0, 0}, {cells.size.width, kResizeBar}}, ViewKind::resize_north);
    m.resize_west_view = part(root.get(), {{0, 0}, {kResizeBar, cells.size.height}}, ViewKind::resize_west);
    m.column_scroll_bar = add_view<ScrollBar>(root.get(), NSRect{{0, 0}, {cells.size.width, kScrollBarThickness}}, true);
    m.row_scroll_bar = add_view<ScrollBar>(root.get(), NSRect{{0, 0}, {kScrollBarThickness, cells.size.height}}, false);
    MATRIX__View* matrix = &m;
    m.column_scroll_bar->action = [matrix](SInt16 part, SInt32 value) {
        if (part)
            column_ScrollBar32BitActionProc(*matrix, part);
        else {
            matrix->column_scroll_bar->setValue(value);
            column_ScrollBar32BitActionProc(*matrix, 0);
        }
    };
    m.row_scroll_bar->action = [matrix](SInt16 part, SInt32 value) {
        if (part)
            row_ScrollBar32BitActionProc(*matrix, part);
        else {
            matrix->row_scroll_bar->setValue(value);
            row_ScrollBar32BitActionProc(*matrix, 0);
        }
    };
    m.on_column_width_grown = [matrix] {
        for (NSView* v : {matrix->column_view, matrix->column_total_view, matrix->row_total_view})
            if (v)
                v->setNeedsDisplay(true);
        matrix->set_Horizontal_ScrollBar();
    };
}

// The content rectangle to open at: the stored place shifted 20 points per window opened so.
NSRect default_placement(MatrixWindow& window)
{
    NSRect frame = window.frame();
    if (const std::optional<NSRect> stored = NSWindow_frameStoredUnderName(kSizeName))
        frame = *stored;
    const CGFloat shift = 20.0 * KQMatrixWindowCount++;
    frame.origin.x += shift;
    frame.origin.y -= shift;
    return frame;
}

void set_header_sizes(MATRIX__View& m, float column_height, float row_width)
{
    NSRect I = m.info_view->frame();
    const CGFloat far_y = I.origin.y + I.size.height, far_x = I.origin.x + I.size.width;
    if (column_height >= g_MATRIX_Minimum_column_and_row_size) {
        I.origin.y = m.column_view->frame().origin.y + column_height;
        I.size.height = std::max<CGFloat>(0, far_y - I.origin.y);
    }
    if (row_width >= g_MATRIX_Minimum_column_and_row_size) {
        I.origin.x = m.row_view->frame().origin.x + row_width;
        I.size.width = std::max<CGFloat>(0, far_x - I.origin.x);
    }
    m.info_view->setFrame(I);
}

}  // namespace

// ---- Finding windows ----

MATRIX__View* MATRIX__matrix_of(WindowRef window)
{
    MatrixWindow* w = matrix_window(window);
    return w && NSWindow::isLive(w) ? w->matrix() : nullptr;
}

std::vector<WindowRef> MATRIX__windows()
{
    std::vector<WindowRef> found;
    for (NSWindow* w : NSWindow::windows())
        if (auto* mw = dynamic_cast<MatrixWindow*>(w); mw && mw->matrix())
            found.push_back(mw->windowRef_());
    return found;
}

std::vector<CFStringRef> MATRIX__toolbar_identifiers()
{
    std::vector<CFStringRef> identifiers;
    for (const ToolbarEntry& e : kToolbar)
        identifiers.push_back(__CFStringMakeConstantString(e.identifier));
    return identifiers;
}

// ---- Building the window ----

WindowRef MATRIX__window(std::unique_ptr<MATRIX__View> matrix, CFStringRef title, const Rect* bounds,
                         float column_header_height, float row_header_width, bool update_lists)
{
    if (!matrix || !on_main_thread())
        return nullptr;
    matrix->recount_needed = true;
    MATRIX__View& m = *matrix;
    auto* window = new MatrixWindow({{0, 0}, {kContentWidth, kContentHeight}}, std::move(matrix));
    m.window = window->windowRef_();
    build_views(*window, m, {kContentWidth, kContentHeight});
    if (update_lists)
        m.update_label_list_and_row_list();
    CFRef<NSToolbar*> toolbar = make_toolbar(window);
    window->setToolbar(toolbar.get());
    if (title)
        m.set_Title(title);
    window->setTitle(m.get_Title() ? m.get_Title() : CFSTR("Matrix"));
    m.column_scroll_bar->setValue(0);
    m.row_scroll_bar->setValue(0);
    if (bounds && bounds->right > bounds->left && bounds->bottom > bounds->top) {
        SizeWindow(window->windowRef_(), bounds->right - bounds->left, bounds->bottom - bounds->top, false);
        MoveWindow(window->windowRef_(), bounds->left, bounds->top, false);
    } else
        window->setFrame_display(default_placement(*window), false);
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, window->windowRef_());
    WINDOW_LIST_PRV__Add_Window(window->windowRef_(), kMatrixWindowType, &m, kMatrixWindowType);
    set_header_sizes(m, column_header_height, row_header_width);
    m.resize_all_Views();
    if (column_header_height < g_MATRIX_Minimum_column_and_row_size ||
        row_header_width < g_MATRIX_Minimum_column_and_row_size)
        m.resize_headers_to_maximum();
    m.create_menus();
    m.update_continuous_GUI(false);
    ++g_a_LIVE_CODE_MATRIX_WINDOW_window_exists;
    window->makeKeyAndOrderFront();
    m.window_active = true;
    m.full_refresh();
    return window->windowRef_();
}

// ---- Header sizes ----

void MATRIX__View::resize_headers_to_maximum()
{
    if (!info_view)
        return;
    if (column_header_height <= 0 && num_columns() == 0)
        column_header_height = g_MATRIX_Minimum_column_and_row_size;
    if (row_header_width <= 0 && num_rows() == 0)
        row_header_width = g_MATRIX_Minimum_column_and_row_size;
    const NSRect I = info_view->frame();
    const CGFloat M = g_MATRIX_Minimum_info_size;
    info_view->setFrame({{I.origin.x + I.size.width - M, I.origin.y + I.size.height - M}, {M, M}});
    resize_header_dimensions();
}

void MATRIX__View::resize_header_dimensions()
{
    if (!info_view || !column_view || !row_view)
        return;
    NSRect I = info_view->frame();
    const CGFloat M = g_MATRIX_Minimum_info_size, minimum = g_MATRIX_Minimum_column_and_row_size;
    I.size = {std::max<CGFloat>(I.size.width, M), std::max<CGFloat>(I.size.height, M)};
    const NSRect before = I;
    const auto hold = [&](CGFloat& start, CGFloat& size, CGFloat header_start, SInt32 wanted) {
        const CGFloat far = start + size;
        const CGFloat distance = start - header_start;
        if (wanted > 0 && distance > wanted)
            start = header_start + wanted;
        if (start - header_start < minimum)
            start = header_start + minimum;
        size = far - start;
    };
    hold(I.origin.y, I.size.height, column_view->frame().origin.y, column_header_height);
    hold(I.origin.x, I.size.width, row_view->frame().origin.x, row_header_width);
    if (I.origin.x != info_view->frame().origin.x || I.origin.y != info_view->frame().origin.y ||
        I.size.width != info_view->frame().size.width || I.size.height != info_view->frame().size.height ||
        before.size.width != I.size.width) {
        info_view->setFrame(I);
        update_hiViews_using_InfoView();
    }
}

// ---- Window state ----

void MATRIX__View::full_refresh()
{
    for (NSView* v : {row_view, row_total_view, column_view, column_total_view, info_view, organiser_view, time_range_view})
        if (v)
            v->setNeedsDisplay(true);
    update_text_label();
    check_toolbar_items();
}

void MATRIX__View::update_time()
{
    if (time_range_view)
        time_range_view->setNeedsDisplay(true);
}

void MATRIX__View::update_text_label()
{
    if (!name_field) {
        matrixLog("label text box seems to be missing");
        return;
    }
    CFStringRef name = get_Organiser_Name();
    name_field->setHidden(!name);
    if (!name)
        return;
    if (focus_area != 4) {
        if (CFStringGetLength(name) > 25) {
            auto cut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
            auto start = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, name, CFRangeMake(0, 23)));
            CFStringAppend(cut.get(), start.get());
            CFStringAppend(cut.get(), CFSTR("..."));
            name_field->setStringValue(cut.get());
        } else {
            name_field->setStringValue(name);
        }
    }
    name_field->setEnabled(!is_organiser_auto_name());
}

void MATRIX__View::update_continuous_GUI(bool busy)
{
    if (auto* progress = static_cast<NSProgressIndicator*>(continuous_export_views[0])) {
        const bool shown = web_continuous && busy &&
                           Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Matrix"), CFSTR("Show_progress_bar_when_continuous_updating"));
        progress->setHidden(!shown);
        shown ? progress->startAnimation(nullptr) : progress->stopAnimation(nullptr);
    }
    continuous_export_views[1] ? continuous_export_views[1]->setHidden(!web_continuous) : void();
    continuous_export_views[2] ? continuous_export_views[2]->setHidden(!(web_continuous && !busy)) : void();
}

void MATRIX__View::check_toolbar_items()
{
    NSWindow* w = NSWindow::fromWindowRef(window);
    NSToolbar* toolbar = w ? w->toolbar() : nullptr;
    if (!toolbar)
        return;
    const bool any_instance = is_any_instance_selected();
    bool removable = false;
    if (focus_area == 1) {
        for (const MATRIX__Select_Entry& e : select.entries())
            if ((e.is_whole_raw_column() && e.raw_column < num_raw_columns()) ||
                (e.is_whole_raw_row() && e.raw_row < num_raw_rows()))
                removable = true;
    } else if (focus_area == 2) {
        removable = select.get_sorted_selected_organiser(0) > 0;
    }
    const struct {
        const char* identifier;
        bool enabled;
    } states[] = {
        {"com.ostrell.carbontoolbar.movieMatrix", any_instance},
        {"com.ostrell.custom.sorterMatrix", any_instance},
        {"com.ostrell.custom.organiserMatrix", any_instance},
        {"com.ostrell.custom.databaseMatrix", any_instance},
        {"com.ostrell.custom.newTimelineMatrix", select.is_anything_selected()},
        {"com.ostrell.custom.removeMatrix", removable},
        {"com.ostrell.custom.exportMatrix", true},
    };
    for (const auto& s : states)
        if (NSToolbarItem* item = toolbar->itemWithIdentifier(__CFStringMakeConstantString(s.identifier)))
            item->setEnabled(s.enabled);
}

// ---- Time range ----

void MATRIX__View::set_end_time(double t)
{
    if (!get_Timeline())
        end_movie_time = std::max(t, 0.0);
}

void MATRIX__View::set_start_selected_time(double t)
{
    const double end = get_end_time();
    start_selected_time = std::min(std::max(t, 0.0), end);
    const double range_end = end_selected_time < 0 ? end : end_selected_time;
    if (start_selected_time > range_end)
        end_selected_time = start_selected_time;
}

void MATRIX__View::set_end_selected_time(double t)
{
    const double end = get_end_time();
    double e = std::max(t, 0.0);
    if (e > end) {
        end_selected_time = -1;
        e = end;
    } else {
        end_selected_time = e;
    }
    if (std::max(start_selected_time, 0.0) > e)
        start_selected_time = e;
}

bool MATRIX__View::is_any_value_in_column_not_zero(SInt32 c, bool selected_only) const
{
    for (SInt32 r = 0; r < num_rows(); ++r)
        if (get_Value(c, r) > 0 && (!selected_only || select.is_cell_selected(c, r)))
            return true;
    return false;
}

// ---- Scroll bars ----

namespace {

SInt32 scroll_step(SInt16 part)
{
    switch (part) {
    case kMatrixScrollUpArrow: return -1;
    case kMatrixScrollDownArrow: return 1;
    case kMatrixScrollPageUp: return -10;
    case kMatrixScrollPageDown: return 10;
    default: return 0;
    }
}

}  // namespace

void column_ScrollBar32BitActionProc(MATRIX__View& m, SInt16 part)
{
    if (!m.column_scroll_bar)
        return;
    m.column_scroll_bar->setValue(m.column_scroll_bar->value() + scroll_step(part));
    m.first_visible_column = m.column_scroll_bar->value();
    for (NSView* v : {m.info_view, m.column_view, m.column_total_view})
        if (v)
            v->setNeedsDisplay(true);
}

void row_ScrollBar32BitActionProc(MATRIX__View& m, SInt16 part)
{
    if (!m.row_scroll_bar)
        return;
    m.row_scroll_bar->setValue(m.row_scroll_bar->value() + scroll_step(part));
    m.first_visible_row = m.row_scroll_bar->value();
    for (NSView* v : {m.info_view, m.row_view, m.row_total_view})
        if (v)
            v->setNeedsDisplay(true);
}

// ---- Making, opening, saving and closing ----

WindowRef MATRIX__create2(WindowRef window)
{
    if (!on_main_thread())
        return nullptr;
    load_all_globals();
    save_all_globals();
    auto matrix = std::make_unique<MATRIX__View>();
    if (!window)
        window = Front_Window_Of_Type(TIMELINE_WINDOW);
    CFRef<CFStringRef> title = CFRef<CFStringRef>::retain(CFSTR("Matrix"));
    const auto last_component = [](WindowRef w) {
        NSWindow* ns = NSWindow::fromWindowRef(w);
        return Timeline_Window_Name(ns ? ns->title() : nullptr);
    };
    const SInt32 type = window ? windowType_F(window) : 0;
    if (type == CODE_WINDOW_2) {
        title = last_component(window);
        auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(NSWindow::fromWindowRef(window)));
        CodeWindowDocument_XB* document = controller ? controller->document() : nullptr;
        auto buttons = CFRef<CWDocument*>::adopt(CWDocument::init());
        if (document)
            buttons->setButtons(document->p_codeButtons());
        matrix->collect_all_buttons_from_code2(buttons.get());
        matrix->sort_matrix(1);
    } else if (type == TIMELINE_WINDOW) {
        if (Time_Line__* timeline = Class_TiLi(window)) {
            title = last_component(window);
            if (timeline->unique_ID()[0] == 0)
                timeline->stamp_new_unique_ID();
            matrix->add_timeline(timeline->unique_ID());
            matrix->collect_all_labels_and_rows_from_timeline();
            matrix->sort_matrix(matrixPreference("columns_sort_group") ? 3 : 1);
        } else {
            matrixLog("Window does not have object ptr in MATRIX__create");
        }
    } else if (window) {
        matrixLog("Unknown window is trying to create matrix");
    }
    return MATRIX__window(std::move(matrix), title.get(), nullptr, -1, -1, false);
}

MATRIX__View* MATRIX__create(CFDictionaryRef dict)
{
    if (!on_main_thread())
        return nullptr;
    load_all_globals();
    save_all_globals();
    std::unique_ptr<MATRIX__View> matrix = MATRIX__create_model(dict);
    if (!matrix)
        return nullptr;
    MATRIX__View* m = matrix.get();
    const Rect bounds = m->file_bounds;
    CFRef<CFStringRef> title = CFRef<CFStringRef>::retain(m->get_Title() ? m->get_Title() : CFSTR("Unknown title"));
    if (!MATRIX__window(std::move(matrix), title.get(), bounds.right != 0 ? &bounds : nullptr, m->file_column_height,
                        m->file_row_width, true))
        return nullptr;
    return m;
}

OSStatus MATRIX__open(CFURLRef url) { return MATRIX__open(url, nullptr, Rect{}); }
OSStatus MATRIX__open(CFURLRef url, WindowRef timeline_window) { return MATRIX__open(url, timeline_window, Rect{}); }

OSStatus MATRIX__open(CFURLRef url, WindowRef timeline_window, const Rect& bounds)
{
    OSStatus status = kMatrixOpenFailed;
    std::unique_ptr<MATRIX__View> matrix = MATRIX__open_model(url, timeline_window, bounds, &status);
    if (!matrix)
        return status;
    const Rect place = matrix->file_bounds;
    CFRef<CFStringRef> title = CFRef<CFStringRef>::retain(matrix->get_Title());
    const float column_height = matrix->file_column_height, row_width = matrix->file_row_width;
    return MATRIX__window(std::move(matrix), title.get(), place.right != 0 ? &place : nullptr, column_height, row_width,
                          true)
               ? 0
               : kMatrixOpenFailed;
}

bool MATRIX__save(WindowRef window, bool save_as)
{
    if (!on_main_thread())
        return false;
    if (!window) {
        matrixLog("Window is NULL in MATRIX__save");
        return false;
    }
    MATRIX__View* m = MATRIX__matrix_of(window);
    if (!m) {
        matrixLog("getwrefcon failed in MATRIX__save");
        return false;
    }
    CFRef<CFURLRef> url = m->file_url;
    const bool asking = save_as || !url;
    if (asking) {
        platform::SavePanelRequest request;
        request.title = "Save Matrix As...";
        request.proposedName = utf8(m->get_Title());
        request.requiredExtension = "GZmatx";
        const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
        if (!answer.confirmed)
            return false;
        url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cf(answer.path).get(), kCFURLPOSIXPathStyle, false));
        auto name = CFRef<CFURLRef>::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, url.get()));
        auto stem = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(name.get()));
        m->set_Title(stem.get());
        if (NSWindow* w = NSWindow::fromWindowRef(window))
            w->setTitle(stem.get());
    }
    const bool saved = m->save(url.get());
    if (saved) {
        if (!asking)
            NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url.get());
        m->change_count = 0;
    } else {
        platform::Alert alert;
        alert.messageText = translated("Problem saving");
        platform::prompts().runAlert(alert);
    }
    return saved;
}

bool MATRIX__quit(WindowRef window)
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return true;
    }
    if (!window)
        return true;
    MatrixWindow* w = matrix_window(window);
    if (!w || !w->matrix()) {
        matrixLog("No WRefCon in MATRIX__quit");
        return true;
    }
    if (!w->askToSave())
        return false;
    w->close();
    return true;
}

bool MATRIX__is_file_open(WindowRef window, CFURLRef url)
{
    if (!window) {
        matrixLog("Window is NULL in MATRIX__is_file_open");
        return false;
    }
    MATRIX__View* m = MATRIX__matrix_of(window);
    if (!m) {
        matrixLog("No refcon in MATRIX__is_file_open");
        return false;
    }
    return m->file_url && url && CFEqual(CFURLGetString(m->file_url.get()), CFURLGetString(url));
}

CFURLRef MATRIX__get_Save_url(WindowRef window)
{
    if (!window) {
        matrixLog("Window is NULL in MATRIX__Get_save_url");
        return nullptr;
    }
    MATRIX__View* m = MATRIX__matrix_of(window);
    if (!m) {
        matrixLog("No WRefCon in MATRIX__Get_save_url");
        return nullptr;
    }
    return m->file_url.get();
}
