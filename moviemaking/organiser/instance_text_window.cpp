#include "instance_text_window.h"

#include "core/text/bytestring_editing.h"
#include "core/text/bytestrings.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "organiser_model.h"
#include "movie/organiser_services.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window_updates.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <cstdarg>

namespace {

constexpr SInt32 kWindowSide = 300;
constexpr SInt32 kRibbonHeight = 98;

// The window that owns the instances: a timeline or a movie organiser, else neither.
struct Owner {
    Time_Line__* timeline = nullptr;
    Movie_Organiser_Class__* organiser = nullptr;
    explicit operator bool() const { return timeline || organiser; }
};

Owner ownerOf(WindowRef window)
{
    if (!Exists(window))
        return {};
    if (windowType_F(window) == TIMELINE_WINDOW)
        return {static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)), nullptr};
    return {nullptr, Movie_Organiser_of_Window(window)};
}

// The instance's free text; null when the instance is missing.
CFRef<CFMutableStringRef>* freeTextOf(const Owner& owner, SInt32 row, SInt32 instance)
{
    if (owner.timeline) {
        instance_STRUCT* record = owner.timeline->Get_instance_struct_Handle(row, instance);
        return record ? &record->free_text : nullptr;
    }
    const ROW_movie_organiser* r = owner.organiser->Get_Row(row);
    INSTANCE_class_Movie_Organiser* clip = r ? r->Get_Instance(instance) : nullptr;
    return clip ? &clip->c_intance_free_text_cfStr : nullptr;
}

// The instance's unique id, given one when it has none; empty for a missing instance.
std::string uniqueIdOf(const Owner& owner, SInt32 row, SInt32 instance)
{
    if (!freeTextOf(owner, row, instance))
        return {};
    Str255 id{};
    if (owner.timeline) {
        owner.timeline->Set_Instance_Unique_ID_if_0(row, instance);
        owner.timeline->Get_Instance_Unique_ID(row, instance, id);
    } else {
        // The clip keeps the id it has, however short: asking for one would renew a short id.
        const INSTANCE_class_Movie_Organiser* clip = owner.organiser->Get_Instance(row, instance);
        if (clip->c_unique_ID[0] == 0)
            owner.organiser->Get_unique_ID_for_instance(row, instance, id);
        else
            Copy_(id, clip->c_unique_ID);
    }
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

// Where the instance of that id lies now; (0, 0) when it is gone.
void findById(const Owner& owner, const std::string& text, SInt32& row, SInt32& instance)
{
    row = 0;
    instance = 0;
    if (text.empty() || text.size() > 255)
        return;
    Str255 id{};
    id[0] = static_cast<UInt8>(text.size());
    std::copy(text.begin(), text.end(), id + 1);
    if (owner.timeline)
        owner.timeline->Find_Instance_with_Unique_ID(id, row, instance);
    else
        owner.organiser->Find_Instance_with_Unique_ID(id, &row, &instance);
    if (owner.organiser && !owner.organiser->Is_Row_Visible(row))
        row = instance = 0;   // a deleted clip waits in a hidden row for its undo
}

void firstSelected(const Owner& owner, SInt32& row, SInt32& instance)
{
    row = 0;
    instance = 0;
    if (owner.timeline)
        owner.timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    else
        owner.organiser->INSTANCE_SELECTED_VISIBLE_Get_First(&row, &instance);
}

void markChanged(const Owner& owner)
{
    if (owner.timeline)
        owner.timeline->set_changed_since_save(1);
    else
        owner.organiser->c_needs_saving = 1;
}

// The row's name; a new string, empty for a missing row.
CFRef<CFStringRef> rowNameOf(const Owner& owner, SInt32 row)
{
    CFStringRef name = owner.timeline ? owner.timeline->Get_Row_Name_cfStr(row) : owner.organiser->Get_Row_Name_cfStr(row);
    return name ? CFRef<CFStringRef>::adopt(name) : CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
}

CFRef<CFStringRef> translatedFormat(CFStringRef format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    CFStringRef made = CFStringCreateWithFormatAndArguments(nullptr, nullptr, format, arguments);
    va_end(arguments);
    return CFRef<CFStringRef>::adopt(made);
}

CFIndex lineCount(CFStringRef text)
{
    CFIndex lines = 1;
    for (CFIndex i = 0; i < CFStringGetLength(text); ++i) {
        const UniChar c = CFStringGetCharacterAtIndex(text, i);
        lines += c == '\r' || c == '\n';
    }
    return lines;
}

CFRef<CFStringRef> titleFor(SInt32 row, SInt32 instance)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %d, %d"),
                                                              KQTranslate(CFSTR("Edit instance"), nullptr),
                                                              static_cast<int>(row), static_cast<int>(instance)));
}

// The first instance text window, front to back, that passes the test; null when none.
template <typename Test>
WindowRef firstEditWindow(Test test)
{
    for (WindowRef w = Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW); w; w = Get_Next_Window_Of_Type(w, FREE_TEXT_EDIT_WINDOW)) {
        const MLTE_Edit_INSTANCE_class__* edit = MLTE_Edit_INSTANCE_class__::of(w);
        if (edit && test(*edit))
            return w;
    }
    return nullptr;
}

// Closes the instance text windows of the timeline about to close ("KQTimelineWillCloseNotification").
void closeWithTimeline(const NSNotification& notice)
{
    CFDictionaryRef info = notice.userInfo();
    const auto* number = info ? static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("KQTimeline"))) : nullptr;
    SInt64 closing = 0;
    if (!number || !CFNumberGetValue(number, kCFNumberSInt64Type, &closing))
        return;
    const auto linkedToClosing = [closing](const MLTE_Edit_INSTANCE_class__& edit) {
        const Owner owner = ownerOf(edit.c_linked_window);
        return owner.timeline && owner.timeline->window_unique_number() == closing;
    };
    while (WindowRef w = firstEditWindow(linkedToClosing))
        delete MLTE_Edit_INSTANCE_class__::of(w);
}

// A new window for the instance, not yet shown; null when none could be made.
MLTE_Edit_INSTANCE_class__* makeEditWindow(WindowRef owner, SInt32 row, SInt32 instance)
{
    static const bool observing [[maybe_unused]] = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("KQTimelineWillCloseNotification"), nullptr, closeWithTimeline) != 0;
    auto* edit = new MLTE_Edit_INSTANCE_class__(owner, row, instance);
    if (edit->window())
        return edit;
    delete edit;
    return nullptr;
}

void showAndFocus(MLTE_Edit_INSTANCE_class__& edit)
{
    NSWindow* host = NSWindow::fromWindowRef(edit.window());
    host->makeKeyAndOrderFront();
    NSWindow_makeFirstResponder(host, edit.textView());
}

}  // namespace

MLTE_Edit_INSTANCE_class__::MLTE_Edit_INSTANCE_class__(WindowRef owner, SInt32 row, SInt32 instance)
{
    const Owner linked = ownerOf(owner);
    if (!linked || !freeTextOf(linked, row, instance))
        return;
    c_linked_window = owner;
    c_linked_row = row;
    c_linked_instance = instance;
    c_instance_unique_id = uniqueIdOf(linked, row, instance);

    // At the top right of a wide screen; the opener moves it onto the screen that it is on.
    const Rect bounds{60, 1280 - kWindowSide, 60 + kWindowSide, 1280};
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &c_window);
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host) {
        c_window = nullptr;
        return;
    }
    host->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(c_window, BASE_CLASS_WINDOW, this, FREE_TEXT_EDIT_WINDOW);
    std::ignore = SetWindowTitleWithCFString(c_window, titleFor(row, instance).get());

    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, kWindowSide, kWindowSide)));
    content->setAutoresizesSubviews(true);
    const CGFloat textHeight = kWindowSide - kRibbonHeight;
    for (size_t n = 0; n < c_info_lines.size(); ++n) {
        // The information box's lines end 65, 77 and 89 pixels below the window's top.
        c_info_lines[n] = CFRef<NSTextField*>::retain(NSTextField::labelWithString(CFSTR("")));
        c_info_lines[n]->setFrame(NSMakeRect(11, kWindowSide - 68 - 12.0 * n, kWindowSide - 22, 12));
        c_info_lines[n]->setFontSize(9);
        c_info_lines[n]->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
        content->addSubview(c_info_lines[n].get());
    }
    c_text_view = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, kWindowSide, textHeight)));
    c_text_view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    if (CFMutableStringRef text = freeTextOf(linked, row, instance)->get())
        c_text_view->setString(text);
    c_text_view->setTextDidChange([this] { Do_Key_Down_Extras(); });
    content->addSubview(c_text_view.get());
    NSWindow_setContentView(host, content.get());
    Draw_row_and_instance_info_in_Ribbon();
}

void MLTE_Edit_INSTANCE_class__::Draw_row_and_instance_info_in_Ribbon()
{
    const Owner owner = ownerOf(c_linked_window);
    const bool linked = owner && c_linked_row != 0 && c_linked_instance != 0;
    CFRef<CFStringRef> lines[3];
    if (linked) {
        CFStringRef title = NSWindow::fromWindowRef(c_linked_window)->title();
        Str255 ordinal{};
        Get_Ordinal_Str(c_linked_instance, ordinal);
        const auto ordinalText = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, ordinal, kCFStringEncodingUTF8));
        lines[0] = translatedFormat(CFSTR("%@: %@"), KQTranslate(CFSTR("Note for"), nullptr), title);
        lines[1] = translatedFormat(CFSTR("%@: %@,  %@ %@."), KQTranslate(CFSTR("Row"), nullptr),
                                    rowNameOf(owner, c_linked_row).get(), ordinalText.get(),
                                    KQTranslate(CFSTR("instance"), nullptr));
        CFStringRef text = c_text_view->string();
        if (CFStringGetLength(text) > 0)
            lines[2] = translatedFormat(CFSTR("%@: %ld   %@: %ld"), KQTranslate(CFSTR("Characters"), nullptr),
                                        static_cast<long>(CFStringGetLength(text)),
                                        KQTranslate(CFSTR("Lines"), nullptr), static_cast<long>(lineCount(text)));
    }
    for (size_t n = 0; n < c_info_lines.size(); ++n)
        c_info_lines[n]->setStringValue(lines[n] ? lines[n].get() : CFSTR(""));
}

MLTE_Edit_INSTANCE_class__::~MLTE_Edit_INSTANCE_class__()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

void MLTE_Edit_INSTANCE_class__::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

MLTE_Edit_INSTANCE_class__* MLTE_Edit_INSTANCE_class__::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != FREE_TEXT_EDIT_WINDOW)
        return nullptr;
    return static_cast<MLTE_Edit_INSTANCE_class__*>(Object_Ptr(window, FREE_TEXT_EDIT_WINDOW));
}

SInt32 MLTE_Edit_INSTANCE_class__::Copy_TXNObject_to_Linked_Instance_CFString()
{
    const Owner owner = ownerOf(c_linked_window);
    SInt32 row = 0;
    SInt32 instance = 0;
    if (owner && c_linked_row != 0)
        findById(owner, c_instance_unique_id, row, instance);
    c_linked_row = row;
    c_linked_instance = instance;
    if (instance == 0)
        return -1;
    CFRef<CFMutableStringRef>& freeText = *freeTextOf(owner, row, instance);
    CFStringRef text = c_text_view->string();
    if (freeText && CFStringCompare(freeText.get(), text, 0) == kCFCompareEqualTo)
        return 0;
    freeText = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    markChanged(owner);
    return 0;
}

void MLTE_Edit_INSTANCE_class__::Do_Key_Down_Extras()
{
    if (GetCurrentKeyModifiers() & (optionKey | controlKey))
        return;
    if (Copy_TXNObject_to_Linked_Instance_CFString() == 0)
        Draw_Linked_Instance();
    Draw_row_and_instance_info_in_Ribbon();
}

void MLTE_Edit_INSTANCE_class__::Draw_Linked_Instance() const
{
    const Owner owner = ownerOf(c_linked_window);
    if (owner.organiser) {
        owner.organiser->Draw_All_Instances_In_Row(c_linked_row);
    } else if (owner.timeline) {
        Rect r{};
        owner.timeline->Get_Instance_rect(c_linked_row, c_linked_instance, r);
        std::ignore = InvalWindowRect(c_linked_window, &r);
    }
}

WindowRef FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(WindowRef owner, SInt32 row,
                                                                          SInt32 instance)
{
    const Owner linked = ownerOf(owner);
    if (!linked)
        return nullptr;
    const std::string id = uniqueIdOf(linked, row, instance);
    if (id.empty())
        return nullptr;
    return firstEditWindow([&](const MLTE_Edit_INSTANCE_class__& edit) {
        return edit.c_linked_window == owner && edit.c_instance_unique_id == id;
    });
}

void FREE_TEXT__Dispose_All_Free_Text_windows_linked_To_Timeline_Window(WindowRef owner)
{
    const auto linkedToOwner = [owner](const MLTE_Edit_INSTANCE_class__& edit) { return edit.c_linked_window == owner; };
    while (WindowRef w = firstEditWindow(linkedToOwner))
        delete MLTE_Edit_INSTANCE_class__::of(w);
}

SInt32 FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(WindowRef window)
{
    const WindowRef front = Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW);
    if (!front)
        return 0;
    const Owner owner = ownerOf(window);
    if (!owner)
        return -1;
    SInt32 row = 0;
    SInt32 instance = 0;
    firstSelected(owner, row, instance);
    if (instance == 0)
        return -1;
    WindowRef inFront = nullptr;
    Get_Window_in_Front_of_this(front, inFront);
    if (WindowRef open = FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(window, row, instance)) {
        if (open != front)
            SendBehind(open, inFront);
        return 0;
    }
    const NSRect frame = NSWindow::fromWindowRef(front)->frame();
    NSWindow::fromWindowRef(front)->close();
    MLTE_Edit_INSTANCE_class__* edit = makeEditWindow(window, row, instance);
    if (!edit)
        return -1;
    NSWindow* host = NSWindow::fromWindowRef(edit->window());
    host->setFrame_display(frame, true);
    host->orderFront();
    if (inFront)
        SendBehind(edit->window(), inFront);
    return 0;
}

void Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(WindowRef window)
{
    if (!window) {
        SInt32 which = 0;
        window = Front_Window_Of_Type(TIMELINE_WINDOW, MOVIE_ORGANISER_WINDOW, which);
    }
    const Owner owner = ownerOf(window);
    if (!owner)
        return;
    SInt32 row = 0;
    SInt32 instance = 0;
    firstSelected(owner, row, instance);
    if (instance == 0) {
        MSG_trans(PSTR("Please select an instance."));
        return;
    }
    if (WindowRef open = FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(window, row, instance)) {
        SelectWindow_manual(open);
        return;
    }
    MLTE_Edit_INSTANCE_class__* edit = makeEditWindow(window, row, instance);
    if (!edit)
        return;
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(edit->window()), edit->window());
    showAndFocus(*edit);
}
