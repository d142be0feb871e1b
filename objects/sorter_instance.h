// SorterInstance_XB: one row of a sorter sheet seen as an instance: its code, note, times and
// number come from the row's first cells of the code, transcription, time reference and instance
// number columns, its labels from its label, group and flag cells. It follows its row through
// edits and sorting by a persistent reference to the row's first cell; once that cell or the sheet
// has gone every call reports the failed expectation "row" and reads NO, nil or 0. Labels cannot
// be added, removed or replaced through it. Main thread only.
#pragma once

#include "objects/abstract_instance.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/toolbox/windows/window.h"

class SorterInstance_XB : public MutableInstance_XB {
public:
    // A new instance over the row (the caller releases it); a row without cells gives one that
    // never finds its row.
    static SorterInstance_XB* initWithSpreadsheetRow(const KQSpreadsheetRowWrapper* row);

    // The row as it stands now (autoreleased), or nil once it has gone.
    KQSpreadsheetRowWrapper* spreadsheetRow() const;
    // The sheet's window, as the row was made in.
    WindowRef p_windowRef() const { return window_; }
    // The row's current index (from 0); 0 once it has gone.
    UInt32 p_rowIndex() const;
    // Whether the sheet is still open and holds the row.
    bool p_isInSheet() const;

    // Any cell of the row selected; selecting selects every cell of the row.
    bool p_selected() const override;
    void setP_selected(bool selected) override;
    NSString* p_code() const override;
    void setP_code(CFStringRef code) override;
    NSString* p_instanceNote() const override;
    void setP_instanceNote(CFStringRef note) override;
    double p_startTime() const override;
    double p_endTime() const override;
    double p_duration() const override { return p_endTime() - p_startTime(); }
    UInt32 p_instanceNumber() const override;
    UInt32 p_numLabels() const override;
    // Out of range: failed expectation "idx < [allLabels count]", nil.
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override;
    NSUInteger f_addLabel(const KQInstanceLabel* label) override;

    CFTypeID typeID() const override;

private:
    SorterInstance_XB(WindowRef window, KQPersistentSpreadsheetCell* firstCell, SInt32 rowNum);
    // The row, with the failed expectation "row" when it has gone.
    KQSpreadsheetRowWrapper* row() const;
    // The row's cell in the first column of the type; nil without one or without the row.
    KQSpreadsheetCellWrapper* cellOfColumnType(SInt32 type) const;
    CFArrayRef labels() const;

    WindowRef window_;
    CFRef<KQPersistentSpreadsheetCell*> persistentCell_;
    mutable SInt32 lastRowNum_;   // where the row was last found: looked at first
};
