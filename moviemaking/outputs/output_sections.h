// Output sections: the recorded pictures that the output window stacks one below the other, the
// pen that producers record with, and the cutting of the stacked sections into printed pages.
// Section coordinates have their origin at the section's top-left corner, y downwards.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/base.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <variant>
#include <vector>

// Section types.
enum : SInt32 {
    kOutputSectionPicture = 1,
    kOutputSectionCodeMatrixTable = 4,
    kOutputSectionTable = 5,
    kOutputSectionOrganisedCodeMatrixTable = 6,
    kOutputSectionFrequencyStatistics = 7,
};

// A recorded drawing: texts, lines and frames in section coordinates, replayed in order.
struct OutputPicture {
    struct Text {
        Point baseline;
        CFRef<CFStringRef> text;
        CGTextStyle style;
        RGBColor colour;
    };
    struct Line {
        Point from;
        Point to;
        SInt16 penSize;
        RGBColor colour;
    };
    struct Frame {
        Rect rect;
        RGBColor colour;
    };
    struct Picture {
        Point top_left;
        SInt16 id;   // a numbered picture (core/resource_pictures.h)
    };
    std::vector<std::variant<Text, Line, Frame, Picture>> items;
};

// Replays the picture with the section's top-left corner at (left, top) of the context, whose y
// axis points up (top is the larger y).
void Draw_Output_Picture(CGContextRef context, const OutputPicture& picture, CGFloat left, CGFloat top);

struct OutputSection {
    SInt32 type = kOutputSectionPicture;
    OutputPicture picture;
    Rect extent{};          // top and left 0; bottom and right the furthest pen positions
    SInt32 top = 0;         // the bottom of the section above
    std::string text;       // a plain-text copy of a table section, tab-separated, CR-ended lines
    Rect table_rect{};      // types 4 to 6: the cell area
    SInt32 columns = 0;
    SInt32 rows = 0;
    std::string table_name;        // types 4 to 6
    SInt32 creating_window = 0;    // types 4 to 6: creation number of the timeline window it was made from
    double timeline_stamp = 0;     // type 6: the timeline's last modification time when made
    UInt32 labels_stamp = 0;       // type 6: the organiser's modification time when made

    SInt32 height() const { return extent.bottom; }
    SInt32 width() const { return extent.right; }
};

// Records into a section: a pen with a position, text style and colour. Texts advance the pen;
// every pen position reached widens the section's extent.
class OutputPen {
public:
    explicit OutputPen(OutputSection& section) : section_(section) {}

    void moveTo(SInt16 h, SInt16 v);
    // Down by a number of lines of the present text size (fractions allowed), back to the margin.
    void moveLines(double lines, SInt16 margin = 0);
    void setSize(CGFloat size) { style_.fontSize = size; }
    void setBold(bool bold) { style_.bold = bold; }
    void setOblique(bool oblique) { style_.oblique = oblique; }
    void setColour(const RGBColor& colour) { colour_ = colour; }
    Point pen() const { return pen_; }
    // Draws the text at the pen and moves the pen past it.
    void drawText(CFStringRef text);
    // The text cut with "…" to at most width points, then drawn.
    void drawTextClipped(CFStringRef text, SInt16 width);
    void frameRect(const Rect& rect);
    // The numbered picture with its top-left corner at the pen; the pen then at its bottom-right
    // corner. Nothing when there is no such picture.
    void drawPicture(SInt16 id);
    void lineTo(SInt16 h, SInt16 v, SInt16 penSize = 1);
    // The width of the text in the present style.
    SInt16 textWidth(CFStringRef text) const;
    // The height of one line of the present text size.
    SInt16 lineHeight() const;
    // Widens the extent to the pen.
    void updateExtent();

private:
    OutputSection& section_;
    Point pen_{0, 0};
    CGTextStyle style_{12, false, false};
    RGBColor colour_{0, 0, 0};
};

// A point looked up as a table cell. All 0 (and an empty cell) outside a table section; column
// and row 0 outside the section's cell area. The cell, in output coordinates, reaches one pixel
// into the next column and the next row.
struct OutputTableCell {
    SInt32 type = 0;
    SInt32 section = 0;   // from 1; 0 none
    SInt32 column = 0;    // from 1
    SInt32 row = 0;       // from 1
    Rect cell{};
};

// The table cell under the point of the output (y down from the top of the first section).
OutputTableCell Output_Table_Cell_At(const std::vector<OutputSection>& sections, Point where);

// The answer of the page query for the stacked sections.
struct OutputPage {
    SInt32 total = 0;     // pages of the whole output
    Rect rect{};          // the page's area, in coordinates whose origin is the top of its first section
    SInt32 first = 0;     // its first and last section (from 1); 0 when the page does not exist
    SInt32 last = 0;
};

// Cuts the sections into bands of at most one page height (a taller section is a band of its
// own), each band into pages of width by height, numbered band by band, row by row, left to right.
// page is from 1; a page out of range gets only the total. width and height are at least 1.
OutputPage Output_Page_Query(const std::vector<OutputSection>& sections, SInt32 page, SInt32 width, SInt32 height);
