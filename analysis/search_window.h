// The search window (window type 10, "Find"): one to twenty rows of texts, each row below the
// first joined to those above it by an operator ("AND", "OR", "NOT"), three options and three
// modes, and the commands Clear, Find instances, Make movie, Search folder and Database. It finds
// instances of the front timeline (analysis/search/search_highlighting.h). One search window per
// run: closing hides it; it is rebuilt only when the number of rows changes. Its rows, operators and
// place are kept in the preferences file "Find window standard". Main thread only.
#pragma once

#include "analysis/search/search_highlighting.h"
#include "core/index_list.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/ribbon_buttons.h"
#include "core/window_object_type.h"

#include <string>
#include <vector>

// The number of rows (1..20) and a count chosen but not yet applied (0: none).
extern SInt32 g_CURRENT_SEARCH_TEXT_EDIT_FIELDS;
extern SInt32 g_reset_FIND_FIELDS_to_this_number;

// The object of a search window, as far as the window framework reads it: its ribbon buttons.
class SEARCH_Class__ {
public:
    virtual ~SEARCH_Class__() { Delete_All_BUTTONv4s(buttons); }

    INDEX_class buttons;   // ribbon buttons (BUTTONv4_Class pointers), from 1; owned
};

template <>
struct WindowObjectType<SEARCH_Class__> : BaseWindowType<SEARCH_WINDOW> {};

class Search_Window__ : public SEARCH_Class__, public NSWindowController, public NSWindowDelegate {
public:
    // The search window, or null.
    static Search_Window__* open();

    Search_Window__();
    ~Search_Window__() override;

    std::vector<NSTextField*> rows;              // one per row
    std::vector<NSPopUpButton*> operators;       // operators[i] joins row i to the rows above; [0] null
    std::vector<NSButton*> label_arrows;         // per row: opens the row's label popup
    NSPopUpButton* row_count = nullptr;          // "1" .. "20"
    NSButton* first_mode = nullptr;
    NSButton* next_mode = nullptr;
    NSButton* all_mode = nullptr;
    NSButton* ignore_case = nullptr;
    NSButton* only_selected = nullptr;
    NSButton* deselect_first = nullptr;
    NSButton* clear_button = nullptr;
    NSButton* find_button = nullptr;
    NSButton* folder_button = nullptr;
    NSButton* movie_button = nullptr;
    NSButton* database_button = nullptr;
    NSInteger last_label_choice = 1;

    void loadWindow() override;
    // Closing hides the window behind the others; the object lives on.
    bool windowShouldClose(NSWindow* window) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The rows (stripped of carriage returns), operators, options and mode.
    LegacySearchRequest Request();
    // The request on the timeline window (null: the front one); when it then has no selected
    // instance, "No matches found in 'title'.". The run's answer.
    SInt32 Highlight_Instances_From_Search(WindowRef timeline);
    // Every row emptied, the first one active.
    void Clear();
    // The row's label popup (its arrow, or a press with Control in the row), 15 points right of
    // the mouse, with the last choice under it: the labels of the front timeline's menu list,
    // "----", then its row names. A choice replaces the row's text, all of it selected. Nothing
    // without a front timeline or while a drawn popup menu is shown.
    void Handle_Click_PopupMenu_in_EditField(SInt32 row);
    // Writes "Find window standard". 0, or -1 when it could not be written.
    SInt32 Save_Preferences();

private:
    void chooseOperator(NSPopUpButton* popup);
    void chooseMode(NSButton* mode);
    std::vector<NSInteger> operator_choices_;   // the operator each popup shows (0 AND, 1 OR, 2 NOT)
};

// Brings the search window to the front, or builds it (rows, operators and place from the
// preferences file) after bringing the label menus of all timelines up to date. 1 when the window
// exists afterwards.
SInt32 Create_new_SEARCH_Class_Window();
// Applies a pending row count: the window is saved, rebuilt with the new count and shown again,
// rows and operators that still exist keeping their texts. The pending count is cleared.
void Reset_FIND_window_To_New_Fields_Number();
// Saves the preferences and disposes of the search window (at quit).
void Dispose_SEARCH_Window();
// Writes the preferences of the search window; 0 without one.
SInt32 Save_Preferences__FIND_window();
// The search window's request on the front timeline: -1 without a search window, else the run's.
SInt32 Highlight_Instances_From_Search_using_Front_FIND_Window();

// The export button: the selected instances of the front timeline into a database. 0; -1 none
// selected ("No matches found."); -2 no timeline window.
SInt32 DATABASE__Export_All_Timelines();

// The preferences file's content, as read. corner: saved top-left of the content (0, 0: none).
struct SearchWindowPreferences {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt32 count = 0;                      // 0 when none was read
    std::vector<std::string> operators;    // English names, for rows 2..
    std::vector<std::string> texts;        // rows 1.., at most 20
};
// Reads "Find window standard"; a row count above 20 becomes 5 and one below 1 becomes 1, both
// ending the read. What was read before a failure stays.
SearchWindowPreferences Open_Preferences__FIND_window();
