#include "analysis/matrix/matrix_organiser_objects.h"

#include "analysis/matrix/matrix_organiser.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr CFTypeID kMatrixOrganiserTypeID = 0x4D584F47;      // 'MXOG'
constexpr CFTypeID kMatrixOrganiserRowTypeID = 0x4D584F52;   // 'MXOR'
constexpr CFTypeID kMatrixQualifierTypeID = 0x4D58514C;      // 'MXQL'

SInt32 number(UInt32 index)
{
    return static_cast<SInt32>(index) + 1;
}

bool isAlive(const Code_Matrix_Organiser_V3_class__* organiser)
{
    const auto& all = Code_Matrix_Organiser_V3_class__::All();
    return std::find(all.begin(), all.end(), organiser) != all.end();
}

Code_Matrix_Organiser_V3_class__* organiserOfWindow(WindowRef window)
{
    if (!window || windowType_F(window) != MATRIX_ORGANISER_V3_WINDOW)
        return nullptr;
    for (Code_Matrix_Organiser_V3_class__* organiser : Code_Matrix_Organiser_V3_class__::All())
        if (organiser->window_ref == window)
            return organiser;
    return nullptr;
}

}  // namespace

// ---- MatrixOrganiser_XB

MatrixOrganiser_XB::MatrixOrganiser_XB(Code_Matrix_Organiser_V3_class__* organiser)
    : organiser_(organiser),
      window_(organiser->window_ref
                  ? CFRef<CarbonWindow_XB*>::adopt(CarbonWindow_XB::initWithWindowRef_f(organiser->window_ref))
                  : CFRef<CarbonWindow_XB*>())
{
}

MatrixOrganiser_XB* MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(Code_Matrix_Organiser_V3_class__* organiser)
{
    if (!organiser) {
        XBLogError("can't init with NULL organiser");
        return nullptr;
    }
    return core::cocoa::autoreleased(new MatrixOrganiser_XB(organiser));
}

MatrixOrganiser_XB* MatrixOrganiser_XB::f_matrixOrganiserWithWindowRef(WindowRef window)
{
    Code_Matrix_Organiser_V3_class__* organiser = organiserOfWindow(window);
    if (!organiser) {
        XBLogError("couldn't get Code_Matrix_Organiser_V3_class__* from window ref");
        return nullptr;
    }
    return f_matrixOrganiserWithUnderlyingOrganiser(organiser);
}

Code_Matrix_Organiser_V3_class__* MatrixOrganiser_XB::p_underlyingOrganiser() const
{
    return isAlive(organiser_) ? organiser_ : nullptr;
}

UInt32 MatrixOrganiser_XB::p_numRows() const
{
    Code_Matrix_Organiser_V3_class__* organiser = p_underlyingOrganiser();
    return organiser ? static_cast<UInt32>(organiser->row_count()) : 0;
}

std::vector<MatrixOrganiserRow_XB*> MatrixOrganiser_XB::p_allRows()
{
    std::vector<MatrixOrganiserRow_XB*> rows;
    for (UInt32 row = 0, count = p_numRows(); row < count; ++row)
        rows.push_back(f_rowAtIndex(row));
    return rows;
}

MatrixOrganiserRow_XB* MatrixOrganiser_XB::f_rowAtIndex(UInt32 row)
{
    return core::cocoa::autoreleased(MatrixOrganiserRow_XB::initWithRowIndex_ofMatrixOrganiser(row, this));
}

Organized_DATA_Class_Row_V3* MatrixOrganiser_XB::f_rowRecord(UInt32 row) const
{
    Code_Matrix_Organiser_V3_class__* organiser = p_underlyingOrganiser();
    return organiser ? organiser->Get_POINTER_to_Organized_DATA_Class_ROW(number(row)) : nullptr;
}

void MatrixOrganiser_XB::f_setNeedsDisplay() const
{
    // The organiser's window redraws itself on the organiser's change hook; the window redraw
    // cache knows no organiser windows.
    Code_Matrix_Organiser_V3_class__* organiser = p_underlyingOrganiser();
    if (window_ && organiser && organiser->on_change)
        organiser->on_change();
}

bool MatrixOrganiser_XB::isEqual(const NSObject* other) const
{
    auto* organiser = dynamic_cast<const MatrixOrganiser_XB*>(other);
    return organiser && organiser->organiser_ == organiser_;
}

CFHashCode MatrixOrganiser_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(organiser_);
}

CFTypeID MatrixOrganiser_XB::typeID() const
{
    return kMatrixOrganiserTypeID;
}

// ---- MatrixOrganiserRow_XB

MatrixOrganiserRow_XB::MatrixOrganiserRow_XB(UInt32 row, MatrixOrganiser_XB* organiser)
    : organiser_(CFRef<MatrixOrganiser_XB*>::retain(organiser)), row_(row)
{
}

MatrixOrganiserRow_XB* MatrixOrganiserRow_XB::initWithRowIndex_ofMatrixOrganiser(UInt32 row, MatrixOrganiser_XB* organiser)
{
    return organiser ? new MatrixOrganiserRow_XB(row, organiser) : nullptr;
}

UInt32 MatrixOrganiserRow_XB::p_numQualifiers() const
{
    Code_Matrix_Organiser_V3_class__* organiser = organiser_->p_underlyingOrganiser();
    return organiser ? static_cast<UInt32>(organiser->Get_Number_of_Qualfiers_In_Row(number(row_))) : 0;
}

std::vector<MatrixOrganiserQualifier_XB*> MatrixOrganiserRow_XB::p_allQualifiers() const
{
    std::vector<MatrixOrganiserQualifier_XB*> qualifiers;
    for (UInt32 qualifier = 0, count = p_numQualifiers(); qualifier < count; ++qualifier)
        qualifiers.push_back(f_qualifierAtIndex(qualifier));
    return qualifiers;
}

MatrixOrganiserQualifier_XB* MatrixOrganiserRow_XB::f_qualifierAtIndex(UInt32 qualifier) const
{
    return core::cocoa::autoreleased(
        MatrixOrganiserQualifier_XB::initWithRowIndex_andQualifierIndex_ofMatrixOrganiser(row_, qualifier, organiser_.get()));
}

bool MatrixOrganiserRow_XB::p_selected() const
{
    const Organized_DATA_Class_Row_V3* row = organiser_->f_rowRecord(row_);
    if (!row) {
        XBLogWarning("couldn't get Organized_DATA_Class_Row_V3* for row %i (zero-based index)", static_cast<int>(row_));
        return false;
    }
    return row->selected != 0;
}

void MatrixOrganiserRow_XB::setP_selected(bool selected)
{
    Organized_DATA_Class_Row_V3* row = organiser_->f_rowRecord(row_);
    if (!row) {
        XBLogWarning("couldn't get Organized_DATA_Class_Row_V3* for row %i (zero-based index)", static_cast<int>(row_));
        return;
    }
    row->selected = selected ? 1 : 0;
    organiser_->f_setNeedsDisplay();
}

CFTypeID MatrixOrganiserRow_XB::typeID() const
{
    return kMatrixOrganiserRowTypeID;
}

// ---- MatrixOrganiserQualifier_XB

MatrixOrganiserQualifier_XB::MatrixOrganiserQualifier_XB(UInt32 row, UInt32 qualifier, MatrixOrganiser_XB* organiser)
    : organiser_(CFRef<MatrixOrganiser_XB*>::retain(organiser)), row_(row), qualifier_(qualifier)
{
}

MatrixOrganiserQualifier_XB* MatrixOrganiserQualifier_XB::initWithRowIndex_andQualifierIndex_ofMatrixOrganiser(
    UInt32 row, UInt32 qualifier, MatrixOrganiser_XB* organiser)
{
    return organiser ? new MatrixOrganiserQualifier_XB(row, qualifier, organiser) : nullptr;
}

Organized_DATA_Class_Row_QUALIFIER* MatrixOrganiserQualifier_XB::record() const
{
    Organized_DATA_Class_Row_V3* row = organiser_->f_rowRecord(row_);
    return row && qualifier_ < static_cast<UInt32>(row->qualifier_count()) ? row->qualifiers[qualifier_].get() : nullptr;
}

MatrixOrganiserRow_XB* MatrixOrganiserQualifier_XB::p_row() const
{
    return organiser_->f_rowAtIndex(row_);
}

SInt32 MatrixOrganiserQualifier_XB::p_qualifierType() const
{
    const Organized_DATA_Class_Row_QUALIFIER* qualifier = record();
    return qualifier && qualifier->type != 0 ? 1 : 0;
}

NSString* MatrixOrganiserQualifier_XB::p_qualifierName() const
{
    const Organized_DATA_Class_Row_QUALIFIER* qualifier = record();
    return qualifier ? core::cocoa::autoreleased(CFStringCreateWithUTF8(qualifier->name)) : nullptr;
}

void MatrixOrganiserQualifier_XB::setP_qualifierName(CFStringRef name)
{
    Code_Matrix_Organiser_V3_class__* organiser = organiser_->p_underlyingOrganiser();
    Organized_DATA_Class_Row_V3* row = organiser_->f_rowRecord(row_);
    if (!row) {
        XBLogError("couldn't get Organized_DATA_Class_Row_V3* at row %i (zero-based) of matrix organiser",
                   static_cast<int>(row_));
        return;
    }
    row->Set_Qualifier_Name(number(qualifier_), CFStringToUTF8(name));
    organiser->modified = 1;
    organiser->Rows_Changed();
}

bool MatrixOrganiserQualifier_XB::p_selected() const
{
    const Organized_DATA_Class_Row_QUALIFIER* qualifier = record();
    if (!qualifier) {
        XBLogError("Couldn't get qualifier at index %i of row %i (zero-based indexes)", static_cast<int>(qualifier_),
                   static_cast<int>(row_));
        return false;
    }
    return qualifier->selected != 0;
}

void MatrixOrganiserQualifier_XB::setP_selected(bool selected)
{
    Organized_DATA_Class_Row_QUALIFIER* qualifier = record();
    if (!qualifier) {
        XBLogError("Couldn't get qualifier at index %i of row %i (zero-based indexes)", static_cast<int>(qualifier_),
                   static_cast<int>(row_));
        return;
    }
    qualifier->selected = selected ? 1 : 0;
    organiser_->f_setNeedsDisplay();
}

CFTypeID MatrixOrganiserQualifier_XB::typeID() const
{
    return kMatrixQualifierTypeID;
}
