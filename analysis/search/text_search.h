// TextSearch_XB: finds spreadsheet cells whose text or script satisfies a predicate, walking the
// front spreadsheet or every visible one (ordered by the identity of their models) row by row,
// left to right, one cell per step. The predicate the analyst built (p_filter) is rebuilt into an
// evaluation predicate under the options: ignore case, ignore or trim white space, wildcards.
// Each found cell is marked for playing and the matched text highlighted in it.
//
// Threads: a step may run on a worker. Everything that reads the spreadsheets (the list, window
// existence, counts, columns, the cell's values) runs on the main thread, which also takes a
// snapshot of the cell's values; the worker evaluates the predicate and computes the highlight
// ranges on that snapshot and hands the formatting writes back to the main thread. The worker
// walks its own copy of the search (copy()).
//
// Keyed archive (class "TextSearch_XB"): the options, source, filter and colour.
#pragma once

#include "analysis/search/search_base.h"
#include "spreadsheet/spreadsheet_wrappers.h"
#include "platform/appkit/color.h"
#include "platform/cf/predicate.h"

#include <vector>

enum : SInt32 {
    kTextSearchSourceFrontWindow = 1,
    kTextSearchSourceAllWindows = 2,
};

// A cell produced by the text search; p_searchScript tells whether the search looked at scripts.
class SearchSpreadsheetCell_XB : public SpreadsheetCell_XB {
public:
    // New cells; the caller releases them. A null spreadsheet or cell gives null.
    static SearchSpreadsheetCell_XB* initWithSpreadsheet_f_row_column_findInScript(Spreadsheet_XB* sheet, UInt32 row,
                                                                                  UInt32 column, bool findInScript);
    static SearchSpreadsheetCell_XB* f_initWithCell_findInScript(const SpreadsheetCell_XB* cell, bool findInScript);

    bool p_searchScript() const { return searchScript_; }
    CFTypeID typeID() const override;

private:
    SearchSpreadsheetCell_XB(Spreadsheet_XB* sheet, UInt32 row, UInt32 column, bool findInScript);
    bool searchScript_;
};

// The walk order of spreadsheets: by the address of their models (unsigned); -1, 0 or 1.
CFComparisonResult PersistantSpreasheetSort_XB(const Spreadsheet_XB* a, const Spreadsheet_XB* b, void* context);

class TextSearch_XB : public Search_XB {
public:
    // A new search with the defaults; the caller releases it.
    static TextSearch_XB* init();
    static const NSKeyedArchiveClass& archiveClass();
    // The default filter: an OR of the single comparison p_cellText CONTAINS ''. The caller releases it.
    static NSPredicate* f_defaultFilter();

    NSPredicate* p_filter() const { return filter_.get(); }
    // Null stores the default filter.
    void setP_filter(NSPredicate* filter);
    SInt32 p_searchSource() const { return searchSource_; }
    // Only the two sources; anything else is ignored with a warning.
    void setP_searchSource(SInt32 source);
    bool p_ignoreCase() const { return ignoreCase_; }
    void setP_ignoreCase(bool value);
    bool p_ignoreWhitespace() const { return ignoreWhitespace_; }
    void setP_ignoreWhitespace(bool value);
    bool p_trimWhitespace() const { return trimWhitespace_; }
    void setP_trimWhitespace(bool value);
    bool p_useWildcards() const { return useWildcards_; }
    void setP_useWildcards(bool value);
    bool p_autoclear() const { return autoclear_; }
    void setP_autoclear(bool value) { autoclear_ = value; }
    bool p_underline() const { return underline_; }
    void setP_underline(bool value) { underline_ = value; }
    bool p_bold() const { return bold_; }
    void setP_bold(bool value) { bold_ = value; }
    NSColor* p_color() const { return color_.get(); }
    // Null stores red.
    void setP_color(const NSColor* color);

    // The evaluation predicate and the texts to highlight, as last built.
    NSPredicate* p_realFilter() const { return realFilter_.get(); }
    const std::vector<CFRef<CFStringRef>>& p_searchStrings() const { return searchStrings_; }
    bool p_searchingScripts() const { return searchingScripts_; }

    // Rebuilds the evaluation predicate from the filter and the options.
    void f_updateRealFilter();
    // The predicate rebuilt under the options (the caller releases it); null for null.
    NSPredicate* copyAndApplySearchOptions_hasNotAncestor(NSPredicate* predicate, bool hasNotAncestor);

    // The ranges of the cell text to highlight, in the unprocessed text.
    std::vector<CFRange> f_foundTextRangesInString(CFStringRef cellText) const;
    // The text with the white-space options applied (autoreleased).
    NSString* f_applySearchOptionsToString(CFStringRef text) const;
    CFRange f_adjustRangeUsingSearchOptions_withOriginalString(CFRange range, CFStringRef original) const;

    // The spreadsheets of the source, in walk order (main thread).
    std::vector<Spreadsheet_XB*> f_spreadsheetsToSearch() const;

    void f_rewind() override;
    NSObject* f_nextObject(bool* found) override;

    // A copy through the archive; the caller releases it.
    TextSearch_XB* copy() const;

    bool isEqual(const NSObject* other) const override;
    NSString* copyDescription() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "TextSearch_XB"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    TextSearch_XB();
    static NSObject* decode(NSCoder* decoder);
    void f_resetToDefault();
    void f_searchFirstSpreadsheet();
    void f_searchNextSpreadsheet();
    // The next cell on the main thread (autoreleased), with a snapshot of its values; nil at the end.
    SearchSpreadsheetCell_XB* f_nextCell();
    void f_getNextCell();
    void f_highlightFoundTextInCell(SearchSpreadsheetCell_XB* cell, CFStringRef cellText) const;
    NSPredicate* rebuildComparison(NSComparisonPredicate* comparison, bool negated);

    CFRef<Spreadsheet_XB*> currentSpreadsheet_;
    UInt32 currentRow_ = 0;
    UInt32 currentColumn_ = 0;
    CFRef<NSPredicate*> realFilter_;
    std::vector<CFRef<CFStringRef>> searchStrings_;
    bool searchingScripts_ = false;
    CFRef<SearchSpreadsheetCell_XB*> nextCell_;
    CFRef<CFDictionaryRef> nextCellValues_;

    CFRef<NSPredicate*> filter_;
    SInt32 searchSource_ = kTextSearchSourceFrontWindow;
    bool ignoreCase_ = true;
    bool ignoreWhitespace_ = true;
    bool trimWhitespace_ = true;
    bool useWildcards_ = false;
    bool autoclear_ = true;
    bool underline_ = true;
    bool bold_ = true;
    CFRef<NSColor*> color_;
};
