// Matrix windows as objects for finding and replacing: the window, and each of its raw rows and raw
// columns by index (from 0). They own nothing of the matrix: every call looks the matrix up in its
// window first and, when the window has closed or the index has fallen out of range, warns and
// gives an empty answer (0, nil, "", NO) or changes nothing. Rows are matched and replaced by their
// title, columns by the names and groups of their labels, both only while the search's scope holds
// the matrix windows. With the matrix's axes swapped a raw row is selected as a shown column and a
// raw column as a shown row. Main thread for changes.
#pragma once

#include "analysis/search/replace_search.h"
#include "analysis/search/replaceable_items.h"
#include "objects/carbon_window.h"
#include "objects/instance_label.h"

#include <vector>

class MATRIX__View;
class MatrixRowForFind_XB;
class MatrixColumnForFind_XB;

class MatrixWindowForFind_XB : public NSObject {
public:
    // A new object (the caller releases it); null, reported, for a null window, a window that is no
    // matrix window, or one without a matrix.
    static MatrixWindowForFind_XB* initWithMatrixWindow(WindowRef window);

    CarbonWindow_XB* p_window() const { return window_.get(); }
    // The matrix while the window exists; null after.
    MATRIX__View* p_underlyingMatrix() const;
    UInt32 p_numberOfRows() const;
    UInt32 p_numberOfColumns() const;
    // New objects for every index, in order.
    std::vector<CFRef<MatrixRowForFind_XB*>> p_allRows();
    std::vector<CFRef<MatrixColumnForFind_XB*>> p_allColumns();
    // The matrix remembers its columns, rows and values so that the next change can be undone.
    void f_rememberStateForUndo();
    // Recounts and redraws the matrix.
    void f_updateMatrix();

    // Objects over one window are equal.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    MatrixWindowForFind_XB(WindowRef window, MATRIX__View* matrix);

    CFRef<CarbonWindow_XB*> window_;
    MATRIX__View* matrix_;
};

// What rows and columns share: their window, index, title and selection.
class MatrixItemForFind_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    MatrixWindowForFind_XB* p_matrixWindow() const { return window_.get(); }
    UInt32 p_index() const { return index_; }
    // Whether the window exists and the index is in range (warning when not).
    bool f_isAvailable() const;
    // A copy (autoreleased); "" when not available.
    NSString* p_title() const;
    bool p_isSelected() const;
    // Nothing when the state is already so; otherwise the matrix recounts and redraws.
    void setP_isSelected(bool selected);

protected:
    MatrixItemForFind_XB(MatrixWindowForFind_XB* window, UInt32 index, bool isRow);
    // The raw row or column array while available; null (reported) when missing.
    CFArrayRef f_rawArray() const;

private:
    CFRef<MatrixWindowForFind_XB*> window_;
    UInt32 index_;
    bool isRow_;
};

class MatrixRowForFind_XB final : public MatrixItemForFind_XB {
public:
    // Null window or index out of range: reported, null. The caller releases it.
    static MatrixRowForFind_XB* initWithMatrixForFind_rowIndex(MatrixWindowForFind_XB* window, UInt32 index);
    UInt32 p_rowIndex() const { return p_index(); }
    // Renames the row in the matrix (by its unique id, else by its name); nil changes nothing.
    void setP_title(CFStringRef title);

    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    using MatrixItemForFind_XB::MatrixItemForFind_XB;
};

class MatrixColumnForFind_XB final : public MatrixItemForFind_XB {
public:
    static MatrixColumnForFind_XB* initWithMatrixForFind_columnIndex(MatrixWindowForFind_XB* window, UInt32 index);
    UInt32 p_columnIndex() const { return p_index(); }
    UInt32 p_numberOfLabels() const;
    // A copy of the label (autoreleased); nil out of range.
    KQInstanceLabel* f_labelAtIndex(UInt32 index) const;
    // Writes the label back and names the column again from all its labels.
    void f_setLabel_atIndex(const KQInstanceLabel* label, UInt32 index);

    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    using MatrixItemForFind_XB::MatrixItemForFind_XB;
};

// A matrix window in a replace walk: remembers the matrix for undo, then offers every column, then
// every row.
class MatrixReplaceableWindow_XB final : public ListedItemsReplaceableWindow_XB {
public:
    // Null for a null window object. The caller releases it.
    static MatrixReplaceableWindow_XB* initWithMatrixWindow(MatrixWindowForFind_XB* window);
    CFTypeID typeID() const override;

private:
    explicit MatrixReplaceableWindow_XB(MatrixWindowForFind_XB* window);
};
