#include "organiser_master_list_editor.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "organiser_model.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/menu_list_editor_frame.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr SInt32 kRibbonHeight = 20;

// The two texts centred in the ribbon.
class RibbonView : public NSView {
public:
    RibbonView(NSRect frame, const Edit_Instance_Labels_List_for_MOVIE_ORGANISER& editor) : NSView(frame), editor_(editor) {}

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        const NSRect all = bounds();
        const auto title = CFRef<CFStringRef>::adopt(editor_.ribbonTitle());
        Draw_Menu_List_Editor_Ribbon(current ? current->CGContext() : nullptr, all, 0, 5, all.size.height - 13 - 2,
                                     title.get());
    }

private:
    const Edit_Instance_Labels_List_for_MOVIE_ORGANISER& editor_;
};

Edit_Instance_Labels_List_for_MOVIE_ORGANISER* editorOf(const Movie_Organiser_Class__& organiser)
{
    return Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(organiser.c_menu_list_editing_WPtr);
}

}  // namespace

Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Edit_Instance_Labels_List_for_MOVIE_ORGANISER(
    Movie_Organiser_Class__& organiser, const Rect& bounds)
{
    if (!Exists(organiser.c_window))
        return;
    c_ribbon_height = kRibbonHeight;
    if (!Initialise_Text_Window(bounds, EDIT_LABELS_LIST_ORGANISER_WINDOW,
                                translatedMessage(CFSTR("Labels master list")).get(),
                                [this](NSRect frame) { return new RibbonView(frame, *this); }))
        return;
    textView()->setTextDidChange([this] { c_modified = true; });
    c_linked_MOVIE_ORGANISER_Window = organiser.c_window;
    organiser.c_menu_list_editing_WPtr = c_window;
    Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor();
}

Edit_Instance_Labels_List_for_MOVIE_ORGANISER::~Edit_Instance_Labels_List_for_MOVIE_ORGANISER()
{
    unlink();
}

Edit_Instance_Labels_List_for_MOVIE_ORGANISER* Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != EDIT_LABELS_LIST_ORGANISER_WINDOW)
        return nullptr;
    return static_cast<Edit_Instance_Labels_List_for_MOVIE_ORGANISER*>(
        static_cast<BASE_TEXT_Class*>(Object_Ptr(window, EDIT_LABELS_LIST_ORGANISER_WINDOW)));
}

Movie_Organiser_Class__* Edit_Instance_Labels_List_for_MOVIE_ORGANISER::organiser() const
{
    return Exists(c_linked_MOVIE_ORGANISER_Window) ? Movie_Organiser_of_Window(c_linked_MOVIE_ORGANISER_Window) : nullptr;
}

void Edit_Instance_Labels_List_for_MOVIE_ORGANISER::unlink()
{
    if (Movie_Organiser_Class__* linked = organiser(); linked && linked->c_menu_list_editing_WPtr == c_window)
        linked->c_menu_list_editing_WPtr = nullptr;
}

SInt32 Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor()
{
    if (!Exists(c_linked_MOVIE_ORGANISER_Window)) {
        Bug(CFSTR(" no c_linked_MOVIE_ORGANISER_Window "));
        return 0;
    }
    const Movie_Organiser_Class__* linked = organiser();
    if (!linked)
        return -1;
    textView()->setString(Menu_List_As_Editor_Text(linked->c_popup_menu_list_STORAGE_Hnd).get());
    c_modified = false;
    return 0;
}

bool Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Take_Edited_Text(std::string& list)
{
    if (!c_modified)
        return false;
    list = Menu_List_From_Editor_Text(textView()->string());
    c_modified = false;
    return true;
}

CFStringRef Edit_Instance_Labels_List_for_MOVIE_ORGANISER::ribbonTitle() const
{
    NSWindow* host = Exists(c_linked_MOVIE_ORGANISER_Window) ? NSWindow::fromWindowRef(c_linked_MOVIE_ORGANISER_Window) : nullptr;
    return CFStringCreateCopy(nullptr, host && host->title() ? host->title() : CFSTR(""));
}

void Edit_Instance_Labels_List_for_MOVIE_ORGANISER::windowWillClose(NSWindow* window)
{
    if (Movie_Organiser_Class__* linked = organiser())
        linked->Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    unlink();
    Forget_Closing_Window(window);
    delete this;
}

SInt32 Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER()
{
    if (g_CAPTURING_HD)
        return 0;
    const WindowRef front = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW);
    if (!front) {
        Msg(translatedMessage(CFSTR("A Movie Organizer window could not be found.")).get());
        return -1;
    }
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(front);
    if (!organiser)
        return 1;
    if (Edit_Instance_Labels_List_for_MOVIE_ORGANISER* open = editorOf(*organiser)) {
        SelectWindow(open->window());
        return 0;
    }
    auto* editor = new Edit_Instance_Labels_List_for_MOVIE_ORGANISER(*organiser, Menu_List_Editor_Bounds(kRibbonHeight));
    if (!editor->window()) {
        delete editor;
        return 0;
    }
    ShowWindow(editor->window());
    SelectWindow(editor->window());
    NSWindow_makeFirstResponder(NSWindow::fromWindowRef(editor->window()), editor->textView());
    return 0;
}
