#include "app/menus/edit_commands.h"

#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/search_window.h"
#include "codewindow/legacy/free_text_entry_window.h"
#include "spreadsheet/find_text_window.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "core/window_calls.h"
#include "moviemaking/outputs/output_window.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviemaking/outputs/text_window.h"
#include "movie/movie_frame_pictures.h"
#include "movie/source_movie.h"
#include "moviewindow/movie_segments.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/pasteboard_types.h"
#include "ui/text_view_clipboard.h"
#include "ui/windows/text_window_base.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

namespace {

WindowRef targetWindow()
{
    NSWindow* key = NSWindow::keyWindow();
    WindowRef window = key ? key->windowRef_() : FrontWindow_64_32();
    return Exists(window) ? window : nullptr;
}

SInt32 perform(void (SPREAD_SHEET_class__::*sheetCommand)())
{
    if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(targetWindow()))
        (sheet->*sheetCommand)();
    return 0;
}

// A floating dialog (full type 4) in front does the command itself.
bool floatingDialogCommand(void (Floating_Dialog_Class::*command)())
{
    WindowRef window = targetWindow();
    if (windowType_F(window) != FLOATING_DIALOG_WINDOW)
        return false;
    if (auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW)))
        (dialog->*command)();
    return true;
}

// A legacy code window in front takes a pasted button picture as a new button at the pointer.
bool pasteIntoLegacyCodeWindow(WindowRef window)
{
    Code_Input_class__* legacy = Code_Input_Object(window);
    if (!legacy)
        return false;
    Point mouse{};
    GetGlobalMouse(&mouse);
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    Do_Paste(*legacy, 0, Point{SInt16(mouse.v - content.top), SInt16(mouse.h - content.left)});
    return true;
}

// A source movie window in front copies the frame at its movie's time as a picture, in place of
// what the clipboard held.
bool copySourceMovieFrame(WindowRef window)
{
    const Source_Movie* source = Source_Movie_of_Window(window);
    if (!source)
        return false;
    Movie movie = source->qt_movie ? source->qt_movie->quickTimeMovie() : nullptr;
    if (!movie)
        return true;
    constexpr SInt32 kFullFrame = 2;
    const auto image = CFRef<CGImageRef>::adopt(
        platform::media::NewCGImageFromStillFrame(GetMoviePict_(movie, GetMovieTime(movie, nullptr), kFullFrame)));
    PicHandle picture = NewPictureFromImage(image.get());
    const std::string bytes = BytesOfPicture(picture);
    KillPicture(picture);
    if (!bytes.empty()) {
        Clear_Scrap_Carbon();
        std::ignore = Put_Scrap_Carbon(static_cast<Size>(bytes.size()), kScrapFlavorTypePicture, bytes.data());
    }
    return true;
}

// A matrix window in front does the command itself.
bool matrixCommand(void (*command)(WindowRef))
{
    WindowRef window = targetWindow();
    if (!MATRIX__matrix_of(window))
        return false;
    command(window);
    return true;
}

// A text window in front (base type 15) does the command on its text.
bool textWindowCommand(void (BASE_TEXT_Class::*command)())
{
    BASE_TEXT_Class* text = BASE_TEXT_Class::of(targetWindow());
    if (!text)
        return false;
    (text->*command)();
    return true;
}

// The text view that Copy, Cut and Paste act on in a styled-text window (full types 127, 129 and
// 146) or a text find window (131); null for any other window.
NSTextView* styledTextView(WindowRef window)
{
    if (const MLTE_Base_class__* text = MLTE_Base_class__::of(window))
        return text->textView();
    if (const MLTE_Edit_INSTANCE_class__* note = MLTE_Edit_INSTANCE_class__::of(window))
        return note->textView();
    if (const MLTE_Free_Text_entry_Window_class__* entry = MLTE_Free_Text_entry_Window_class__::of(window))
        return entry->textView();
    if (windowType_F(window) == FIND_TEXT_WINDOW)
        if (const auto* find = static_cast<const FIND_Text_class__*>(Object_Ptr(window, FIND_TEXT_WINDOW)))
            return find->query;
    return nullptr;
}

// The active text field of the find window (full type 10): the row that has the keyboard.
NSTextField* searchField(WindowRef window)
{
    if (windowType_F(window) != SEARCH_WINDOW || !Object_Ptr(window, SEARCH_WINDOW))
        return nullptr;
    return dynamic_cast<NSTextField*>(NSWindow_firstResponder(NSWindow::fromWindowRef(window)));
}

// A styled-text or text find window in front does the command on its text, a find window on its
// active field (a find window without one does nothing).
bool textCommand(void (*onView)(NSTextView&), void (NSTextField::*onField)(NSObject*))
{
    WindowRef window = targetWindow();
    if (NSTextView* view = styledTextView(window)) {
        onView(*view);
        return true;
    }
    if (windowType_F(window) != SEARCH_WINDOW)
        return false;
    if (NSTextField* field = searchField(window))
        (field->*onField)(nullptr);
    return true;
}

}  // namespace

SInt32 DoMenu_Copy()
{
    if (floatingDialogCommand(&Floating_Dialog_Class::Do_Copy) || textWindowCommand(&BASE_TEXT_Class::Do_Copy) ||
        textCommand([](NSTextView& view) { TEXT_VIEW__Copy_Selection(view); }, &NSTextField::copy))
        return 0;
    if (const OUTPUT_Class__* output = OUTPUT_Class__::of(targetWindow())) {
        output->Do_Output_Copy();
        return 0;
    }
    if (Live_Code_Matrix_class__* live = Live_Code_Matrix_class__::of(targetWindow())) {
        live->Do_Copy();
        return 0;
    }
    if (copySourceMovieFrame(targetWindow()) || Movie_Segment_Copy(targetWindow()) || matrixCommand(MATRIX__Copy))
        return 0;
    return perform(&SPREAD_SHEET_class__::Do_Copy);
}

SInt32 DoMenu_Cut()
{
    if (floatingDialogCommand(&Floating_Dialog_Class::Do_Cut) || textWindowCommand(&BASE_TEXT_Class::Do_Cut) ||
        textCommand(TEXT_VIEW__Cut_Selection, &NSTextField::cut))
        return 0;
    if (Movie_Segment_Cut(targetWindow()) || matrixCommand(MATRIX__Cut))
        return 0;
    return perform(&SPREAD_SHEET_class__::Do_Cut);
}

SInt32 DoMenu_Paste()
{
    if (floatingDialogCommand(&Floating_Dialog_Class::Do_Paste) || textWindowCommand(&BASE_TEXT_Class::Do_Paste) ||
        textCommand([](NSTextView& view) { TEXT_VIEW__Paste_over_Selection(view); }, &NSTextField::paste))
        return 0;
    if (Movie_Segment_Paste(targetWindow()) || matrixCommand(MATRIX__Paste) || pasteIntoLegacyCodeWindow(targetWindow()))
        return 0;
    if (Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(targetWindow()))
        return organiser->Do_Paste();
    return perform(&SPREAD_SHEET_class__::Do_Paste);
}

bool EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window(NSWindow* window)
{
    if (!window)
        return false;
    const SInt32 type = windowType_FB(window);
    if (type == MOVIE_DISPLAY_WINDOW)
        return false;
    void* object = type ? Object_Ptr(window, type) : nullptr;
    if (window->carbonClass() == 0 && !NSWindow_Carbon_replacement_YL::of(window->windowRef_()) && !object)
        return true;
    if (type != FLOATING_DIALOG_WINDOW || !object)
        return false;
    return static_cast<const Floating_Dialog_Class*>(object)->variation != FLOATING_DIALOG_ROW_NAME_EDITOR;
}
