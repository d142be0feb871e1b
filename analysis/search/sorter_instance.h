// SorterInstance_XB: one row of a sorter sheet seen as an instance, for the instance search: its
// code, note, times and number come from the row's first cells of the code, transcription, time
// reference and instance number columns, its labels from its label and group cells. The row is
// addressed by its window and index; each read finds the sheet anew, and a row whose sheet has
// closed or shrunk reads as empty. Main thread only.
#pragma once

#include "objects/abstract_instance.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

class SPREAD_SHEET_class__;

class SorterInstance_XB : public MutableInstance_XB {
public:
    // A new instance over the row (from 0) of the sheet's window; the caller releases it.
    static SorterInstance_XB* initWithSorterWindow_row(WindowRef window, UInt32 row);

    WindowRef p_windowRef() const { return window_; }
    UInt32 p_rowIndex() const { return row_; }
    // Whether the sheet is still open and holds the row.
    bool p_isInSheet() const;

    // Any cell of the row selected; selecting selects every cell of the row.
    bool p_selected() const override;
    void setP_selected(bool selected) override;
    NSString* p_code() const override;
    NSString* p_instanceNote() const override;
    double p_startTime() const override;
    double p_endTime() const override;
    double p_duration() const override { return p_endTime() - p_startTime(); }
    UInt32 p_instanceNumber() const override;
    UInt32 p_numLabels() const override;
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override;

    CFTypeID typeID() const override;

private:
    SorterInstance_XB(WindowRef window, UInt32 row) : window_(window), row_(row) {}
    SPREAD_SHEET_class__* sheet() const;
    // The text of the row's first cell in a column of the type; nil without one.
    NSString* textOfColumnType(SInt32 type) const;

    WindowRef window_;
    UInt32 row_;
};
