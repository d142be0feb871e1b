// A label's path on one line: its groups from the outermost inwards, each followed by a small
// arrow, then the label name ("Home team ▸ Player 7"); the flag tag of label names; and a path cut
// to the active label groups. Paths are arrays of strings as a label keeps them (label name
// first, then its groups outwards). Texts are drawn in the interface font at size 10.
// Coordinates are top-down (y grows downwards); the flip height converts them for the contexts.
// Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <vector>

// A name that holds "<", ">" and "<flag>" (without regard to case) is a flag label.
constexpr SInt32 kFlagTagType = 400;

// kFlagTagType for a flag label, else 0 (also for null).
SInt32 TAGS__Get_Tag_Type_from_Label(CFStringRef name);
// Removes every "<flag>" (without regard to case) from a flag label: 1; any other name stays: 0.
SInt32 TAGS__Remove_Tags_from_Label(CFMutableStringRef name);

// A new mutable array of mutable copies of the path's first elements: all of them when the path
// has at most the number of active label groups, else the label name and that many groups. Null
// for a null or empty path. The caller releases it.
CFMutableArrayRef XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(CFArrayRef path);

// Draws the path at the pen of the current port: top and bottom bound the row (the arrows are
// centred between them), the pen's vertical position is the baseline. A max width of 0 or more
// stops the drawing once the printed texts exceed it (the element that crossed it is drawn in
// full); highlight selects the colours for a selected or dark row; separator draws a line after
// the label name. The pen ends 3 pixels right of the last text; width_out gets the width of the
// printed texts. 0; nothing drawn for a null or empty path or without a current port.
SInt32 XLABEL_GROUPS__Print(CFArrayRef path, SInt16 top, SInt16 bottom, SInt32 max_width, Boolean highlight,
                            Boolean separator, SInt32& width_out);
// The same into a Core Graphics context (the current Cocoa context when null) of flip height
// view_height, from x on the baseline y; x advances past what is drawn. 0.
SInt32 XLABEL_GROUPS__Print_NS(double& x, double y, double view_height, CFArrayRef path, double top, double bottom,
                               double max_width, Boolean highlight, Boolean separator, double& width_out,
                               CGContextRef context = nullptr);

namespace timeline {

// One drawn piece of a path: a text (left edge x), an arrow (tip x) or a separator (line x).
struct LabelPathPiece {
    enum class Kind { text, arrow, separator };
    Kind kind = Kind::text;
    CFRef<CFStringRef> text;
    RGBColor colour{};
    double alpha = 1;
    double x = 0;
    double y0 = 0;   // arrow: its middle row; separator: its first row
    double y1 = 0;   // separator: the row past its last
};

struct LabelPathLayout {
    std::vector<LabelPathPiece> pieces;
    double width = 0;   // of the texts
    double end = 0;     // x where the drawing leaves off
};

enum class LabelPathForm { quickdraw, cocoa };

// What the two forms draw, from x, in order.
LabelPathLayout layOutLabelPath(CFArrayRef path, LabelPathForm form, double x, double top, double bottom,
                                double max_width, bool highlight, bool separator);

}  // namespace timeline
