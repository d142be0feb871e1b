// The find window (window type 158) in three modes, chosen in its mode bar and remembered across
// windows ("LAST_VIEW_MODE_INDEX_KEY"): instances (index 0), text (1) and replace (2).
//
// The instance mode finds the timeline instances that satisfy criteria shown as rows (Any, All or
// None of the rows under a row; label, label and group, code and instance note rows with "is",
// "is not", "contains", "does not contain", "begins with" and "ends with"; predicate_row_templates.h),
// in the front window, every window, the front timeline, every open timeline, or the open
// timelines in a folder (the home folder until another is chosen in the folder picker, shown for
// that source only), under the options ignore case, ignore and trim white space, wildcards and
// only selected rows ("Reset options" brings back their defaults); a column of "⋯" buttons beside the rows adds a group of criteria under a row
// (predicate_button_column.h); it shows the search it had when the last window closed
// ("SearchLastInstance.plist"). While the analyst types in a row's field, it lists the labels,
// label groups or row names of the open windows (find_completion.h) as the field's kind asks, the
// first that begins with the text pre-selected; choosing one puts it in the field.
//
// A popup lists the saved searches, then the recent ones (every search that ended uncancelled,
// newest first); choosing one shows it in its mode. "Save Search..." saves the search on show under
// a name the user gives.
//
// The replace mode: a search text found in the names and
// texts of the open timelines (labels, label groups, row names, instance notes), movie organisers
// (labels, groups, row titles), code windows (button names and label groups), matrix windows (row
// titles, column labels and groups) and sheets (cell texts, scripts and script titles); the windows to
// search (the front one or all); the find field completes labels as the instance rows' label
// fields do; the options "Ignore case" (starts off) and "Match whole word"
// (starts on: a name matches only when it is the whole search text), and "Regular expression",
// hidden at every start and shown or hidden by a Control-Option-Command click on the mode's button
// while the mode is on show (never kept with a search); the scope, one check box per
// kind of name, with All, None and Defaults; and the results list.
//
// The text mode finds the cells of the front sheet or of every shown sheet whose text, script or
// column title satisfies criteria rows (predicate_row_templates.h), under the options ignore case,
// ignore and trim white space and wildcards; found text is coloured, and underlined and bold when
// asked, and with "Auto-clear" the cells passed lose the marks of an earlier find. "Generate" makes
// a new sheet of the rows of the found cells (selected ones, else all) with up to 20 rows before and
// after each; "Clear formatting" takes the find marks off every shown sheet; "Reset options" brings
// back the defaults. The mode shows the search it had when the last window closed
// ("SearchLastText.plist"; the row counts in the user defaults).
//
// A search runs on a worker thread through
// AsynchSearch_XB on a copy while a spinner turns; its results are handed to the list when it ends
// (those of a folder search as they come); a cancelled search lists nothing and says so in the
// status line; typing in the find field clears the results.
//
// Replace puts the replacement text in the selected results, else in every listed one, else in
// what a search made there and then finds, once the user confirms; then the labels that the
// replacement left empty are removed from the timelines it changed. Swap exchanges the two texts.
// The window shows the search it had when it last closed ("SearchLastReplace.plist" in the
// settings folder). One find window at most.
//
// The toolbar starts or stops the search ("Search", and "Cancel Search" once a search has run for
// 0.5 s), clears the search of the mode on show,
// and, while results are listed, makes a movie of the instances of the selected results (else of
// all; a double click in the results does the same) or sends them to the front sorter or movie
// organiser; results that are no timeline instances are left out once the user agrees. Its quick
// search (quick_search_item.h) lists the instances of the front window whose labels contain the
// text typed, and its count button makes a movie of them. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

class FileNSPopUpButton_XB;
class NSPopUpButton;
class NSPredicateEditor;
class QuicksearchNSToolbarItem_XB;
class NSTextField;
class NSToolbarItem;
class SearchResultsViewController_XB;
class TextSearch_XB;
class InstanceSearch_XB;

// Brings the front find window back (restoring it when minimised), making one when there is none
// or when the Option key is held, so that several find windows can be open.
void Create_new_ns_FIND_Window();

// The front find window's results list, or null (for tests and the window's own commands).
SearchResultsViewController_XB* Find_Window_Results();
// The value field of the first criterion of the front find window's instance mode; null when none
// is open.
NSTextField* Find_Window_Instance_Field();
// Shows the replace mode, sets the search text, source (1 front, 2 all) and options and starts a
// search in the front find window, as the user does with its controls. False when none is open.
bool Find_Window_Start_Search(const char* text, int source, bool ignoreCase = false, bool wholeWord = true);
// The replace mode's find field and "Replace with" field of the front find window; null when none
// is open.
NSTextField* Find_Window_Replace_Find_Field();
NSTextField* Find_Window_Replace_With_Field();
// The front find window's criteria editor; null when none is open.
NSPredicateEditor* Find_Window_Criteria_Editor();
// The front find window's toolbar item with the identifier; null when none is open or it has none.
NSToolbarItem* Find_Window_Toolbar_Item(const char* identifier);
// The front find window's quick search; null when none is open.
QuicksearchNSToolbarItem_XB* Find_Window_Quicksearch();
// Whether the front find window has a search running.
bool Find_Window_Is_Searching();
// The front find window's status line ("" when none is open).
std::string Find_Window_Status();
// Whether the front find window's spinner shows and turns.
bool Find_Window_Is_Spinning();
// Shows the instance mode with one criterion: key 0 label, 1 label and group (the text for the
// group, any label), 2 code, 3 instance note; comparison 0 is, 1 is not, 2 contains, 3 does not
// contain, 4 begins with, 5 ends with; source 1 to 5. False when no find window is open.
bool Find_Window_Set_Instance_Criteria(const char* text, int key, int comparison, int source);
// Shows the text mode with one criterion: key 0 cell text, 1 cell script, 2 column title;
// comparison as above; source 1 the front sheet, 2 all shown sheets; the rows before and after
// each found row that Generate copies (0 to 20). False when no find window is open.
bool Find_Window_Set_Text_Criteria(const char* text, int key, int comparison, int source, int before = 0, int after = 0);
// The text mode's search as its controls show it (the caller releases it); null when none is open.
TextSearch_XB* Find_Window_Copy_Text_Search();
// The instance mode's search as its controls show it (the caller releases it); null when none is open.
InstanceSearch_XB* Find_Window_Copy_Instance_Search();
// The instance mode's folder picker; null when no find window is open.
FileNSPopUpButton_XB* Find_Window_Folder_Picker();
// The titles of the saved searches, then of the recent ones ("Recent: " and the search), as the
// searches popup lists them; empty when no find window is open.
std::vector<std::string> Find_Window_Search_Titles();
// Shows the search of that index in those titles, as choosing it in the popup does.
bool Find_Window_Choose_Search(int index);
// The index of the mode on show (0 instances, 1 text, 2 replace), -1 when no find window is open.
int Find_Window_Mode();
// Sets the search and replacement texts, source and options as the user does with the controls.
// False when no find window is open.
bool Find_Window_Set_Replace_Criteria(const char* text, const char* replacement, int source,
                                      bool ignoreCase = false, bool wholeWord = true);
// Sends an action of the window's buttons and fields ("startOrStopSearch:", "f_textDidEndEditing:"
// (Return in a find field: starts a search unless one runs), "f_switchToInstanceMode:",
// "f_saveCurrentSearch:",
// "f_switchToReplaceMode:", "f_switchToTextMode:", "f_generateResults:", "f_resetSearchOptions:",
// "f_clearSpreadsheetFormatting:", "f_instanceSourceDidChange:", "f_resetOptions:", "f_performReplace:",
// "f_swapSearchAndReplaceText:",
// "f_maximiseScope:", "f_minimiseScope:", "f_resetOptionsToDefault:"); false when none is open.
bool Find_Window_Perform(const char* action);
// The scope flags the check boxes show (0 when no find window is open).
UInt64 Find_Window_Scope();
