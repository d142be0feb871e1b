// The compact colour well of code buttons, search highlights and rows: pressing it opens a grid of
// colour blocks right under the well; while the button is held the colour under the mouse becomes
// the well's colour live, releasing keeps it, and leaving the grid puts back the colour from before
// the press. The grid frames the colour now chosen, marks the colour chosen last anywhere with a
// dot, shows the block's column and row in a tooltip, and may offer the clear colour in its
// top-left block. Coordinates are the platform's (y up): row 0 is the bottom row, column 0 the left
// column. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/controls/tooltips.h"


// The colour chosen last by any grid; null before the first choice. Not owned by the caller.
NSColor* LastColor_XB();
void SetLastColor_XB(NSColor* color);

class ColorGridControl_XB : public NSControl {
public:
    // 300 x 200 points, 20 rows of 30 columns, no transparent colour, then sized to fit.
    ColorGridControl_XB();
    // 20 rows of 30 columns in the frame.
    explicit ColorGridControl_XB(NSRect frame);
    ~ColorGridControl_XB() override;
    CFTypeID typeID() const override;

    // 0 is refused with an error line; any other count is taken and redrawn.
    UInt32 p_numRows() const { return m_numRows; }
    void setP_numRows(UInt32 rows);
    UInt32 p_numCols() const { return m_numCols; }
    void setP_numCols(UInt32 columns);
    // The colour now chosen (a copy is kept); null when none. Not owned by the caller.
    NSColor* p_color() const { return m_color.get(); }
    void setP_color(NSColor* color);
    bool p_allowsTransparentColor() const { return m_allowsTransparentColor; }
    void setP_allowsTransparentColor(bool allows) { m_allowsTransparentColor = allows; }
    // Whether dragging sends the action (off when made).
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // Blocks of 10 x 10 points sharing their borders: columns x 9 + 1 by rows x 9 + 1.
    void sizeToFit() override;
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

    NSSize prv_colorBlockSize() const;
    NSRect prv_colorBlockRectAtRow_column(UInt32 row, UInt32 column) const;
    // Black outside the grid.
    NSColor* prv_colorAtRow_andColumn(UInt32 row, UInt32 column) const;
    // Black outside the bounds.
    NSColor* prv_colorAtPoint(NSPoint point) const;
    // The block showing the colour, or the nearest one; the zero rectangle (row and column left as
    // they are) for no colour.
    NSRect prv_colorBlockRectForColor_row_column(const NSColor* color, UInt32* row, UInt32* column) const;
    void prv_updateColorAtPoint_finishedChoosingColor(NSPoint point, bool finished);
    void prv_updateColorForMouseEvent(const NSEvent* event);
    ToolTipWindow_XB* tooltipWindow() const { return m_tooltipWindow.get(); }

private:
    void prv_triggerTargetAction();
    void prv_positionTooltipUnderColorBox();
    void prv_setTooltipString();

    UInt32 m_numRows = 20;
    UInt32 m_numCols = 30;
    CFRef<NSColor*> m_color;
    CFRef<NSColor*> m_colorBeforeMouseDown;
    bool m_pressing = false;
    bool m_allowsTransparentColor = false;
    bool m_continuous = false;
    CFRef<ToolTipWindow_XB*> m_tooltipWindow;
};

// A borderless window at the pop-up level whose content is a grid; it hangs below and right of
// the point it is placed at, is opaque while the mouse lies over it and faint (0.6) otherwise.
class ColorGridWindow_XB : public NSWindow {
public:
    // A 20 x 30 grid sized to fit, placed at the mouse.
    ColorGridWindow_XB();
    CFTypeID typeID() const override;

    // The content view when it is a grid; null otherwise.
    ColorGridControl_XB* p_colorGrid() const;
    // The grid (sized to fit, at the origin) becomes the content, the window its size.
    void setP_colorGrid(ColorGridControl_XB* grid);
    // Below and right of the screen point, turned to the left or upwards where the main screen
    // ends.
    void f_positionAtPoint(NSPoint point);
    // The pick of a press that began elsewhere: a press at the mouse, then drags as the mouse moves
    // (true when the grid's colour changed), and the release.
    void f_beginMouseDownLoop();
    bool f_updateInsideMouseDownLoop();
    void f_endMouseDownLoop();
    // Follows the mouse in this window until the button is released; the colour chosen, or null.
    NSColor* f_runModal();

    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }

private:
    void sendArtificialMouseEvent(NSEventType type);
    void updateOpacity();
    // Out of the screen with the grid's tooltip.
    void orderOutWithTooltip();
};

// A new grid window of those columns and rows showing the colour, placed at the screen point; the
// caller owns it. The third count is not used.
ColorGridWindow_XB* NewColorGridWindow_XB(UInt32 columns, UInt32 rows, UInt32 unused, const RGBColor& color, NSPoint point);

class ColourPicker_XB : public NSColorWell {
public:
    explicit ColourPicker_XB(NSRect frame);

    bool p_allowsTransparentColor() const { return m_allowsTransparentColor; }
    void setP_allowsTransparentColor(bool allows) { m_allowsTransparentColor = allows; }

    // Enabled: the grid pick, each change and the final colour pushed through "value", then the
    // action when the target answers it. Disabled: the well's own handling.
    void mouseDown(const NSEvent* event) override;

    // What a selection marker (multiple values, no selection, not applicable) shows through
    // "value": the controls' grey; null for another binding.
    static NSColor* defaultPlaceholderForMarker_withBinding(CFTypeRef marker, CFStringRef binding);
    // "value" and "color": a marker shows its placeholder, a colour is taken as setColor takes it.
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    void takeColorOfGrid(const ColorGridControl_XB* grid);

    bool m_allowsTransparentColor = false;
};
