// The labels menu list of a movie organiser as text: the labels its clips' popup menus offer, one
// a line, in an editable text window (base type 15, full type 16) under a 20-pixel ribbon that
// names the organiser. The text comes from the organiser as the window opens and goes back when
// the organiser next uses its list and as the window closes; an organiser has at most one such
// window, and closing the organiser closes it. The window owns its object. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"
#include "ui/text_window_base.h"

#include <string>

class Movie_Organiser_Window__;

class Edit_Instance_Labels_List_for_MOVIE_ORGANISER : public BASE_TEXT_Class {
public:
    // A hidden window at the global rectangle, linked to the organiser and showing its list.
    // Check window() for null.
    Edit_Instance_Labels_List_for_MOVIE_ORGANISER(Movie_Organiser_Window__& organiser, const Rect& bounds);
    ~Edit_Instance_Labels_List_for_MOVIE_ORGANISER() override;

    // The window object of an organiser's labels list editor; null for any other window.
    static Edit_Instance_Labels_List_for_MOVIE_ORGANISER* of(WindowRef window);

    WindowRef c_linked_MOVIE_ORGANISER_Window = nullptr;
    // Set when the user changed the text since it was last taken from or given to the organiser.
    bool c_modified = false;

    // Replaces the text by the organiser's list: 0; 0 with the console line
    // " no c_linked_MOVIE_ORGANISER_Window " without a linked window; -1 without its object.
    SInt32 Copy_Labels_Master_Menu_List_from_MOVIE_ORGANISER_to_Menu_List_Editor();
    // When the text was edited: the list (one label a line, each ended by a return) and the edited
    // flag cleared; false otherwise.
    bool Take_Edited_Text(std::string& list);
    // "Labels master list for: " and the organiser window's title (the caller releases it).
    CFStringRef ribbonTitle() const;

    void windowWillClose(NSWindow* window) override;

private:
    Movie_Organiser_Window__* organiser() const;
};

// Opens the labels list editor of the front movie organiser, or brings its open one forward: 0;
// -1 with "A Movie Organizer window could not be found." without an organiser window; 1 when its
// object is missing; nothing (0) while a capture records.
SInt32 Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER();
