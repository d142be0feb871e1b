// The matrix window (window type 142): a document window around one MATRIX__View, which it owns
// from creation until it closes. Its content holds the matrix area (column and row headers, cell
// area, totals strips), the two resize bars, the scroll bars, the time range bar, the organiser
// strip, the name field and the timeline link line; a toolbar above sends the window's commands.
// Matrices are made new from a timeline or code window (MATRIX__create2), read from a ".GZmatx"
// file (MATRIX__open), saved (MATRIX__save) and closed with the question to save (MATRIX__quit).
// Main thread only: the public operations refuse other threads with "Function is not thread
// safe!" on the diagnostic console.
#pragma once

#include "analysis/matrix/matrix_view.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/url.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <vector>

inline constexpr SInt32 kMatrixWindowType = 142;

// Builds the window around the matrix and shows it; the window owns the matrix from then on.
// title may be null; bounds (a content rectangle in global coordinates) null for the saved
// placement, shifted 20 points per window made so. Header sizes below the minimum (-1) make the
// headers as large as their texts need. update_lists rebuilds the label and row lists first.
// Null (the matrix destroyed) when no window can be made or off the main thread.
WindowRef MATRIX__window(std::unique_ptr<MATRIX__View> matrix, CFStringRef title, const Rect* bounds,
                         float column_header_height, float row_header_width, bool update_lists);

// The matrix of a matrix window; null for null, another type or a closed window.
MATRIX__View* MATRIX__matrix_of(WindowRef window);
// Every matrix window, front to back.
std::vector<WindowRef> MATRIX__windows();

// A new matrix of the timeline window's timeline or the code window's buttons; a null window
// means the front timeline window. The new window, or null.
WindowRef MATRIX__create2(WindowRef window);
// A matrix window read from a file dictionary (window placement and header sizes from the file);
// null after the console line or alert that says why.
MATRIX__View* MATRIX__create(CFDictionaryRef dict);
// Opens a ".GZmatx" file as a new matrix window: 0, or -23 after the alert that says why (-2098
// off the main thread). With a timeline window its timeline is linked and the range is the whole
// movie; a non-empty bounds rectangle places the new window.
[[nodiscard]] OSStatus MATRIX__open(CFURLRef url);
[[nodiscard]] OSStatus MATRIX__open(CFURLRef url, WindowRef timeline_window);
[[nodiscard]] OSStatus MATRIX__open(CFURLRef url, WindowRef timeline_window, const Rect& bounds);
// Save (to the file of the matrix, else as Save As) and Save As (asks for a place first); false
// when cancelled or failed (after the alert "Problem saving").
bool MATRIX__save(WindowRef window, bool save_as);
// Closes the window, first asking to save a changed matrix; false when the user cancels or the
// save fails (the window stays).
bool MATRIX__quit(WindowRef window);
// The Edit menu's commands on a matrix window: they act on the part of the window that has the
// focus (MATRIX__View::focus_area). Nothing but a console line off the main thread, for a null
// window or one without a matrix.
void MATRIX__Cut(WindowRef window);
void MATRIX__Copy(WindowRef window);
void MATRIX__Paste(WindowRef window);
void MATRIX__Select_All(WindowRef window);
// Restores the newest undo snapshot and lays the window out again.
void MATRIX__Undo(WindowRef window);
bool MATRIX__is_file_open(WindowRef window, CFURLRef url);
CFURLRef MATRIX__get_Save_url(WindowRef window);

// The scroll bars' actions: part codes as on the platform (up arrow -1, down arrow +1, page up
// -10, page down +10) move the first visible shown column or row and redraw what follows it.
enum : SInt16 {
    kMatrixScrollUpArrow = 20,
    kMatrixScrollDownArrow = 21,
    kMatrixScrollPageUp = 22,
    kMatrixScrollPageDown = 23,
};
void column_ScrollBar32BitActionProc(MATRIX__View& matrix, SInt16 part);
void row_ScrollBar32BitActionProc(MATRIX__View& matrix, SInt16 part);

// The toolbar's default item identifiers, in order.
std::vector<CFStringRef> MATRIX__toolbar_identifiers();
