#include "timeline/window/labels_master_list_editor.h"

#include "codewindow/legacy/code_input_modes.h"
#include "core/flags.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_text_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/menu_list_editor_frame.h"
#include "ui/dialogs/messages.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRibbonHeight = 40;
constexpr CGFloat kButtonWidth = 64;
constexpr CGFloat kButtonHeight = 28;

const CFStringRef kButtonAction = CFSTR("ribbonButton:");

// ---- The list as lines ----

// The lines of a list whose lines end with a carriage return (the last one may lack it).
std::vector<std::string> listLines(const std::string& list)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find('\r', start);
        lines.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return lines;
}

std::string joinedList(const std::vector<std::string>& lines)
{
    std::string list;
    for (const std::string& line : lines)
        list += line + '\r';
    return list;
}

// Where each line of the editor's text starts and ends (the end at its newline or the text's end),
// in UTF-16 units.
struct LineSpan {
    CFIndex start;
    CFIndex end;
};
std::vector<LineSpan> lineSpans(CFStringRef text)
{
    std::vector<LineSpan> spans;
    const CFIndex length = CFStringGetLength(text);
    CFIndex start = 0;
    for (CFIndex i = 0; i < length; ++i) {
        if (CFStringGetCharacterAtIndex(text, i) == '\n') {
            spans.push_back({start, i});
            start = i + 1;
        }
    }
    if (start < length)
        spans.push_back({start, length});
    return spans;
}

Edit_Instance_Labels_List_for_TIMELINE* editorOf(const Time_Line__& timeline)
{
    return Edit_Instance_Labels_List_for_TIMELINE::of(timeline.window_state().labels_master_list_window);
}

// ---- The ribbon ----

class RibbonView : public NSView {
public:
    RibbonView(NSRect frame, Edit_Instance_Labels_List_for_TIMELINE& editor) : NSView(frame), editor_(editor)
    {
        const char* titles[] = {"Sort", "Undo"};
        for (SInt32 n = 0; n < 2; ++n) {
            auto button = CFRef<NSButton*>::adopt(
                new NSButton(NSMakeRect(10 + n * (kButtonWidth + 10), (kRibbonHeight - kButtonHeight) / 2, kButtonWidth,
                                        kButtonHeight)));
            button->setTitle(translatedMessage(__CFStringMakeConstantString(titles[n])).get());
            button->setTag(n + 1);
            button->setTarget(this);
            button->setAction(kButtonAction);
            addSubview(button.get());
        }
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        const auto* button = dynamic_cast<const NSButton*>(sender);
        if (!CFEqual(action, kButtonAction) || !button)
            return NSView::tryToPerform_with(action, sender);
        editor_.Handle_Click_In_Ribbon(static_cast<SInt32>(button->tag()));
        return true;
    }

    // The two texts centred right of the buttons.
    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        const NSRect all = bounds();
        const auto title = CFRef<CFStringRef>::adopt(editor_.ribbonTitle());
        const CGFloat left = 10 + 2 * (kButtonWidth + 10);
        Draw_Menu_List_Editor_Ribbon(current ? current->CGContext() : nullptr, all, left, left,
                                     all.size.height - 13 - 9, title.get());
    }

private:
    Edit_Instance_Labels_List_for_TIMELINE& editor_;
};

// The editor's own undo: the last sort of its timeline's list, when that is the recorded undo.
bool undoLastSort(Time_Line__& timeline)
{
    if (g_last_undo_action != kUndoLabelsMasterList || g_last_undo_Window != timeline.window_ref())
        return false;
    Undo_Edit_Labels_master_list__IS_THIS_USED_2011_08_29(timeline);
    Zero_flag_for_Undo();
    return true;
}

class EditorWindowKind : public WindowKind {
public:
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override
    {
        const auto* editor = Edit_Instance_Labels_List_for_TIMELINE::of(window ? window->windowRef_() : nullptr);
        Time_Line__* linked = editor ? timelineOfWindow(editor->c_linked_TIMELINE_Window) : nullptr;
        return !redo && linked && undoLastSort(*linked);
    }
};

}  // namespace

// ---- The editor ----

Edit_Instance_Labels_List_for_TIMELINE::Edit_Instance_Labels_List_for_TIMELINE(Time_Line__& timeline, const Rect& bounds)
{
    if (!Exists(timeline.window_ref()))
        return;
    c_ribbon_height = kRibbonHeight;
    if (!Initialise_Text_Window(bounds, EDIT_LABELS_LIST_TIMELINE_WINDOW,
                                translatedMessage(CFSTR("Labels master list")).get(),
                                [this](NSRect frame) { return new RibbonView(frame, *this); }))
        return;
    textView()->setTextDidChange([this] { c_modified = true; });

    c_linked_TIMELINE_Window = timeline.window_ref();
    timeline.window_state().labels_master_list_window = c_window;
    c_closing_observer = Close_Window_With_Timeline(&c_window, timeline.window_unique_number());
    Copy_Labels_Master_Menu_List_from_TIMELINE_to_Menu_List_Editor();
}

Edit_Instance_Labels_List_for_TIMELINE::~Edit_Instance_Labels_List_for_TIMELINE()
{
    NSNotificationCenter::defaultCenter()->removeObserver(c_closing_observer);
    unlink();
}

void Edit_Instance_Labels_List_for_TIMELINE::unlink()
{
    if (Time_Line__* linked = timeline())
        if (WindowRef& link = linked->window_state().labels_master_list_window; link == c_window)
            link = nullptr;
}

Edit_Instance_Labels_List_for_TIMELINE* Edit_Instance_Labels_List_for_TIMELINE::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != EDIT_LABELS_LIST_TIMELINE_WINDOW)
        return nullptr;
    return static_cast<Edit_Instance_Labels_List_for_TIMELINE*>(
        static_cast<BASE_TEXT_Class*>(Object_Ptr(window, EDIT_LABELS_LIST_TIMELINE_WINDOW)));
}

Time_Line__* Edit_Instance_Labels_List_for_TIMELINE::timeline() const
{
    return timelineOfWindow(c_linked_TIMELINE_Window);
}

SInt32 Edit_Instance_Labels_List_for_TIMELINE::Copy_Labels_Master_Menu_List_from_TIMELINE_to_Menu_List_Editor()
{
    const Time_Line__* linked = timeline();
    if (!linked) {
        Msg(translatedMessage(CFSTR("A Timeline window is required for this operation.")).get());
        return 1;
    }
    textView()->setString(Menu_List_As_Editor_Text(linked->menu_list_text()).get());
    c_modified = false;
    return 0;
}

void Edit_Instance_Labels_List_for_TIMELINE::Handle_Click_In_Ribbon(SInt32 button)
{
    Time_Line__* linked = timeline();
    if (!linked)
        return;
    if (button == kUndoButton) {
        undoLastSort(*linked);
        return;
    }
    if (button != kSortButton)
        return;
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(*linked);
    SInt32 first = 0;
    SInt32 last = 0;
    Get_Start_and_End_Selection_rows_in_Edit_Labels_master_list(*linked, first, last);
    if (first <= 0 || last <= 0) {
        Msg(translatedMessage(CFSTR("Please select some text to sort.")).get());
        return;
    }
    Prepare_Undo_for_Edit_Labels_master_list(*linked);
    Sort_Timeline_Edit_Labels_Master_List_Alphabetically(*linked, first, last);
    Set_Edit_Labels_master_list_SELECTION_to_start_and_end_rows(*linked, first, last);
}

void Edit_Instance_Labels_List_for_TIMELINE::Will_Change_Text_From_Clipboard()
{
    Time_Line__* linked = timeline();
    if (!linked)
        return;
    linked->set_changed_since_save(1);
    Prepare_Undo_for_Edit_Labels_master_list(*linked);
}

CFStringRef Edit_Instance_Labels_List_for_TIMELINE::ribbonTitle() const
{
    NSWindow* host = Exists(c_linked_TIMELINE_Window) ? NSWindow::fromWindowRef(c_linked_TIMELINE_Window) : nullptr;
    return CFStringCreateCopy(nullptr, host && host->title() ? host->title() : CFSTR(""));
}

void Edit_Instance_Labels_List_for_TIMELINE::windowWillClose(NSWindow* window)
{
    if (Time_Line__* linked = timeline())
        Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(*linked);
    unlink();
    Forget_Closing_Window(window);
    delete this;
}

SInt32 Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE()
{
    if (g_CAPTURING_HD)
        return 0;
    Time_Line__* timeline = timelineOfWindow(Front_NSWindow_Of_Type(TIMELINE_WINDOW));
    if (!timeline) {
        Msg(translatedMessage(CFSTR("A Timeline window is required for this operation.")).get());
        return 1;
    }
    CODING_MODE__Start_EDIT_Mode_ALL();
    if (Edit_Instance_Labels_List_for_TIMELINE* open = editorOf(*timeline)) {
        SelectWindow(open->window());
        return 0;
    }
    auto* editor = new Edit_Instance_Labels_List_for_TIMELINE(*timeline, Menu_List_Editor_Bounds(kRibbonHeight));
    if (!editor->window()) {
        delete editor;
        return 0;
    }
    ShowWindow(editor->window());
    SelectWindow(editor->window());
    NSWindow_makeFirstResponder(NSWindow::fromWindowRef(editor->window()), editor->textView());
    return 0;
}

// ---- The timeline's side ----

SInt32 Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(Time_Line__& timeline)
{
    Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    if (!editor)
        return -1;
    if (editor->c_modified) {
        editor->c_modified = false;
        timeline.set_menu_list_text(Menu_List_From_Editor_Text(editor->textView()->string()));
    }
    return 0;
}

SInt32 Prepare_Undo_for_Edit_Labels_master_list(Time_Line__& timeline)
{
    Zero_flag_for_Undo();
    Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    if (!editor)
        return 0;
    Prepare_Undo(kUndoLabelsMasterList, timeline.window_ref());
    auto& state = timeline.window_state();
    const CFRange selection = editor->textView()->selectedRange();
    state.labels_master_list_undo_start = static_cast<SInt32>(selection.location);
    state.labels_master_list_undo_end = static_cast<SInt32>(selection.location + selection.length);
    timeline.set_menu_list_text(Menu_List_From_Editor_Text(editor->textView()->string()));
    state.labels_master_list_undo_text = timeline.menu_list_text();
    return 0;
}

SInt32 Undo_Edit_Labels_master_list__IS_THIS_USED_2011_08_29(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    timeline.set_menu_list_text(state.labels_master_list_undo_text);
    Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    if (!editor)
        return 0;
    Update_Menu_list_handle_for_TextEdit_window_and_Invalidate(timeline);
    editor->textView()->setSelectedRange(CFRangeMake(state.labels_master_list_undo_start,
                                                     state.labels_master_list_undo_end - state.labels_master_list_undo_start));
    editor->c_modified = true;
    return 0;
}

void Get_Start_and_End_Selection_rows_in_Edit_Labels_master_list(Time_Line__& timeline, SInt32& first, SInt32& last)
{
    first = 0;
    last = 0;
    const Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    const CFRange selection = editor ? editor->textView()->selectedRange() : CFRangeMake(0, 0);
    if (selection.length <= 0)
        return;
    const CFIndex start = selection.location;
    const CFIndex end = selection.location + selection.length;
    const std::vector<LineSpan> spans = lineSpans(editor->textView()->string());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].start <= start && start <= spans[i].end)
            first = static_cast<SInt32>(i + 1);
        if (spans[i].start < end && spans[i].end >= end - 1)
            last = static_cast<SInt32>(i + 1);
    }
}

SInt32 Get_The_Total_Number_of_CR_separated_words_in_Edit_Labels_Master_List(const Time_Line__& timeline)
{
    return static_cast<SInt32>(listLines(timeline.menu_list_text()).size());
}

SInt32 Set_Edit_Labels_master_list_SELECTION_to_start_and_end_rows(Time_Line__& timeline, SInt32 first, SInt32 last)
{
    Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    if (!editor)
        return -1;
    const std::vector<LineSpan> spans = lineSpans(editor->textView()->string());
    if (spans.empty())
        return -1;
    last = std::min<SInt32>(last, static_cast<SInt32>(spans.size()));
    first = std::max<SInt32>(first, 1);
    if (first > last)
        return -1;
    const CFIndex start = spans[static_cast<std::size_t>(first - 1)].start;
    const CFIndex end = spans[static_cast<std::size_t>(last - 1)].end + 1;
    editor->textView()->setSelectedRange(CFRangeMake(start, end - start));
    return 0;
}

SInt32 Sort_Timeline_Edit_Labels_Master_List_Alphabetically(Time_Line__& timeline, SInt32 first, SInt32 last)
{
    std::vector<std::string> lines = listLines(timeline.menu_list_text());
    const auto count = static_cast<SInt32>(lines.size());
    if (count < 2)
        return 0;
    first = first <= 0 ? 1 : first;
    last = last <= 0 ? count : std::min(last, count);
    struct Keyed {
        CFRef<CFStringRef> key;
        std::string line;
    };
    std::vector<Keyed> sorted;
    for (SInt32 i = first - 1; i < last; ++i) {
        std::string& line = lines[static_cast<std::size_t>(i)];
        sorted.push_back({CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(line)), std::move(line)});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        return CFStringCompare(a.key.get(), b.key.get(), kLooseTitleCompare) == kCFCompareLessThan;
    });
    for (std::size_t n = 0; n < sorted.size(); ++n)
        lines[static_cast<std::size_t>(first - 1) + n] = std::move(sorted[n].line);
    timeline.set_menu_list_text(joinedList(lines));
    Update_Menu_list_handle_for_TextEdit_window_and_Invalidate(timeline);
    timeline.set_changed_since_save(1);
    return 0;
}

SInt32 Update_Menu_list_handle_for_TextEdit_window_and_Invalidate(Time_Line__& timeline)
{
    Edit_Instance_Labels_List_for_TIMELINE* editor = editorOf(timeline);
    if (!editor)
        return -1;
    editor->Copy_Labels_Master_Menu_List_from_TIMELINE_to_Menu_List_Editor();
    return 0;
}

void registerLabelsMasterListEditor()
{
    WINDOW__Register_Kind(EDIT_LABELS_LIST_TIMELINE_WINDOW, std::make_unique<EditorWindowKind>());
}

Undo_Kinds labelsMasterListUndoKinds()
{
    return {{kUndoLabelsMasterList, {nullptr, [](WindowRef window) -> SInt32 {
                 Time_Line__* timeline = timelineOfWindow(window);
                 if (!timeline)
                     return -1;
                 return Undo_Edit_Labels_master_list__IS_THIS_USED_2011_08_29(*timeline);
             }}}};
}
