// The replaceable windows that a replace search collects, and the items they yield.
//
// A replaceable window lives for one walk and hands out its items one by one (f_nextObject, nil
// when exhausted). The timeline window keeps a cursor (row, instance) and reads the model's counts
// at each step, so the walk follows edits; a closed timeline yields nothing more. The code window
// takes its button list when it is made.
//
// Items read and write their texts through the object views, which address their models by window
// and index and do nothing once what they address has gone; a found item may be replaced in long
// after the walk that found it. A text takes part only when the flag of its window kind and the
// flag of the text are both set in the search's scope. Main thread.
#pragma once

#include "analysis/search/replace_search.h"
#include "analysis/search/text_search.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_document.h"
#include "analysis/matrix/matrix_organiser_objects.h"
#include "objects/older_timeline.h"
#include "objects/organiser_wrappers.h"

class ReplaceableWindow_XB : public NSObject {
public:
    // The next item (owned by the window until the next call or its release), or nil.
    virtual NSObject* f_nextObject() = 0;
};

// A window whose items are all made when it is: they are handed out from the back of pending_.
class ListedItemsReplaceableWindow_XB : public ReplaceableWindow_XB {
public:
    NSObject* f_nextObject() override;

protected:
    std::vector<CFRef<NSObject*>> pending_;

private:
    CFRef<NSObject*> current_;
};

class TimelineReplaceableWindow_XB : public ReplaceableWindow_XB {
public:
    // A new window over the timeline with its cursor at row 0, instance 0; the caller releases it.
    static TimelineReplaceableWindow_XB* initWithTimeline(Timeline_XB* timeline);
    // Each instance that is not deleted, in order, then the row itself; then the next row.
    NSObject* f_nextObject() override;
    CFTypeID typeID() const override;

private:
    explicit TimelineReplaceableWindow_XB(Timeline_XB* timeline);

    CFRef<Timeline_XB*> timeline_;
    UInt32 row_ = 0;
    UInt32 instance_ = 0;
    CFRef<NSObject*> current_;
};

// Every button of the document in list order.
class CodeWindow2ReplaceableWindow_XB : public ListedItemsReplaceableWindow_XB {
public:
    // Null document: reported "codeWindow", nil. The caller releases the window.
    static CodeWindow2ReplaceableWindow_XB* initWithCodeWindowDocV2(CodeWindowDocument_XB* document);
    CFTypeID typeID() const override;

private:
    explicit CodeWindow2ReplaceableWindow_XB(CodeWindowDocument_XB* document);
};

// A timeline instance: its note (Notes), then each label's name (Labels) and group (Groups).
class TimelineInstanceReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    static TimelineInstanceReplaceItem_XB* initWithInstance(TimelineInstance_XB* instance);
    TimelineInstance_XB* p_instance() const { return instance_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit TimelineInstanceReplaceItem_XB(TimelineInstance_XB* instance);
    CFRef<TimelineInstance_XB*> instance_;
};

// A timeline row: its name (Codes).
class TimelineRowReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    static TimelineRowReplaceItem_XB* initWithRow(TimelineRow_XB* row);
    TimelineRow_XB* p_row() const { return row_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit TimelineRowReplaceItem_XB(TimelineRow_XB* row);
    CFRef<TimelineRow_XB*> row_;
};

// A button of a code window document: its identifier (ButtonIdentifiers), then by type: inactive
// and action buttons their name (InactiveTitles), label buttons their name (Labels) and group
// name (Groups), code buttons both names (Codes).
class CodeButtonSearchAndReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    // Without a button or a document: reported "button && doc", nil.
    static CodeButtonSearchAndReplaceItem_XB* initWithButton_document(CWButton* button, CodeWindowDocument_XB* document);
    CWButton* p_button() const { return button_.get(); }
    CodeWindowDocument_XB* p_document() const { return document_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    CodeButtonSearchAndReplaceItem_XB(CWButton* button, CodeWindowDocument_XB* document);
    CFRef<CWButton*> button_;
    CFRef<CodeWindowDocument_XB*> document_;
};

// A movie organiser: each row (the row item), then each of its clips, row after row; the items
// are made when the window is.
class MovieOrganiserReplaceSearchableWindow_XB : public ListedItemsReplaceableWindow_XB {
public:
    // Null organiser: error "organiser was nil", nil. The caller releases the window.
    static MovieOrganiserReplaceSearchableWindow_XB* initWithOrganiser_f(MovieOrganiser_XB* organiser);
    CFTypeID typeID() const override;

private:
    explicit MovieOrganiserReplaceSearchableWindow_XB(MovieOrganiser_XB* organiser);
};

// An organiser clip: each label's name (Labels) and group (Groups).
class MovieOrganiserInstanceReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    static MovieOrganiserInstanceReplaceItem_XB* initWithInstance(MovieOrganiserInstance_XB* instance);
    MovieOrganiserInstance_XB* p_instance() const { return instance_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit MovieOrganiserInstanceReplaceItem_XB(MovieOrganiserInstance_XB* instance);
    CFRef<MovieOrganiserInstance_XB*> instance_;
};

// An organiser row: its title (Codes).
class MovieOrganiserRowReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    static MovieOrganiserRowReplaceItem_XB* initWithRow(MovieOrganiserRow_XB* row);
    MovieOrganiserRow_XB* p_row() const { return row_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit MovieOrganiserRowReplaceItem_XB(MovieOrganiserRow_XB* row);
    CFRef<MovieOrganiserRow_XB*> row_;
};

// A spreadsheet cell: its text (CellText), script (Scripts) and script title (ScriptTitles).
class SpreadsheetCellReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    // Null cell: null. The caller releases the item.
    static SpreadsheetCellReplaceItem_XB* initWithCell(SearchSpreadsheetCell_XB* cell);
    SearchSpreadsheetCell_XB* p_cell() const { return cell_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit SpreadsheetCellReplaceItem_XB(SearchSpreadsheetCell_XB* cell);
    CFRef<SearchSpreadsheetCell_XB*> cell_;
};

// Every cell of a sheet, row after row; the items are made when the window is.
class SpreadsheetReplaceableWindow_XB : public ListedItemsReplaceableWindow_XB {
public:
    // Null sheet: null. The caller releases the window.
    static SpreadsheetReplaceableWindow_XB* initWithSpreadsheet(Spreadsheet_XB* sheet);
    CFTypeID typeID() const override;

private:
    explicit SpreadsheetReplaceableWindow_XB(Spreadsheet_XB* sheet);
};

// Every qualifier of a matrix organiser, row after row; the items are made when the window is.
class MatrixOrganiserReplaceSearchableWindow_XB : public ListedItemsReplaceableWindow_XB {
public:
    // Null organiser: error "organiser was nil", nil. The caller releases the window.
    static MatrixOrganiserReplaceSearchableWindow_XB* initWithOrganiser_f(MatrixOrganiser_XB* organiser);
    CFTypeID typeID() const override;

private:
    explicit MatrixOrganiserReplaceSearchableWindow_XB(MatrixOrganiser_XB* organiser);
};

// A matrix organiser qualifier: its name (both matrix organiser bits).
class MatrixOrganiserQualifierReplaceItem_XB : public NSObject, public ReplaceSearchItem_XB {
public:
    static MatrixOrganiserQualifierReplaceItem_XB* initWithQualifier(MatrixOrganiserQualifier_XB* qualifier);
    MatrixOrganiserQualifier_XB* p_qualifier() const { return qualifier_.get(); }
    bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const override;
    void f_performReplaceForSearch(const ReplaceSearch_XB* search) override;
    CFTypeID typeID() const override;

private:
    explicit MatrixOrganiserQualifierReplaceItem_XB(MatrixOrganiserQualifier_XB* qualifier);
    CFRef<MatrixOrganiserQualifier_XB*> qualifier_;
};
