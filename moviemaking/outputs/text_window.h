// The text window (window type 127, base type 102): one editable text under the title given at
// creation, saved to and read from a text file (".GZtxt"). The file is a property list holding
// the text ("text"), the window's global edges as decimal texts ("2000" top, "2001" left, "2002"
// bottom, "2003" right) and the program's name ("1955"). A file that cannot be read, is damaged,
// is over 13 MB or holds more text than a window lays out at once (NSTextView::layoutExcess)
// opens no window: the user is told the file's name and why. The window owns its object: closing
// the window deletes it. Main thread only.
#pragma once

#include "core/window_types.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// The variation of a text window that shows a log.
inline constexpr SInt32 kLogWindowVariation = 1034;

class MLTE_Base_class__ : public NSWindowDelegate {
public:
    // A hidden window of the global content rectangle, titled (the title made unique), registered
    // as a text window, or under the full type of a derived window.
    MLTE_Base_class__(const Rect& bounds, CFStringRef title, long fullType = SIMPLE_TEXT_EDITOR_WINDOW);
    ~MLTE_Base_class__() override;
    MLTE_Base_class__(const MLTE_Base_class__&) = delete;
    MLTE_Base_class__& operator=(const MLTE_Base_class__&) = delete;

    // A text changed since it was last read or saved is offered for saving first ("Do you wish to
    // save changes to '<title>'?"): Yes saves (a cancelled or failed save keeps the window and stops
    // a quit in progress), No closes, Cancel keeps the window. A shown log window is hidden instead,
    // and a hidden one closes without a question.
    bool windowShouldClose(NSWindow* window) override;
    // Hides a shown log window and sends it behind the others, keeping its text; false for a
    // hidden log window and any other text window.
    bool hideShownLog() const;
    void windowWillClose(NSWindow* window) override;

    // The window object of a text window; null for any other window.
    static MLTE_Base_class__* of(WindowRef window);

    WindowRef window() const { return c_window; }
    NSTextView* textView() const { return c_text_view.get(); }

    // Writes the text file at the path, replacing an existing file only once the new one is
    // whole. 0; -2345 for an empty path; ioErr when the file could not be written (the old file is
    // then as it was, and failure, when given, receives the error number).
    SInt32 Save_Content(const std::string& path, int* failure = nullptr);
    // The Save and Save As commands: the save panel ("Save file..."), offering the window's title
    // with ".GZtxt" (cut to 31 characters), saves to the chosen file. 0, 1 when cancelled, or the
    // error of Save_Content (told to the user with the file's name and the reason).
    SInt32 Save_As(long saveAs);

    std::string c_last_saved_path;   // the window's file; empty until opened from or saved to one
    SInt32 c_variation = 0;          // what the window serves: kLogWindowVariation for a log window
    // True while the text differs from the text last read or saved (an empty text for a new window).
    bool hasUnsavedText() const;
    // Takes the present text as the one read or saved.
    void noteTextSaved();

private:
    WindowRef c_window = nullptr;
    CFRef<NSTextView*> c_text_view;
    CFRef<CFStringRef> c_saved_text;
};

// Reads the text file at the path into the window's text. 0; 0 with nothing read for a missing
// file; -1 for a file that cannot be read, is damaged or is too long to lay out (the text is left
// as it was).
SInt32 KQTXNObjectLoadFromFsRef(MLTE_Base_class__& window, const std::string& path);

// A new text window, shown: with a file, titled by its name (".GZtxt" removed) and filled from
// it, at its saved rectangle when all four edges are there (at least 100 by 100); otherwise of
// width by height (0: 600 wide and 700 high) at the top right of the main screen, titled as given.
// Null, with a message naming the file and the reason, for a file that is refused.
WindowRef MLTE_Create_New_Simple_Text_Editor_fss(const FSRef* file, SInt32 width, SInt32 height, CFStringRef title);

// Registers the kind of the text windows (ui/windows/window_kind.h): closing a shown log window
// hides it and sends it behind the others, keeping its text; a hidden log window and every other
// text window close as usual. At start-up.
void registerTextWindowKind();
