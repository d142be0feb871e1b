// The labels master list of a movie organiser as text: the organiser's labels menu list (the labels
// its clips' popup menu offers, one a line) in an editable text window (base type 15, full type 16)
// under a 20-pixel ribbon reading "Labels master list for: <organiser>". The text comes from the
// organiser as the window opens and goes back to it before its popup menu opens and as the window
// closes; an organiser has at most one such window, closed with the organiser. The window owns its
// object: closing the window deletes it. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/text_window_base.h"

#include <string>

class Movie_Organiser_Class__;

class Edit_Instance_Labels_List_for_MOVIE_ORGANISER : public BASE_TEXT_Class {
public:
    // A hidden window at the global rectangle, linked to the organiser and showing its list.
    // Check window() for null: nothing is made without an organiser window.
    Edit_Instance_Labels_List_for_MOVIE_ORGANISER(Movie_Organiser_Class__& organiser, const Rect& bounds);
    ~Edit_Instance_Labels_List_for_MOVIE_ORGANISER() override;

    // The window object of an organiser's labels list editor; null for any other window.
    static Edit_Instance_Labels_List_for_MOVIE_ORGANISER* of(WindowRef window);

    WindowRef c_linked_MOVIE_ORGANISER_Window = nullptr;
    // Set when the user changed the text since it was last taken from or given to the organiser.
    bool c_modified = false;

    // Replaces the text by the organiser's list: 0; 0 with a console line without a linked window;
    // -1 when the window has no organiser.
    SInt32 Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor();
    // When the text was edited since the last call: clears the flag, puts the text into list and
    // answers true.
    bool Take_Edited_Text(std::string& list);
    // "Labels master list for: " and the organiser window's title.
    CFStringRef ribbonTitle() const;

    void windowWillClose(NSWindow* window) override;

private:
    Movie_Organiser_Class__* organiser() const;
    void unlink();
};

// Opens the editor of the front movie organiser, or brings its open one forward: 0; -1 with "A
// Movie Organizer window could not be found." without an organiser window; 1 when the window has
// no organiser; nothing (0) while a capture records.
SInt32 Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER();
