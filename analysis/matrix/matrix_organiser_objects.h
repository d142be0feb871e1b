// The object views of a code matrix organiser: MatrixOrganiser_XB over one organiser,
// MatrixOrganiserRow_XB over one of its rows and MatrixOrganiserQualifier_XB over one qualifier of
// a row, by index (from 0). They own nothing of the model: every call first checks that the
// organiser is still alive and reads it anew; a row or qualifier out of range reads NO, 0 or nil
// and changes nothing (with the log line of each call). Changes redraw the organiser's window; an
// organiser without a window is changed all the same. Main thread only.
#pragma once

#include "objects/carbon_window.h"

#include <vector>

class Code_Matrix_Organiser_V3_class__;
class Organized_DATA_Class_Row_V3;
class Organized_DATA_Class_Row_QUALIFIER;
class MatrixOrganiserRow_XB;
class MatrixOrganiserQualifier_XB;

class MatrixOrganiser_XB : public NSObject {
public:
    // Autoreleased; a null organiser logs "can't init with NULL organiser" and gives nil.
    static MatrixOrganiser_XB* f_matrixOrganiserWithUnderlyingOrganiser(Code_Matrix_Organiser_V3_class__* organiser);
    // Autoreleased; nil, with an error logged, for a window that holds no matrix organiser.
    static MatrixOrganiser_XB* f_matrixOrganiserWithWindowRef(WindowRef window);

    // The model while it is alive, else null.
    Code_Matrix_Organiser_V3_class__* p_underlyingOrganiser() const;
    // The organiser's window; nil for an organiser without one.
    CarbonWindow_XB* p_window() const { return window_.get(); }
    UInt32 p_numRows() const;
    // New autoreleased row views, all in order or one; the index is not tested.
    std::vector<MatrixOrganiserRow_XB*> p_allRows();
    MatrixOrganiserRow_XB* f_rowAtIndex(UInt32 row);
    // The row record at the index (from 0), or null.
    Organized_DATA_Class_Row_V3* f_rowRecord(UInt32 row) const;
    // Redraws the window, when there is one.
    void f_setNeedsDisplay() const;

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit MatrixOrganiser_XB(Code_Matrix_Organiser_V3_class__* organiser);
    Code_Matrix_Organiser_V3_class__* organiser_;   // compared, dereferenced only while alive
    CFRef<CarbonWindow_XB*> window_;
};

class MatrixOrganiserRow_XB : public NSObject {
public:
    // A new view (the caller releases it); null organiser: null.
    static MatrixOrganiserRow_XB* initWithRowIndex_ofMatrixOrganiser(UInt32 row, MatrixOrganiser_XB* organiser);

    MatrixOrganiser_XB* p_organiser() const { return organiser_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    UInt32 p_numQualifiers() const;
    // New autoreleased qualifier views, all in order or one; the index is not tested.
    std::vector<MatrixOrganiserQualifier_XB*> p_allQualifiers() const;
    MatrixOrganiserQualifier_XB* f_qualifierAtIndex(UInt32 qualifier) const;
    // The row's selected flag; a missing row reads NO and is not changed (with a warning).
    bool p_selected() const;
    void setP_selected(bool selected);

    CFTypeID typeID() const override;

private:
    MatrixOrganiserRow_XB(UInt32 row, MatrixOrganiser_XB* organiser);
    CFRef<MatrixOrganiser_XB*> organiser_;
    UInt32 row_;
};

class MatrixOrganiserQualifier_XB : public NSObject {
public:
    // A new view (the caller releases it); null organiser: null.
    static MatrixOrganiserQualifier_XB* initWithRowIndex_andQualifierIndex_ofMatrixOrganiser(
        UInt32 row, UInt32 qualifier, MatrixOrganiser_XB* organiser);

    MatrixOrganiser_XB* p_organiser() const { return organiser_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    UInt32 p_qualifierIndex() const { return qualifier_; }
    // A new autoreleased view of the qualifier's row.
    MatrixOrganiserRow_XB* p_row() const;
    // 1 for an operator, 0 for a label (and for a missing qualifier).
    SInt32 p_qualifierType() const;
    // The label or operator text (autoreleased); nil for a missing qualifier.
    NSString* p_qualifierName() const;
    // Renames the qualifier (cut to 255 bytes); the linked timeline gets the new rows (and the
    // window redraws) and the organiser is marked modified. A missing row is logged and changes nothing;
    // a qualifier out of range within an existing row renames nothing but still redraws and marks.
    void setP_qualifierName(CFStringRef name);
    // The qualifier's selected flag; a missing qualifier reads NO and is not changed (logged).
    bool p_selected() const;
    void setP_selected(bool selected);

    CFTypeID typeID() const override;

private:
    MatrixOrganiserQualifier_XB(UInt32 row, UInt32 qualifier, MatrixOrganiser_XB* organiser);
    Organized_DATA_Class_Row_QUALIFIER* record() const;
    CFRef<MatrixOrganiser_XB*> organiser_;
    UInt32 row_;
    UInt32 qualifier_;
};
