#include "analysis/search/matrix_for_find.h"

#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr CFTypeID kMatrixWindowTypeID = 0x4D574646;   // 'MWFF'
constexpr CFTypeID kMatrixRowTypeID = 0x4D524646;      // 'MRFF'
constexpr CFTypeID kMatrixColumnTypeID = 0x4D434646;   // 'MCFF'
constexpr CFTypeID kMatrixReplaceableTypeID = 0x4D524557;   // 'MREW'

UInt32 count(SInt32 value)
{
    return value < 0 ? 0 : static_cast<UInt32>(value);
}

NSString* autoreleasedCopy(CFStringRef text)
{
    return static_cast<NSString*>(const_cast<void*>(CFAutorelease(CFStringCreateCopy(nullptr, text))));
}

}  // namespace

// ---- MatrixWindowForFind_XB

MatrixWindowForFind_XB::MatrixWindowForFind_XB(WindowRef window, MATRIX__View* matrix)
    : window_(CFRef<CarbonWindow_XB*>::retain(CarbonWindow_XB::f_carbonWindowWithWindowRef(window))), matrix_(matrix)
{
}

MatrixWindowForFind_XB* MatrixWindowForFind_XB::initWithMatrixWindow(WindowRef window)
{
    if (!window) {
        core::cocoa::assertionFailed("matrixWindow != NULL");
        return nullptr;
    }
    if (windowType_F(window) != LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER) {
        core::cocoa::assertionFailed("windowType_F(matrixWindow) == LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER");
        return nullptr;
    }
    MATRIX__View* matrix = MATRIX__matrix_of(window);
    if (!matrix) {
        core::cocoa::assertionFailed("matrixView != NULL");
        return nullptr;
    }
    return new MatrixWindowForFind_XB(window, matrix);
}

MATRIX__View* MatrixWindowForFind_XB::p_underlyingMatrix() const
{
    return window_ && window_->p_exists() ? matrix_ : nullptr;
}

UInt32 MatrixWindowForFind_XB::p_numberOfRows() const
{
    if (MATRIX__View* matrix = p_underlyingMatrix())
        return count(matrix->num_raw_rows());
    XBLogWarning("matrix window doesn't exist anymore");
    return 0;
}

UInt32 MatrixWindowForFind_XB::p_numberOfColumns() const
{
    if (MATRIX__View* matrix = p_underlyingMatrix())
        return count(matrix->num_raw_columns());
    XBLogWarning("matrix window doesn't exist anymore");
    return 0;
}

std::vector<CFRef<MatrixRowForFind_XB*>> MatrixWindowForFind_XB::p_allRows()
{
    std::vector<CFRef<MatrixRowForFind_XB*>> rows;
    for (UInt32 i = 0, n = p_numberOfRows(); i < n; ++i)
        rows.push_back(CFRef<MatrixRowForFind_XB*>::adopt(MatrixRowForFind_XB::initWithMatrixForFind_rowIndex(this, i)));
    return rows;
}

std::vector<CFRef<MatrixColumnForFind_XB*>> MatrixWindowForFind_XB::p_allColumns()
{
    std::vector<CFRef<MatrixColumnForFind_XB*>> columns;
    for (UInt32 i = 0, n = p_numberOfColumns(); i < n; ++i)
        columns.push_back(
            CFRef<MatrixColumnForFind_XB*>::adopt(MatrixColumnForFind_XB::initWithMatrixForFind_columnIndex(this, i)));
    return columns;
}

void MatrixWindowForFind_XB::f_rememberStateForUndo()
{
    if (MATRIX__View* matrix = p_underlyingMatrix())
        matrix->remember_for_undo();
    else
        XBLogWarning("matrix window doesn't exist anymore");
}

void MatrixWindowForFind_XB::f_updateMatrix()
{
    if (MATRIX__View* matrix = p_underlyingMatrix()) {
        matrix->update_quick();
        matrix->full_refresh();
    }
}

bool MatrixWindowForFind_XB::isEqual(const NSObject* other) const
{
    auto* window = dynamic_cast<const MatrixWindowForFind_XB*>(other);
    return window && window->window_->p_underlyingWindowRef() == window_->p_underlyingWindowRef();
}

CFHashCode MatrixWindowForFind_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(window_->p_underlyingWindowRef());
}

CFTypeID MatrixWindowForFind_XB::typeID() const
{
    return kMatrixWindowTypeID;
}

// ---- Rows and columns

MatrixItemForFind_XB::MatrixItemForFind_XB(MatrixWindowForFind_XB* window, UInt32 index, bool isRow)
    : window_(CFRef<MatrixWindowForFind_XB*>::retain(window)), index_(index), isRow_(isRow)
{
}

bool MatrixItemForFind_XB::f_isAvailable() const
{
    if (!window_->p_underlyingMatrix()) {
        XBLogWarning("matrix window doesn't exist anymore");
        return false;
    }
    const UInt32 limit = isRow_ ? window_->p_numberOfRows() : window_->p_numberOfColumns();
    if (index_ >= limit) {
        XBLogWarning("%s %i is out of bounds (%s = %i)", isRow_ ? "m_rowIndex" : "m_columnIndex", static_cast<int>(index_),
                     isRow_ ? "p_numberOfRows" : "p_numberOfColumns", static_cast<int>(limit));
        return false;
    }
    return true;
}

CFArrayRef MatrixItemForFind_XB::f_rawArray() const
{
    if (!f_isAvailable())
        return nullptr;
    MATRIX__View* matrix = window_->p_underlyingMatrix();
    const auto index = static_cast<SInt32>(index_);
    CFArrayRef raw = isRow_ ? matrix->get_raw_Row(index) : matrix->get_raw_Column(index);
    if (!raw)
        core::cocoa::assertionFailed(isRow_ ? "rawRow != NULL" : "rawColumn != NULL");
    return raw;
}

NSString* MatrixItemForFind_XB::p_title() const
{
    if (!f_isAvailable())
        return autoreleasedCopy(CFSTR(""));
    CFArrayRef raw = f_rawArray();
    if (!raw)
        return autoreleasedCopy(CFSTR("???"));
    CFStringRef name = isRow_ ? MATRIX__View::get_Row_name(raw) : MATRIX__View::get_Column_name(raw);
    if (!name) {
        core::cocoa::assertionFailed("name != NULL");
        return autoreleasedCopy(CFSTR("????"));
    }
    return autoreleasedCopy(name);
}

bool MatrixItemForFind_XB::p_isSelected() const
{
    MATRIX__View* matrix = window_->p_underlyingMatrix();
    if (!matrix)
        return false;
    const auto index = static_cast<SInt32>(index_);
    return isRow_ != matrix->swap ? matrix->select.is_row_selected(index) : matrix->select.is_column_selected(index);
}

void MatrixItemForFind_XB::setP_isSelected(bool selected)
{
    MATRIX__View* matrix = window_->p_underlyingMatrix();
    if (!matrix || p_isSelected() == selected)
        return;
    const auto index = static_cast<SInt32>(index_);
    if (isRow_ != matrix->swap)
        selected ? matrix->select.add_row(index) : matrix->select.clear_row(index);
    else
        selected ? matrix->select.add_column(index) : matrix->select.clear_column(index);
    window_->f_updateMatrix();
}

MatrixRowForFind_XB* MatrixRowForFind_XB::initWithMatrixForFind_rowIndex(MatrixWindowForFind_XB* window, UInt32 index)
{
    if (!window) {
        core::cocoa::assertionFailed("matrix != nil");
        return nullptr;
    }
    if (index >= window->p_numberOfRows()) {
        core::cocoa::assertionFailed("rowIndex < matrix.p_numberOfRows");
        return nullptr;
    }
    return new MatrixRowForFind_XB(window, index, true);
}

void MatrixRowForFind_XB::setP_title(CFStringRef title)
{
    if (!title) {
        core::cocoa::assertionFailed("title != nil");
        return;
    }
    CFArrayRef raw = f_rawArray();
    if (!raw)
        return;
    MATRIX__View* matrix = p_matrixWindow()->p_underlyingMatrix();
    auto newTitle = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, title));
    matrix->update_row_name(MATRIX__View::get_Row_name(raw), MATRIX__View::get_Row_id(raw), newTitle.get());
    p_matrixWindow()->f_updateMatrix();
}

bool MatrixRowForFind_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(MatrixWindows_ReplaceSearchScope_XB) && f_isAvailable() &&
           search->f_stringMeetsCriteria(p_title());
}

void MatrixRowForFind_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(MatrixWindows_ReplaceSearchScope_XB) && f_isAvailable())
        setP_title(search->f_doReplaceInString(p_title()));
}

CFTypeID MatrixRowForFind_XB::typeID() const
{
    return kMatrixRowTypeID;
}

MatrixColumnForFind_XB* MatrixColumnForFind_XB::initWithMatrixForFind_columnIndex(MatrixWindowForFind_XB* window,
                                                                                  UInt32 index)
{
    if (!window) {
        core::cocoa::assertionFailed("matrix != nil");
        return nullptr;
    }
    if (index >= window->p_numberOfColumns()) {
        core::cocoa::assertionFailed("columnIndex < matrix.p_numberOfColumns");
        return nullptr;
    }
    return new MatrixColumnForFind_XB(window, index, false);
}

UInt32 MatrixColumnForFind_XB::p_numberOfLabels() const
{
    CFArrayRef raw = f_rawArray();
    return raw ? count(MATRIX__View::num_labels(raw)) : 0;
}

KQInstanceLabel* MatrixColumnForFind_XB::f_labelAtIndex(UInt32 index) const
{
    CFArrayRef raw = f_rawArray();
    if (!raw)
        return nullptr;
    if (index >= count(MATRIX__View::num_labels(raw))) {
        core::cocoa::assertionFailed("labelIndex < self.p_numberOfLabels");
        return nullptr;
    }
    CFArrayRef path = MATRIX__View::get_label(raw, static_cast<SInt32>(index));
    if (!path) {
        core::cocoa::assertionFailed("labelsArray != NULL");
        return nullptr;
    }
    return KQInstanceLabel::labelFromArray(path);
}

void MatrixColumnForFind_XB::f_setLabel_atIndex(const KQInstanceLabel* label, UInt32 index)
{
    CFArrayRef raw = f_rawArray();
    if (!raw || !label)
        return;
    if (index >= count(MATRIX__View::num_labels(raw))) {
        core::cocoa::assertionFailed("labelIndex < self.p_numberOfLabels");
        return;
    }
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, label->asArray()));
    MATRIX__View::set_label(raw, path.get(), static_cast<SInt32>(index));
    auto name = CFRef<CFStringRef>::adopt(MATRIX__View::create_Column_auto_name_string(raw));
    MATRIX__View::set_Column_name(raw, name.get());
    p_matrixWindow()->f_updateMatrix();
}

bool MatrixColumnForFind_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    if (!search->f_hasScope(MatrixWindows_ReplaceSearchScope_XB))
        return false;
    for (UInt32 i = 0, n = p_numberOfLabels(); i < n; ++i)
        if (KQInstanceLabel* label = f_labelAtIndex(i);
            label && (search->f_stringMeetsCriteria(label->name()) || search->f_stringMeetsCriteria(label->group())))
            return true;
    return false;
}

void MatrixColumnForFind_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (!search->f_hasScope(MatrixWindows_ReplaceSearchScope_XB))
        return;
    for (UInt32 i = 0, n = p_numberOfLabels(); i < n; ++i) {
        KQInstanceLabel* label = f_labelAtIndex(i);
        if (!label)
            continue;
        label->setName(search->f_doReplaceInString(label->name()));
        if (label->group())
            label->setGroup(search->f_doReplaceInString(label->group()));
        f_setLabel_atIndex(label, i);
    }
}

CFTypeID MatrixColumnForFind_XB::typeID() const
{
    return kMatrixColumnTypeID;
}

// ---- The replace walk's window

MatrixReplaceableWindow_XB::MatrixReplaceableWindow_XB(MatrixWindowForFind_XB* window)
{
    window->f_rememberStateForUndo();
    auto columns = window->p_allColumns();
    auto rows = window->p_allRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        pending_.push_back(CFRef<NSObject*>::retain(row->get()));
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        pending_.push_back(CFRef<NSObject*>::retain(column->get()));
}

MatrixReplaceableWindow_XB* MatrixReplaceableWindow_XB::initWithMatrixWindow(MatrixWindowForFind_XB* window)
{
    return window ? new MatrixReplaceableWindow_XB(window) : nullptr;
}

CFTypeID MatrixReplaceableWindow_XB::typeID() const
{
    return kMatrixReplaceableTypeID;
}
