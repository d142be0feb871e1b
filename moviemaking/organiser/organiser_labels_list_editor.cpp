#include "moviemaking/organiser/organiser_labels_list_editor.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "core/translated_message.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_window.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/screen_service.h"
#include "platform/appkit/text_view.h"
#include "platform/appkit/view.h"
#include "ui/best_screen.h"
#include "ui/floating_toolbar.h"
#include "ui/front_windows.h"
#include "ui/messages.h"
#include "ui/window_existence.h"
#include "ui/window_registry.h"

#include <algorithm>

namespace {

constexpr SInt32 kOrganiserListRibbonHeight = 20;
constexpr SInt16 kOrganiserListScreenInset = 40;
constexpr SInt16 kOrganiserListBelowToolbar = 23;
constexpr SInt16 kOrganiserListWidth = 300;

// The editor shows one label a line with newlines; the list keeps carriage returns.
std::string organiserListText(CFStringRef shown)
{
    std::string list = CFStringToUTF8(shown);
    std::replace(list.begin(), list.end(), '\n', '\r');
    if (!list.empty() && list.back() != '\r')
        list += '\r';
    return list;
}

// Grey, with the organiser's name.
class OrganiserListRibbon : public NSView {
public:
    OrganiserListRibbon(NSRect frame, Edit_Instance_Labels_List_for_MOVIE_ORGANISER& editor)
        : NSView(frame), editor_(editor)
    {
    }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        const NSRect all = bounds();
        CGContextSetRGBFillColor(context, 50000 / 65535.0, 50000 / 65535.0, 50000 / 65535.0, 1);
        CGContextFillRect(context, all);
        const auto title = CFRef<CFStringRef>::adopt(editor_.ribbonTitle());
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, title.get(), CGTextStyle{9, false, true}, CGPointMake(8, all.size.height - 14));
        CGContextFillRect(context, CGRectMake(0, 0, all.size.width, 1));
    }

private:
    Edit_Instance_Labels_List_for_MOVIE_ORGANISER& editor_;
};

// 300 pixels wide from 40 right of the usable area's left edge, below the toolbar, down to 40
// above the usable area's bottom.
Rect organiserListEditorBounds()
{
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);
    const auto left = static_cast<SInt16>(area.origin.x + kOrganiserListScreenInset);
    const auto top = static_cast<SInt16>(Get_ToolBar_bottom_Global() + kOrganiserListBelowToolbar);
    const auto bottom = static_cast<SInt16>(platform::mainScreenHeight() - area.origin.y - kOrganiserListScreenInset);
    return Rect{top, left, std::max<SInt16>(bottom, static_cast<SInt16>(top + kOrganiserListRibbonHeight + 60)),
                static_cast<SInt16>(left + kOrganiserListWidth)};
}

}  // namespace

Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Edit_Instance_Labels_List_for_MOVIE_ORGANISER(
    Movie_Organiser_Window__& organiser, const Rect& bounds)
{
    if (!Exists(organiser.c_window))
        return;
    c_ribbon_height = kOrganiserListRibbonHeight;
    if (!Initialise_Text_Window(bounds, EDIT_LABELS_LIST_ORGANISER_WINDOW,
                                translatedMessage(CFSTR("Labels master list")).get(),
                                [this](NSRect frame) { return new OrganiserListRibbon(frame, *this); }))
        return;
    textView()->setTextDidChange([this] { c_modified = true; });
    c_linked_MOVIE_ORGANISER_Window = organiser.c_window;
    organiser.c_menu_list_editing_WPtr = c_window;
    Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor();
}

Edit_Instance_Labels_List_for_MOVIE_ORGANISER::~Edit_Instance_Labels_List_for_MOVIE_ORGANISER()
{
    if (Movie_Organiser_Window__* linked = organiser(); linked && linked->c_menu_list_editing_WPtr == c_window)
        linked->c_menu_list_editing_WPtr = nullptr;
}

Edit_Instance_Labels_List_for_MOVIE_ORGANISER* Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != EDIT_LABELS_LIST_ORGANISER_WINDOW)
        return nullptr;
    return static_cast<Edit_Instance_Labels_List_for_MOVIE_ORGANISER*>(
        static_cast<BASE_TEXT_Class*>(Object_Ptr(window, EDIT_LABELS_LIST_ORGANISER_WINDOW)));
}

Movie_Organiser_Window__* Edit_Instance_Labels_List_for_MOVIE_ORGANISER::organiser() const
{
    return Exists(c_linked_MOVIE_ORGANISER_Window) ? Movie_Organiser_Window__::of(c_linked_MOVIE_ORGANISER_Window)
                                                   : nullptr;
}

SInt32 Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor()
{
    if (!Exists(c_linked_MOVIE_ORGANISER_Window)) {
        Bug(CFSTR(" no c_linked_MOVIE_ORGANISER_Window "));
        return 0;
    }
    const Movie_Organiser_Window__* linked = organiser();
    if (!linked)
        return -1;
    std::string shown = linked->c_popup_menu_list_STORAGE_Hnd;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    textView()->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
    c_modified = false;
    return 0;
}

bool Edit_Instance_Labels_List_for_MOVIE_ORGANISER::Take_Edited_Text(std::string& list)
{
    if (!c_modified)
        return false;
    c_modified = false;
    list = organiserListText(textView()->string());
    return true;
}

CFStringRef Edit_Instance_Labels_List_for_MOVIE_ORGANISER::ribbonTitle() const
{
    NSWindow* host =
        Exists(c_linked_MOVIE_ORGANISER_Window) ? NSWindow::fromWindowRef(c_linked_MOVIE_ORGANISER_Window) : nullptr;
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@: %@"),
                                    translatedMessage(CFSTR("Labels master list for")).get(),
                                    host && host->title() ? host->title() : CFSTR(""));
}

void Edit_Instance_Labels_List_for_MOVIE_ORGANISER::windowWillClose(NSWindow* window)
{
    if (Movie_Organiser_Window__* linked = organiser()) {
        if (Take_Edited_Text(linked->c_popup_menu_list_STORAGE_Hnd))
            linked->c_needs_saving = 1;
        if (linked->c_menu_list_editing_WPtr == c_window)
            linked->c_menu_list_editing_WPtr = nullptr;
    }
    Forget_Closing_Window(window);
    delete this;
}

SInt32 Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER()
{
    if (g_CAPTURING_HD)
        return 0;
    WindowRef window = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW);
    if (!window) {
        Msg(translatedMessage(CFSTR("A Movie Organizer window could not be found.")).get());
        return -1;
    }
    Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
    if (!organiser)
        return 1;
    if (Edit_Instance_Labels_List_for_MOVIE_ORGANISER* open =
            Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(organiser->c_menu_list_editing_WPtr)) {
        SelectWindow(open->window());
        return 0;
    }
    auto* editor = new Edit_Instance_Labels_List_for_MOVIE_ORGANISER(*organiser, organiserListEditorBounds());
    if (!editor->window()) {
        delete editor;
        return 0;
    }
    ShowWindow(editor->window());
    SelectWindow(editor->window());
    NSWindow_makeFirstResponder(NSWindow::fromWindowRef(editor->window()), editor->textView());
    return 0;
}
