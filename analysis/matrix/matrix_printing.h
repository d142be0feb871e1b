// Printing a matrix as a grid of pages: the printable columns (print bit of their preference word)
// are cut into bands that fit the page width, the printable rows into bands that fit its height,
// and each page shows one column band of one row band with its own headers; pages run across
// first. Row totals stand on the pages of the last column band and column totals on those of the
// last row band (on every page with g_MATRIX_print_totals_on_every_page). Page sizes are in points.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct CGContext;
struct PMRect;
class MATRIX__View;

struct MatrixPrintLayout {
    SInt32 columns_per_page = 0;
    SInt32 rows_per_page = 0;
    SInt32 pages_wide = 0;
    SInt32 pages_high = 0;
};

// The number of pages (0 when a page has no room for one column or one row, or nothing is
// printable), with the layout that every page drawn afterwards reads.
SInt32 MATRIX__Number_of_Print_Pages(const MATRIX__View& matrix, double width, double height, MatrixPrintLayout& layout);
// Draws page (from 1) of the layout on a context whose user space is the page in points, y up; the
// group index is made again over the printed lines (the screen makes its own at its next drawing).
void MATRIX__Print_Page(MATRIX__View& matrix, CGContext* context, double width, double height, SInt32 page,
                        const MatrixPrintLayout& layout);
// The print command's pages of a matrix window (WindowKind::printPage, pageCount): page (from 1)
// inside the print rectangle of the paper; the count is 0 for a window without a matrix.
void MATRIX__Print_Window_Page(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect,
                               const PMRect& paper);
SInt32 MATRIX__Count_Window_Pages(WindowRef window, const PMRect& printRect);
// The print dialog, then every page. 0; -1 when cancelled, failed or there is nothing to print.
SInt32 MATRIX__print(MATRIX__View& matrix);
