#include "analysis/matrix/matrix_printing.h"

#include "analysis/matrix/flipped_canvas.h"
#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "core/text/string_conversions.h"
#include "core/window_types.h"
#include "platform/appkit/printing.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The shown indices of the printable columns (rows when of_rows), in shown order.
std::vector<SInt32> printableLines(const MATRIX__View& matrix, bool of_rows)
{
    std::vector<SInt32> shown;
    const SInt32 count = of_rows ? matrix.num_rows() : matrix.num_columns();
    for (SInt32 i = 0; i < count; ++i)
        if (MATRIX__View::is_column_printable(of_rows ? matrix.get_Row(i) : matrix.get_Column(i)))
            shown.push_back(i);
    return shown;
}

// The lines of a band: at most per_page from band × per_page on.
std::vector<SInt32> band(const std::vector<SInt32>& lines, SInt32 band_number, SInt32 per_page)
{
    const auto first = std::min(lines.size(), static_cast<std::size_t>(band_number) * static_cast<std::size_t>(per_page));
    const auto last = std::min(lines.size(), first + static_cast<std::size_t>(per_page));
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last)};
}

CFRef<CFStringRef> printText(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

double printTextWidth(CFStringRef text, double size) { return CGTextMeasure(text, CGTextStyle{CGFloat(size)}).width; }

// The colour of a shown line's timeline row: rows unswapped, columns swapped; white when none.
RGBColor timelineRowColour(const MATRIX__View& matrix, SInt32 raw_row)
{
    RGBColor colour{65535, 65535, 65535};
    matrix.get_row_colour(raw_row, colour);
    return colour;
}

}  // namespace

SInt32 MATRIX__Number_of_Print_Pages(const MATRIX__View& matrix, double width, double height, MatrixPrintLayout& layout)
{
    layout = {};
    if (!core::isMainThread()) {
        matrix::matrixLog("Function is not thread safe!");
        return 0;
    }
    const auto columns = static_cast<SInt32>(printableLines(matrix, false).size());
    const auto rows = static_cast<SInt32>(printableLines(matrix, true).size());
    if (matrix.column_width <= 0 || matrix.row_height <= 0)
        return 0;
    SInt32 per_column = static_cast<SInt32>((width - matrix.row_header_width - matrix.row_total_width - 2) / matrix.column_width);
    SInt32 per_row = static_cast<SInt32>((height - matrix.column_header_height - matrix.column_total_height - 22) / matrix.row_height);
    per_column = std::min(per_column, columns);
    per_row = std::min(per_row, rows);
    if (per_column <= 0 || per_row <= 0)
        return 0;
    layout = {per_column, per_row, (columns - 1) / per_column + 1, (rows - 1) / per_row + 1};
    return layout.pages_wide * layout.pages_high;
}

void MATRIX__Print_Page(MATRIX__View& matrix, CGContext* context, double width, double height, SInt32 page,
                        const MatrixPrintLayout& layout)
{
    if (!core::isMainThread() || !context || page < 1 || layout.pages_wide <= 0 ||
        page > layout.pages_wide * layout.pages_high)
        return;
    const FlippedCanvas canvas{context, CGFloat(height)};
    const double size = matrix_font_size_real();
    const double cw = matrix.column_width, rh = matrix.row_height;
    const double rw = matrix.row_header_width, ch = matrix.column_header_height;
    const double rt = matrix.row_total_width, ct = matrix.column_total_height;
    const SInt32 column_band = (page - 1) % layout.pages_wide;
    const SInt32 row_band = (page - 1) / layout.pages_wide;
    const std::vector<SInt32> columns = band(printableLines(matrix, false), column_band, layout.columns_per_page);
    const std::vector<SInt32> rows = band(printableLines(matrix, true), row_band, layout.rows_per_page);
    const double x0 = std::max(0.0, (width - layout.columns_per_page * cw - rw - rt) / 2);
    const double y0 = std::max(20.0, (height - layout.rows_per_page * rh - ch - ct) / 2);
    const double left = x0 + rw, top = y0 + ch;
    const double right = left + cw * double(columns.size()), bottom = top + rh * double(rows.size());
    const RGBColor line{0, 0, 0};
    const double alpha = g_MATRIX_line_alpha;
    auto ink = [](const RGBColor& fill) { return matrix::is_light(fill) ? matrix::kBlack : matrix::kWhite; };
    auto rightAligned = [&](CFStringRef text, double edge, double baseline, const RGBColor& colour) {
        canvas.text(text, edge - 2 - printTextWidth(text, size), baseline, colour, CGFloat(size));
    };
    const double drop = (rh + size * 0.7) / 2;

    matrix.create_group_index(false, true);
    // The label columns' header, drawn as on screen in flipped coordinates from its top left.
    const auto labelHeader = [&](bool across, const std::vector<SInt32>& lines, SInt32 band_number, SInt32 per_page,
                                 double x, double y, CGSize bounds) {
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, x, height - y);
        CGContextScaleCTM(context, 1, -1);
        const SInt32 start = band_number * per_page;
        matrix.draw_print_label_header(context, across, lines, start, start + SInt32(lines.size()), bounds);
        CGContextRestoreGState(context);
    };
    // Row header: timeline rows in their colours, or the label columns of a swapped matrix.
    if (matrix.swap) {
        labelHeader(false, rows, row_band, layout.rows_per_page, x0, top, CGSizeMake(rw, rh * double(rows.size())));
    } else {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double y = top + rh * double(r);
            const RGBColor fill = timelineRowColour(matrix, rows[r]);
            canvas.fill(x0, y, left, y + rh, fill);
            canvas.stroke(x0, y, left, y + rh, line, alpha, 1);
            if (CFStringRef name = matrix.get_Row_name(rows[r]))
                rightAligned(name, left, y + drop, ink(fill));
        }
    }
    canvas.stroke(x0, top, left, bottom, line, 1, 1);
    // Column header: the label columns, or the timeline rows of a swapped matrix.
    if (!matrix.swap) {
        labelHeader(true, columns, column_band, layout.columns_per_page, left, y0, CGSizeMake(cw * double(columns.size()), ch));
    } else {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double x = left + cw * double(c);
            const RGBColor fill = timelineRowColour(matrix, columns[c]);
            canvas.fill(x, y0, x + cw, top, fill);
            canvas.stroke(x, y0, x + cw, top, line, alpha, 1);
            if (CFStringRef name = matrix.get_Column_name(columns[c]))
                canvas.upward(name, x + (cw + size * 0.7) / 2, top - 2, ink(fill), CGFloat(size));
        }
    }
    canvas.stroke(left, y0, right, top, line, 1, 1);
    // Cells.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double x = left + cw * double(c), y = top + rh * double(r);
            canvas.stroke(x, y, x + cw, y + rh, line, alpha, 1);
            const SInt32 value = matrix.get_Value(columns[c], rows[r]);
            if (value == 0)
                continue;
            const RGBColor fill = timelineRowColour(matrix, matrix.swap ? columns[c] : rows[r]);
            canvas.fill(x + 0.5, y + 0.5, x + cw - 0.5, y + rh - 0.5, fill);
            rightAligned(printText(std::to_string(value)).get(), x + cw, y + drop, ink(fill));
        }
    }
    canvas.stroke(left, top, right, bottom, line, 1, 1);
    // Totals.
    const bool every_page = g_MATRIX_print_totals_on_every_page;
    if (every_page || page % layout.pages_wide == 0) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double y = top + rh * double(r);
            const RGBColor fill = matrix.swap ? matrix::kWhite : timelineRowColour(matrix, rows[r]);
            canvas.fill(right, y, right + rt, y + rh, fill);
            canvas.stroke(right, y, right + rt, y + rh, line, alpha, 1);
            rightAligned(printText(std::to_string(matrix.get_RowTotal(rows[r]))).get(), right + rt, y + drop,
                         matrix.swap ? matrix::kBlack : ink(fill));
        }
        canvas.stroke(right, top, right + rt, bottom, line, 1, 1);
    }
    if (every_page || page > layout.pages_wide * (layout.pages_high - 1)) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double x = left + cw * double(c);
            const RGBColor fill = matrix.swap ? timelineRowColour(matrix, columns[c]) : matrix::kWhite;
            canvas.fill(x, bottom, x + cw, bottom + ct, fill);
            canvas.stroke(x, bottom, x + cw, bottom + ct, line, alpha, 1);
            const CFRef<CFStringRef> total = printText(std::to_string(matrix.get_ColumnTotal(columns[c])));
            canvas.upward(total.get(), x + (cw + size * 0.7) / 2, bottom + 2 + printTextWidth(total.get(), size),
                          matrix.swap ? ink(fill) : matrix::kBlack, CGFloat(size));
        }
        canvas.stroke(left, bottom, right, bottom + ct, line, 1, 1);
    }
    // Title.
    std::string title = matrix.get_Title() ? CFStringToUTF8(matrix.get_Title()) : std::string();
    if (layout.pages_wide > 1 || layout.pages_high > 1)
        title += " Page " + std::to_string(page);
    canvas.text(printText(title).get(), width / 2, 2 + size, matrix::kBlack, CGFloat(size));
}

SInt32 MATRIX__Count_Window_Pages(WindowRef window, const PMRect& print_rect)
{
    const MATRIX__View* matrix = MATRIX__matrix_of(window);
    MatrixPrintLayout layout;
    return matrix ? MATRIX__Number_of_Print_Pages(*matrix, print_rect.right - print_rect.left,
                                                  print_rect.bottom - print_rect.top, layout)
                  : 0;
}

void MATRIX__Print_Window_Page(WindowRef window, UInt32 page, CGContext* context, const PMRect& print_rect, const PMRect& paper)
{
    MATRIX__View* matrix = MATRIX__matrix_of(window);
    if (!matrix)
        return;
    const double width = print_rect.right - print_rect.left, height = print_rect.bottom - print_rect.top;
    MatrixPrintLayout layout;
    MATRIX__Number_of_Print_Pages(*matrix, width, height, layout);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, print_rect.left - paper.left, paper.bottom - print_rect.bottom);
    MATRIX__Print_Page(*matrix, context, width, height, SInt32(page), layout);
    CGContextRestoreGState(context);
}

SInt32 MATRIX__print(MATRIX__View& matrix)
{
    PMPrintSession session = nullptr;
    if (PMCreateSession(&session) != kPMNoError)
        return -1;
    PMRect page{}, paper{};
    std::ignore = PMGetAdjustedPageRect(session, &page);
    MatrixPrintLayout layout;
    const SInt32 pages = MATRIX__Number_of_Print_Pages(matrix, page.right - page.left, page.bottom - page.top, layout);
    Boolean accepted = false;
    OSStatus status = pages > 0 ? PMSetPageRange(session, 1, UInt32(pages)) : kPMGeneralError;
    if (status == kPMNoError)
        status = PMSessionPrintDialog(session, &accepted);
    UInt32 first = 1, last = 1;
    std::ignore = PMGetFirstPage(session, &first);
    std::ignore = PMGetLastPage(session, &last);
    if (status == kPMNoError && accepted && (status = PMSessionBeginCGDocument(session)) == kPMNoError) {
        std::ignore = PMGetAdjustedPageRect(session, &page);
        std::ignore = PMGetAdjustedPaperRect(session, &paper);
        for (UInt32 p = first; p <= std::min(last, UInt32(pages)) && status == kPMNoError; ++p) {
            if ((status = PMSessionBeginPage(session)) != kPMNoError)
                break;
            CGContext* context = nullptr;
            std::ignore = PMSessionGetCGGraphicsContext(session, &context);
            if (context) {
                CGContextSaveGState(context);
                CGContextTranslateCTM(context, page.left - paper.left, paper.bottom - page.bottom);
                MATRIX__Print_Page(matrix, context, page.right - page.left, page.bottom - page.top, SInt32(p), layout);
                CGContextRestoreGState(context);
            }
            status = PMSessionEndPage(session);
        }
        if (status == kPMNoError)
            status = PMSessionEndDocument(session);
    }
    std::ignore = PMRelease(session);
    return status == kPMNoError && accepted ? 0 : -1;
}
