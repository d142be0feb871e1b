// Finding text in spreadsheets: a query of words and quoted phrases, with the keywords "<AND>" and
// "<NOT>" (in the interface language), is found in the searchable cells of every open sheet; the
// words found are coloured and their cells marked for play. The find text window holds the query
// and its options; the results go into a new sheet or each sheet shows its next marked cell.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

// One word of a parsed query; the sheets set its state and group (0 at creation).
struct Parsed_Words_class {
    SInt32 state = 0;
    SInt32 group = 0;
    CFRef<CFStringRef> word;
};

// The words of the query in order: separated by spaces and control characters, a double-quoted
// phrase one word (its quotes left out; an unclosed quote runs to the end).
std::vector<Parsed_Words_class> Parse_Find_String(const std::u16string& text);
// The keywords set apart: a blank before and after each where no separator stands.
std::u16string FIND_TEXT__Pad_Keywords(std::u16string text);

struct FindTextOptions {
    RGBColor colour{60000, 0, 0};
    bool generate_results = false;
    bool case_sensitive = false;
    bool whole_word = false;
    bool underline = true;
    bool bold = true;
    bool auto_clear = true;
    SInt32 rows_before = 0;   // 0..20
    SInt32 rows_after = 0;
};

// The query found in every open sheet, front to back (stopped by Escape): with auto clear the
// earlier marks go first; the keywords are set apart; the words found are coloured and their cells
// marked for play.
void FIND_TEXT__Do_FIND_Stage_1(const std::u16string& query, const FindTextOptions& options);
// Finds the query in every open sheet, front to back. With results, the marked rows of each sheet
// (widened by the rows before and after) are copied into one new sheet of its kind, whose columns
// are then not searched; otherwise each sheet shows its next marked cell. The number of rows found;
// "No text found." when none.
SInt32 FIND_TEXT__Do_FIND(const std::u16string& query, const FindTextOptions& options);
// Finds the query, then marks for play every cell of each row that holds a marked cell, widened by
// the rows before and after; "No text found." when no sheet has a marked row. The number of sheets
// with marked rows.
SInt32 FIND_TEXT__Make_Movie_from_Find(const std::u16string& query, const FindTextOptions& options);
// The marks of finding taken off every sheet (underline and bold as the options put them).
void FIND_TEXT__Clear_Colour_from_all_spreadsheets(const FindTextOptions& options);

// The queries found last, most recent first: at most 50, all different (case counts).
constexpr std::size_t kMostRememberedFinds = 50;
void FIND_TEXT__Remember(std::vector<std::u16string>& remembered, const std::u16string& query);

// What "New Find prefs" keeps: the window's content rectangle, the options, the query and the
// queries found last.
struct FindTextPreferences {
    Rect bounds{};
    FindTextOptions options;
    std::u16string query;
    std::vector<std::u16string> remembered;
};
// Written whole (a temporary file renamed over the old one); texts in UTF-8. False when it could
// not be written.
bool FIND_TEXT__Save_Preferences(const FindTextPreferences& preferences);
// Reads the file field by field; reading stops at the first field that fails, keeping what was
// read. At most 49 remembered queries are read. Texts that are not UTF-8 are read as Mac Roman.
// False without a file.
bool FIND_TEXT__Read_Preferences(FindTextPreferences& preferences);

class NSButton;
class NSColorWell;
class NSPopUpButton;
class NSTextView;

// The find text window (window type 131): the query in a text view with the <AND>, <NOT> and Clear
// buttons above it; Find, Clear results, Make movie and the remembered queries; the options and the
// colour of the words found (a colour box that opens the colour panel). Its
// settings and remembered queries are kept in "New Find prefs" (the last window closed wins).
class FIND_Text_class__ : public NSWindowController, public NSWindowDelegate {
public:
    // The front find text window's object, or null.
    static FIND_Text_class__* front();

    FIND_Text_class__();
    ~FIND_Text_class__() override;

    NSTextView* query = nullptr;
    NSButton* and_button = nullptr;
    NSButton* not_button = nullptr;
    NSButton* clear_button = nullptr;
    NSButton* find_button = nullptr;
    NSButton* clear_results_button = nullptr;
    NSButton* movie_button = nullptr;
    NSPopUpButton* recall = nullptr;             // the remembered queries, then "---" and "Clear"
    NSButton* generate_results = nullptr;
    NSButton* case_sensitive = nullptr;
    NSButton* whole_word = nullptr;
    NSButton* underline = nullptr;
    NSButton* bold = nullptr;
    NSButton* auto_clear = nullptr;
    NSPopUpButton* rows_before = nullptr;        // "0" .. "20"
    NSPopUpButton* rows_after = nullptr;
    NSColorWell* colour_box = nullptr;           // the colour of the words found
    std::vector<std::u16string> remembered;

    void loadWindow() override;
    // Saves the preferences; the object goes with its window.
    void windowWillClose(NSWindow* window) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    FindTextOptions Options() const;
    std::u16string Query() const;
    // The query remembered and found; the number of rows found.
    SInt32 Do_FIND();
    SInt32 Make_Movie_from_Find();
    // The keyword inserted at the caret in place of the selection, set apart by blanks.
    void Insert_Keyword(CFStringRef english);
    void Update_Recall_Menu();
    FindTextPreferences Preferences();
    void Apply_Preferences(const FindTextPreferences& preferences);
};

// Brings the front find text window forward, or (none open, or Option held) opens a new one.
void Create_new_Find_Text_Window();
