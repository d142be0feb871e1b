// The timeline window's toolbar controller: the interface "Timeline_window_Y" built in code, the
// zoom buttons, and the actions of the toolbar items.
#include "timeline/window/timeline_toolbar.h"

#include "analysis/find_window.h"
#include "spreadsheet/labels_tree.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix_opening.h"
#include "spreadsheet/sheet_fill.h"
#include "codewindow/code_report_export.h"
#include "core/error_log.h"
#include "core/files/file_support.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "objects/presentation_export.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "movie/angles.h"
#include "objects/timeline_wrappers.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "movie/organiser_services.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/instance_edit/instance_movie_export.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/adding_rows.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_settings_sheet.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/toolbar_commands.h"
#include "timeline/window/window_placement.h"
#include "ui/dialogs/alerts.h"
#include "ui/controls/hold_down_menu_button.h"
#include "ui/named_actions.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"

#include <cmath>
#include <functional>
#include <string>
#include <filesystem>

namespace {

constexpr CFTypeID kTimelineToolbarControllerTypeID = 0x54544243;   // 'TTBC'

// The items of the toolbar, in order; those that the window does not show come last.
struct ItemSpec {
    const char* identifier;
    const char* label;
    const char* toolTip;
    const char* action;
};

constexpr ItemSpec kItems[] = {
    {kTimelineItemSettings, "Settings", "timeline settings", "button_SETTINGS:"},
    {kTimelineItemMakeMovie, "Make Movie", "create a movie from instances", "button_MAKE_MOVIE:"},
    {kTimelineItemEditMovie, "Edit Movie", "create an edit movie from instances", "buttonMakeEditMovie:"},
    {kTimelineItemNewRow, "New Row", "add an empty row", "button_NEW_ROW:"},
    {kTimelineItemNewRowPlus, "Row from Selection", "copy the selected instances into a new row", "button_NEW_ROW_PLUS:"},
    {kTimelineItemNote, "Note", "edit the note of the selected instance", "button_NOTE:"},
    {kTimelineItemDatabase, "Database", "export instances to a database", "button_DATABASE:"},
    {kTimelineItemReport, "Report", "create player report", "exportCodeReport:"},
    {kTimelineItemTranscription, "Transcription", "export instances to a transcription", "button_TRANSCRIPTION2:"},
    {kTimelineItemFenwyExport, "Fenwy", "export the timeline for Fenwy", "fenwyExport:"},
    {kTimelineItemSorter, "Sorter", "export instances to a sorter", "button_SORTER:"},
    {kTimelineItemOrganizer, "Organizer", "export instances to movie organizer", "button_ORGANIZER:"},
    {kTimelineItemMatrix, "Matrix", "create a matrix from the timeline", "button_MATRIX:"},
    {kTimelineItemFind, "Find", "find instances", "button_FIND:"},
    {kTimelineItemLabels, "Labels", "edit the labels tree", "button_LABELS:"},
    {kTimelineItemNewTimeline, "New Timeline", "a new timeline from the selected instances", "button_NEW_TIMELINE:"},
    {kTimelineItemGraph, "Graph", "", "button_GRAPH:"},
    {kTimelineItemBrackwater, "Brackwater", "export instances to Brackwater", "exportToBrackwater:"},
    {kTimelineItemPlaylistExport, "Playlist", "export the timeline as a presentation", "exportToPlaylist:"},
    {kTimelineItemMatrixFiles, "Matrix", "create a matrix from the timeline, or hold for the matrix files", "button_MATRIX:"},
};

constexpr const char* kHiddenItems[] = {kTimelineItemGraph,  kTimelineItemBrackwater, kTimelineItemPlaylistExport,
                                        kTimelineItemSorter, kTimelineItemFind,       kTimelineItemMatrix,
                                        kTimelineItemOrganizer, kTimelineItemLabels,  kTimelineItemNewTimeline};

CFRef<CFStringRef> cfString(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// Process-wide guards: a matrix action refuses to start while its own work runs.
bool g_matrix_running = false;
bool g_open_last_matrix_running = false;
bool g_open_matrix_running = false;

// Runs the work on the main queue after the click handling, with the timeline of the window when
// it still has one (deferred work holds the window, never the timeline). Clicks already waiting
// are dropped, so that a repeated click does not queue the work again.
void later(WindowRef window, std::function<void(Time_Line__&)> work)
{
    EVENT__Flush_Mouse();
    dispatch_async_main([window, work = std::move(work)] {
        if (Time_Line__* timeline = timelineOfWindow(window))
            work(*timeline);
    });
}

// The same, refused while the guard is set; the guard is set while the work runs.
void laterOnceAtATime(WindowRef window, bool& guard, std::function<void(Time_Line__&)> work)
{
    later(window, [&guard, work = std::move(work)](Time_Line__& timeline) {
        if (guard)
            return;
        guard = true;
        work(timeline);
        guard = false;
    });
}

bool modifierHeld(UInt32 keys)
{
    return (GetCurrentKeyModifiers() & keys) != 0;
}

bool fileExists(CFURLRef url)
{
    const std::optional<std::string> path = core::files::utf8Path(url);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

// The matrix files item's button: a quick click is the item's click; holding it shows the
// quick-load menu below it.
class TimelineMatrixButton final : public KQHoldDownMenuButton {
public:
    // As high as the text items, so that the strip keeps its height.
    static constexpr CGFloat kSide = 22;

    TimelineMatrixButton(NSToolbarItem* item, KQMatrixQuickLoadMenu* menu)
        : KQHoldDownMenuButton(NSMakeRect(0, 0, kSide + KQHoldDownTriangleWidth, kSide)), item_(item),
          menu_(CFRef<KQMatrixQuickLoadMenu*>::retain(menu)), picture_(NSImage::imageNamed(CFSTR("icon-matrix")))
    {
        setToolTip(f_localize(CFSTR("Matrix")));
        setAction([this] { item_->performClick(); });
    }
    // The matrix picture scaled to the button, then the arrow.
    void drawRect(NSRect dirtyRect) override
    {
        if (picture_)
            picture_->drawInRect(NSMakeRect(0, 0, kSide, kSide), isHighlighted() ? 0.6 : 1.0);
        KQHoldDownMenuButton::drawRect(dirtyRect);
    }
    void showPopupMenuForEvent(const NSEvent*) override
    {
        menu_->popUpMenuPositioningItem_atLocation_inView(nullptr, NSMakePoint(0, -5), this);
    }
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

private:
    NSToolbarItem* item_;   // holds this button
    CFRef<KQMatrixQuickLoadMenu*> menu_;
    NSImage* picture_;      // kept by the image cache
};

// The quick-load menu's target: it forwards to the controller until the controller goes.
class QuickLoadMenuTarget final : public NSResponder, public KQMatrixQuickLoadTarget {
public:
    explicit QuickLoadMenuTarget(Window_Super__Timeline__* controller) : controller_(controller) {}
    CFTypeID typeID() const override { return 0x544C514D; }   // 'TLQM'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        return controller_ && controller_->tryToPerform_with(action, sender);
    }
    CFURLRef recentMatrixQuickOpenURL() const override
    {
        return controller_ ? controller_->recentMatrixQuickOpenURL() : nullptr;
    }
    void detach() { controller_ = nullptr; }

private:
    Window_Super__Timeline__* controller_;
};

// The quick-load menu's fixed items, all sent to the target.
CFRef<KQMatrixQuickLoadMenu*> makeQuickLoadMenu(NSResponder* target)
{
    auto menu = CFRef<KQMatrixQuickLoadMenu*>::adopt(new KQMatrixQuickLoadMenu(CFSTR("")));
    const auto add = [&](const char* title, const char* action) {
        NSMenuItem* row = menu->addItemWithTitle_action_keyEquivalent(f_localize(cfString(title).get()),
                                                                      cfString(action).get(), CFSTR(""));
        row->setTarget(target);
    };
    add("New Matrix", "button_MATRIX:");
    add("Open Last Matrix", "openLastMatrix:");
    menu->addItem(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()).get());
    add("Select Folder...", "selectMatrixfolder:");
    return menu;
}

constexpr SInt32 kZoomScreenUpdateNests = 100;
// Lets events run for the time (the fake clock moves on in tests).
constexpr SInt32 kFirstRepeatPass = 5;
// Held on, the button repeats its step at this pace.
constexpr double kRepeatInterval = 0.1;

void runEvents(double seconds)
{
    platform::eventPump().dispatchNextEvent(seconds);
}

}  // namespace

// ---- Toolbar items ----

CFStringRef NSToolbarItem_Timeline_Y::itemIdentifier() const
{
    const std::string own = CFStringToUTF8(NSToolbarItem::itemIdentifier());
    for (const char* hidden : kHiddenItems) {
        if (own == hidden)
            return CFSTR("com.ostrell.DONT_SHOW_ICON");
    }
    return NSToolbarItem::itemIdentifier();
}

CFStringRef NSToolbarItem_Timeline_Y::label() const { return f_localize(NSToolbarItem::label()); }

CFStringRef NSToolbarItem_Timeline_Y::paletteLabel() const { return f_localize(NSToolbarItem::paletteLabel()); }

CFStringRef NSToolbarItem_Timeline_Y::toolTip() const { return f_localize(NSToolbarItem::toolTip()); }

// ---- Zoom buttons ----

void NSButton_timeline::mouseDown(const NSEvent*)
{
    if (tag() != 1 && tag() != 2)
        return;
    NSWindow* host = window();
    if (!host)
        return;
    const CFRef<NSButton_timeline*> keepAlive = CFRef<NSButton_timeline*>::retain(this);
    const WindowRef window = host->windowRef_();
    for (SInt32 passes = 1;; ++passes) {
        Point where{};
        GetGlobalMouse(&where);
        Rect content{};
        std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
        const NSRect area = convertRect_toView(bounds(), nullptr);
        const double x = where.h - content.left;
        const double y = (content.bottom - content.top) - (where.v - content.top);
        highlighted_ = x >= area.origin.x && x < area.origin.x + area.size.width && y >= area.origin.y &&
                       y < area.origin.y + area.size.height;
        setNeedsDisplay(true);
        // A click zooms one step; holding the button repeats once it has been held past the
        // first few passes (about 0.2 s), so a click that outlasts one pass is still one step.
        const bool zooms = passes == 1 || passes >= kFirstRepeatPass;
        if (Time_Line__* timeline = highlighted_ && zooms ? timelineOfWindow(window) : nullptr) {
            Disable_Screen_Updates(10);
            Zoom_Time_Bar(*timeline, tag() == 1 ? 1 : 0, kZoomButtonFactor, 0);
            timeline->dirty_file_for_CLOSE_if_auto_saving_is_ON(true);
            runEvents(0.001);
            Enable_Screen_Updates(10);
        }
        runEvents(passes < kFirstRepeatPass ? 0.1 / passes : kRepeatInterval);
        if (!Button_OSX() || !NSWindow::isLive(host))
            break;
    }
    highlighted_ = false;
    setNeedsDisplay(true);
    runEvents(0.5);
}

void NSButton_timeline::drawRect(NSRect)
{
    if (NSImage* picture = image())
        picture->drawInRect(bounds(), highlighted_ ? 0.5 : 1);
}

QWidget* NSButton_timeline::makeWidget_(QWidget* parent)
{
    return NSView::makeWidget_(parent);
}

// ---- The controller ----

Window_Super__Timeline__::~Window_Super__Timeline__()
{
    if (resizeObserver_)
        NSNotificationCenter::defaultCenter()->removeObserver(resizeObserver_);
    if (quickLoadTarget_)
        static_cast<QuickLoadMenuTarget*>(quickLoadTarget_.get())->detach();
    if (!NSWindow::isLive(c_timeline_nsWindow_nib))
        return;
    if (c_timeline_nsWindow_nib->delegate() == this)
        c_timeline_nsWindow_nib->setDelegate(nullptr);
    if (c_timeline_nsWindow_nib->nextResponder() == this)
        c_timeline_nsWindow_nib->setNextResponder(nextResponder());
    if (NSToolbar* toolbar = c_timeline_nsWindow_nib->toolbar()) {
        for (const CFRef<NSToolbarItem*>& item : toolbar->items()) {
            if (item->target() == this)
                item->setTarget(nullptr);
        }
    }
}

CFTypeID Window_Super__Timeline__::typeID() const { return kTimelineToolbarControllerTypeID; }

SInt32 Window_Super__Timeline__::setup_and_load_nib(NSWindow* window)
{
    c_timeline_nsWindow_nib = window;
    if (!window)
        return 0;
    const CFRef<NSToolbar*> toolbar = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("Timeline_window_Y")));
    std::vector<CFRef<CFStringRef>> identifiers;
    for (const ItemSpec& spec : kItems) {
        identifiers.push_back(cfString(spec.identifier));
        const CFRef<NSToolbarItem_Timeline_Y*> item =
            CFRef<NSToolbarItem_Timeline_Y*>::adopt(new NSToolbarItem_Timeline_Y(identifiers.back().get()));
        item->setLabel(cfString(spec.label).get());
        item->setPaletteLabel(cfString(spec.label).get());
        item->setToolTip(cfString(spec.toolTip).get());
        item->setTarget(this);
        item->setAction(cfString(spec.action).get());
        if (std::string(spec.identifier) == kTimelineItemMatrixFiles) {
            quickLoadTarget_ = CFRef<NSResponder*>::adopt(new QuickLoadMenuTarget(this));
            matrixQuickLoadMenu = makeQuickLoadMenu(quickLoadTarget_.get());
            item->setView(CFRef<TimelineMatrixButton*>::adopt(new TimelineMatrixButton(item.get(), matrixQuickLoadMenu.get())).get());
        }
        toolbar->addItem(item.get());
    }
    std::vector<CFStringRef> allowed;
    for (const CFRef<CFStringRef>& identifier : identifiers)
        allowed.push_back(identifier.get());
    toolbar->setAllowedItemIdentifiers(allowed);
    window->setToolbar(toolbar.get());
    awakeFromNib();
    return 0;
}

bool Window_Super__Timeline__::windowShouldClose(NSWindow* window)
{
    const Time_Line__* timeline = this->timeline();
    if (!timeline)
        return true;
    if (!timeline->window_state().c_opening_in_progress)
        WINDOW__Close_Window_using_EVENT(nullptr, window->windowRef_());
    return false;
}

bool Window_Super__Timeline__::windowShouldZoom_toFrame(NSWindow*, NSRect newFrame)
{
    if (Time_Line__* timeline = this->timeline()) {
        Disable_Screen_Updates(kZoomScreenUpdateNests);
        Zoom_Window_NS(*timeline, newFrame);
        platform::eventPump().runUntilEvent(0.1);
        Enable_Screen_Updates(kZoomScreenUpdateNests);
    }
    return false;
}

void Window_Super__Timeline__::awakeFromNib()
{
    if (!c_timeline_nsWindow_nib)
        return;
    c_timeline_nsWindow_nib->setDelegate(this);
    // A window resized by the user keeps its rows reachable and is drawn again at its new size.
    resizeObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NSWindowDidResizeNotification"), c_timeline_nsWindow_nib, [this](const NSNotification&) {
            if (Time_Line__* timeline = this->timeline()) {
                Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(*timeline);
                Update_window(*timeline);
            }
        });
    // Wheel events that no view takes reach the window, then this controller.
    if (c_timeline_nsWindow_nib->nextResponder() != this) {
        setNextResponder(c_timeline_nsWindow_nib->nextResponder());
        c_timeline_nsWindow_nib->setNextResponder(this);
    }
}

void Window_Super__Timeline__::Set_Up_Custom_Buttons()
{
    Time_Line__* timeline = this->timeline();
    if (!timeline)
        return;
    NSView* content = NSWindow_contentView(c_timeline_nsWindow_nib);
    if (!content) {
        const NSRect frame = c_timeline_nsWindow_nib->contentRectForFrameRect(c_timeline_nsWindow_nib->frame());
        const CFRef<NSView*> view =
            CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, frame.size.width, frame.size.height)));
        NSWindow_setContentView(c_timeline_nsWindow_nib, view.get());
        content = view.get();
    }
    NSImage* slider = NSImage::imageNamed(CFSTR("timeline_zoom_slider.png"));
    const CGFloat outX = (slider ? slider->size().width : 0) + 30;
    const auto makeButton = [&](NSInteger tag, CGFloat x, CFStringRef title, CFStringRef image) {
        auto* button = new NSButton_timeline(NSMakeRect(x, 0, 30, 15));
        button->setBordered(false);
        button->setTag(tag);
        button->setTitle(title);
        button->setImage(NSImage::imageNamed(image));
        button->setTarget(this);
        button->setAction(CFSTR("Button_responder:"));
        content->addSubview(button);
        return button;   // the timeline holds the creator's reference
    };
    timeline->window_state().c_zoom_button_in = makeButton(1, 0, CFSTR("+"), CFSTR("timeline_zoom_plus.png"));
    timeline->window_state().c_zoom_button_out = makeButton(2, outX, CFSTR("-"), CFSTR("timeline_zoom_minus.png"));
}

void Window_Super__Timeline__::scrollWheel(const NSEvent* event)
{
    Time_Line__* timeline = this->timeline();
    if (!timeline || !event) {
        NSResponder::scrollWheel(event);
        return;
    }
    const double horizontal = event->scrollingDeltaX();
    const double vertical = event->scrollingDeltaY();
    if (std::fabs(horizontal) > std::fabs(vertical))
        NSEVENT__Scroll_Wheel__LEFT_RIGHT_UP_DOWN(*timeline, horizontal, 0);
    else if (vertical != 0)
        NSEVENT__Scroll_Wheel__LEFT_RIGHT_UP_DOWN(*timeline, 0, vertical);
}

void Window_Super__Timeline__::magnifyWithEvent(const NSEvent* event)
{
    Time_Line__* timeline = this->timeline();
    if (!timeline || !event) {
        NSResponder::magnifyWithEvent(event);
        return;
    }
    NSEVENT__Magnify_Event(*timeline, static_cast<float>(event->magnification()));
}

Time_Line__* Window_Super__Timeline__::timeline() const
{
    return c_timeline_nsWindow_nib ? timelineOfWindow(c_timeline_nsWindow_nib->windowRef_()) : nullptr;
}

void Window_Super__Timeline__::setRecentMatrixQuickOpenURL(CFURLRef url)
{
    recentMatrixQuickOpenURL_ = CFRef<CFURLRef>::retain(url);
}

bool Window_Super__Timeline__::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static const NamedAction<Window_Super__Timeline__> kActions[] = {
        {"Button_responder:", &Window_Super__Timeline__::Button_responder},
        {"button_NEW_TIMELINE:", &Window_Super__Timeline__::button_NEW_TIMELINE},
        {"button_SETTINGS:", &Window_Super__Timeline__::button_SETTINGS},
        {"buttonMakeEditMovie:", &Window_Super__Timeline__::buttonMakeEditMovie},
        {"button_MAKE_MOVIE:", &Window_Super__Timeline__::button_MAKE_MOVIE},
        {"button_MATRIX:", &Window_Super__Timeline__::button_MATRIX},
        {"openLastMatrix:", &Window_Super__Timeline__::openLastMatrix},
        {"openMatrix:", &Window_Super__Timeline__::openMatrix},
        {"selectMatrixfolder:", &Window_Super__Timeline__::selectMatrixfolder},
        {"exportCodeReport:", &Window_Super__Timeline__::exportCodeReport},
        {"exportToBrackwater:", &Window_Super__Timeline__::exportToBrackwater},
        {"exportToPlaylist:", &Window_Super__Timeline__::exportToPlaylist},
        {"button_FIND:", &Window_Super__Timeline__::button_FIND},
        {"button_DATABASE:", &Window_Super__Timeline__::button_DATABASE},
        {"button_NOTE:", &Window_Super__Timeline__::button_NOTE},
        {"button_NEW_ROW:", &Window_Super__Timeline__::button_NEW_ROW},
        {"button_NEW_ROW_PLUS:", &Window_Super__Timeline__::button_NEW_ROW_PLUS},
        {"button_ORGANIZER:", &Window_Super__Timeline__::button_ORGANIZER},
        {"button_TRANSCRIPTION2:", &Window_Super__Timeline__::button_TRANSCRIPTION2},
        {"button_SORTER:", &Window_Super__Timeline__::button_SORTER},
        {"fenwyExport:", &Window_Super__Timeline__::fenwyExport},
        {"button_LABELS:", &Window_Super__Timeline__::button_LABELS},
        {"button_GRAPH:", &Window_Super__Timeline__::button_GRAPH},
    };
    return performNamedAction<Window_Super__Timeline__>(this, kActions, action, sender);
}

// ---- Actions ----

void Window_Super__Timeline__::Button_responder(NSObject*)
{
    Debug_(CFSTR("Timeline zoom button"), 0);
}

void Window_Super__Timeline__::button_NEW_TIMELINE(NSObject*)
{
    if (Time_Line__* timeline = this->timeline())
        timeline->createADuplicateTimelineFromSelectedInstances();
}

void Window_Super__Timeline__::button_SETTINGS(NSObject*)
{
    if (timeline())
        Timeline__Settings__::Open_on_Window(c_timeline_nsWindow_nib);
}

void Window_Super__Timeline__::buttonMakeEditMovie(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(), [](Time_Line__&) { QUICK_MOVIE__Create_Instance_Edit_movie(); });
}

void Window_Super__Timeline__::button_MAKE_MOVIE(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(),
              [](Time_Line__& timeline) { timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline")); });
}

void Window_Super__Timeline__::button_MATRIX(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    const bool live = modifierHeld(shiftKey);
    laterOnceAtATime(window, g_matrix_running, [window, live](Time_Line__& timeline) {
        if (live) {
            Create_Live_Code_Matrix(window, 3);
            return;
        }
        if (Window_Super__Timeline__* controller = timeline.window_state().window_companion) {
            if (controller->recentMatrixQuickOpenURL())
                timeline.set_changed_since_save(1);
            controller->setRecentMatrixQuickOpenURL(nullptr);
        }
        MATRIX__create2(window);
    });
}

void Window_Super__Timeline__::openLastMatrix(NSObject* sender)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    laterOnceAtATime(window, g_open_last_matrix_running, [window](Time_Line__& timeline) {
        Window_Super__Timeline__* controller = timeline.window_state().window_companion;
        if (!controller)
            return;
        const CFRef<CFURLRef> recent = CFRef<CFURLRef>::retain(controller->recentMatrixQuickOpenURL());
        if (recent && fileExists(recent.get()))
            std::ignore = MATRIX__open(recent.get(), window);
        else
            controller->button_MATRIX(nullptr);
    });
}

void Window_Super__Timeline__::openMatrix(NSObject* sender)
{
    if (!timeline())
        return;
    const auto* item = dynamic_cast<const NSMenuItem*>(sender);
    if (!item)
        return;
    const CFTypeRef represented = item->representedObject();
    if (!represented || CFGetTypeID(represented) != CFURLGetTypeID())
        return;
    const CFRef<CFURLRef> url = CFRef<CFURLRef>::retain(static_cast<CFURLRef>(represented));
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    laterOnceAtATime(window, g_open_matrix_running, [window, url](Time_Line__& timeline) {
        if (Window_Super__Timeline__* controller = timeline.window_state().window_companion)
            controller->setRecentMatrixQuickOpenURL(url.get());
        timeline.set_changed_since_save(1);
        std::ignore = MATRIX__open(url.get(), window);
    });
}

void Window_Super__Timeline__::selectMatrixfolder(NSObject*)
{
    if (timeline())
        MATRIX__choose_load_folder();
}

void Window_Super__Timeline__::exportCodeReport(NSObject*)
{
    Time_Line__* timeline = this->timeline();
    if (!timeline)
        return;
    if (!timeline->Does_TimeLine_Have_Any_visible_Instance()) {
        Msg_cf(f_localize(CFSTR("No instances for report")));
        return;
    }
    KQCodeReportTimelineExport(c_timeline_nsWindow_nib->windowRef_());
}

void Window_Super__Timeline__::exportToBrackwater(NSObject*)
{
    if (timeline())
        KQInstanceMovieExportController().exportToBrackwater();
}

void Window_Super__Timeline__::exportToPlaylist(NSObject*)
{
    if (Time_Line__* timeline = this->timeline())
        KQPresentationExportHandler::sharedHandler().exportToPlaylistWithTimeline(timeline);
}

void Window_Super__Timeline__::button_FIND(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(), [](Time_Line__&) { Create_new_ns_FIND_Window(); });
}

void Window_Super__Timeline__::button_DATABASE(NSObject*)
{
    if (Time_Line__* timeline = this->timeline())
        timeline->Export_from_Timeline_To_DATABASE_with_Cancel();
}

void Window_Super__Timeline__::button_NOTE(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    later(window, [window](Time_Line__&) { Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(window); });
}

void Window_Super__Timeline__::button_NEW_ROW(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(), [](Time_Line__&) { Do_Add_Empty_Row_from_Menu(); });
}

void Window_Super__Timeline__::button_NEW_ROW_PLUS(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(),
              [](Time_Line__& timeline) { Add_Row_from_Selected_Instances(timeline); });
}

void Window_Super__Timeline__::button_ORGANIZER(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    const bool popUp = platform::eventPump().mouseButtons() & platform::kSecondaryMouseButton ||
                       modifierHeld(controlKey | optionKey);
    later(window, [window, popUp](Time_Line__& timeline) {
        if (popUp)
            Handle_Popup_Menu_in_Movie_Organizer_Button(timeline);
        else
            Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(window);
    });
}

void Window_Super__Timeline__::button_TRANSCRIPTION2(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    later(window, [window](Time_Line__&) {
        SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
            window, 1, Option_Key() != 0);
    });
}

void Window_Super__Timeline__::button_SORTER(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    later(window, [window](Time_Line__&) {
        SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(window,
                                                                                                  0, Option_Key() != 0);
    });
}

void Window_Super__Timeline__::fenwyExport(NSObject*)
{
    if (timeline())
        later(c_timeline_nsWindow_nib->windowRef_(), [](Time_Line__& timeline) {
            if (!FenwyExporter::showFenwyCausewayInformationAlertForSource(CFSTR("timeline")))
                return;
            KQTimelineWrapper* wrapper = KQTimelineWrapper::wrap(&timeline);
            QTMovie* movie = wrapper->movie();
            KQAnalyticsAttributes attributes;
            attributes.addKey_description("TotalAngles", std::to_string(movie ? KQNumAngles(movie) : 0));
            attributes.addKey_description("VisibleAngles", std::to_string(movie ? KQNumVisibleAngles(movie) : 0));
            KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "AttemptTimelineExport", &attributes);
            const CFRef<CFMutableStringRef> xml = wrapper->timelineXMLWithExportSource(CFSTR("timeline"));
            const std::string text = CFStringToUTF8(xml.get());
            const auto data = CFRef<CFDataRef>::adopt(
                CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
            FenwyExporter::createQuillmatchZipFileForWindow(CFStringToUTF8(wrapper->title()), data.get(), movie,
                                                            CFSTR("timeline"), {});
        });
}

void Window_Super__Timeline__::button_LABELS(NSObject*)
{
    if (!timeline())
        return;
    const WindowRef window = c_timeline_nsWindow_nib->windowRef_();
    later(window, [window](Time_Line__&) { LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(window); });
}

void Window_Super__Timeline__::button_GRAPH(NSObject*) {}
