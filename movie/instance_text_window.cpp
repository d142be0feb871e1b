#include "movie/instance_text_window.h"

#include "core/translation.h"
#include "core/window_types.h"
#include "movie/organiser_services.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/view.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/window_updates.h"
#include "timeline/instance.h"
#include "timeline/time_line.h"
#include "ui/best_screen.h"
#include "ui/front_windows.h"
#include "ui/translation.h"
#include "ui/window_existence.h"
#include "ui/window_registry.h"

namespace {

constexpr SInt32 kWindowSide = 300;

Time_Line__* timelineOf(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != TIMELINE_WINDOW)
        return nullptr;
    return static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
}

std::string uniqueIdOf(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    Str255 id{};
    timeline.Get_Instance_Unique_ID(row, instance, id);
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

CFRef<CFStringRef> titleFor(SInt32 row, SInt32 instance)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %d, %d"),
                                                              KQTranslate(CFSTR("Edit instance"), nullptr),
                                                              static_cast<int>(row), static_cast<int>(instance)));
}

}  // namespace

MLTE_Edit_INSTANCE_class__::MLTE_Edit_INSTANCE_class__(WindowRef timeline, SInt32 row, SInt32 instance)
{
    Time_Line__* owner = timelineOf(timeline);
    if (!owner || !owner->Get_instance_struct_Handle(row, instance))
        return;
    owner->Set_Instance_Unique_ID_if_0(row, instance);
    c_linked_window = timeline;
    c_linked_row = row;
    c_linked_instance = instance;
    c_instance_unique_id = uniqueIdOf(*owner, row, instance);

    // At the top right of a wide screen; the opener moves it onto the screen that it is on.
    const Rect bounds{60, 1280 - kWindowSide, 60 + kWindowSide, 1280};
    CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &c_window);
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host) {
        c_window = nullptr;
        return;
    }
    host->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(c_window, BASE_CLASS_WINDOW, this, FREE_TEXT_EDIT_WINDOW);
    SetWindowTitleWithCFString(c_window, titleFor(row, instance).get());

    c_text_view = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, kWindowSide, kWindowSide)));
    if (CFMutableStringRef text = owner->Get_instance_struct_Handle(row, instance)->free_text.get())
        c_text_view->setString(text);
    c_text_view->setTextDidChange([this] { Do_Key_Down_Extras(); });
    NSWindow_setContentView(host, c_text_view.get());
}

MLTE_Edit_INSTANCE_class__::~MLTE_Edit_INSTANCE_class__()
{
    if (NSWindow* host = NSWindow::fromWindowRef(c_window)) {
        host->setDelegate(nullptr);
        WINDOW_LIST_PRV__Remove_Window(c_window);
        DisposeWindow(c_window);
    }
}

void MLTE_Edit_INSTANCE_class__::windowWillClose(NSWindow* window)
{
    window->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(c_window);
    c_window = nullptr;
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
    Time_Line__* owner = timelineOf(c_linked_window);
    SInt32 row = 0;
    SInt32 instance = 0;
    if (owner && c_linked_row != 0 && !c_instance_unique_id.empty()) {
        Str255 id{};
        id[0] = static_cast<UInt8>(c_instance_unique_id.size());
        std::copy(c_instance_unique_id.begin(), c_instance_unique_id.end(), id + 1);
        owner->Find_Instance_with_Unique_ID(id, row, instance);
    }
    c_linked_row = row;
    c_linked_instance = instance;
    if (instance == 0)
        return -1;
    instance_STRUCT& record = *owner->Get_instance_struct_Handle(row, instance);
    CFStringRef text = c_text_view->string();
    if (record.free_text && CFStringCompare(record.free_text.get(), text, 0) == kCFCompareEqualTo)
        return 0;
    record.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    owner->changed_since_save = 1;
    return 0;
}

void MLTE_Edit_INSTANCE_class__::Do_Key_Down_Extras()
{
    if (GetCurrentKeyModifiers() & (optionKey | controlKey))
        return;
    if (Copy_TXNObject_to_Linked_Instance_CFString() == 0)
        Draw_Linked_Instance();
}

void MLTE_Edit_INSTANCE_class__::Draw_Linked_Instance() const
{
    Time_Line__* owner = timelineOf(c_linked_window);
    if (!owner)
        return;
    Rect r{};
    owner->Get_Instance_rect(c_linked_row, c_linked_instance, r);
    InvalWindowRect(c_linked_window, &r);
}

WindowRef FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(WindowRef timeline, SInt32 row,
                                                                          SInt32 instance)
{
    Time_Line__* owner = timelineOf(timeline);
    if (!owner || !owner->Get_instance_struct_Handle(row, instance))
        return nullptr;
    const std::string id = uniqueIdOf(*owner, row, instance);
    if (id.empty())
        return nullptr;
    for (WindowRef w = Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW); w; w = Get_Next_Window_Of_Type(w, FREE_TEXT_EDIT_WINDOW)) {
        const MLTE_Edit_INSTANCE_class__* edit = MLTE_Edit_INSTANCE_class__::of(w);
        if (edit && edit->c_linked_window == timeline && edit->c_instance_unique_id == id)
            return w;
    }
    return nullptr;
}

void FREE_TEXT__Dispose_All_Free_Text_windows_linked_To_Timeline_Window(WindowRef timeline)
{
    for (;;) {
        WindowRef w = Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW);
        while (w && (!MLTE_Edit_INSTANCE_class__::of(w) || MLTE_Edit_INSTANCE_class__::of(w)->c_linked_window != timeline))
            w = Get_Next_Window_Of_Type(w, FREE_TEXT_EDIT_WINDOW);
        if (!w)
            return;
        delete MLTE_Edit_INSTANCE_class__::of(w);
    }
}

void Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(WindowRef window)
{
    if (!window)
        window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* owner = timelineOf(window);
    if (!owner)
        return;
    SInt32 row = 0;
    SInt32 instance = 0;
    owner->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    if (instance == 0) {
        MSG_trans(PSTR("Please select an instance."));
        return;
    }
    if (WindowRef open = FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(window, row, instance)) {
        SelectWindow_manual(open);
        return;
    }
    auto* edit = new MLTE_Edit_INSTANCE_class__(window, row, instance);
    if (!edit->window()) {
        delete edit;
        return;
    }
    NSWindow* host = NSWindow::fromWindowRef(edit->window());
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(host, edit->window());
    host->makeKeyAndOrderFront();
    NSWindow_makeFirstResponder(host, edit->textView());
}
