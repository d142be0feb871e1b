// What makes a found object a displayable search result, and the groups (one per source window or
// document) under which the results list shows them.
//
// The displayable kinds: timeline instances and rows, movie organiser clips and rows, the searched
// spreadsheet cells, code window buttons, the instances found in timeline files on disk, and the
// replace items over timeline and organiser instances and rows (which show as what they wrap).
// The operations below dispatch on the item's kind; an object of another kind is not displayable
// (f_isDisplayableSearchResult) and the operations give an empty text, no group, NO, or nothing.
//
// Groups hold references, not copies: a group keeps its source's object view alive (the
// spreadsheet group keeps only the window reference). Items address their objects by window and
// index; the results view asks p_searchResultIsStillAvailable before every other call on an item
// it holds. Main thread only.
#pragma once

#include "analysis/search/matrix_for_find.h"
#include "analysis/search/text_search.h"
#include "codewindow/code_window_document.h"
#include "objects/instance_data.h"
#include "objects/older_timeline.h"
#include "objects/organiser_wrappers.h"

#include <vector>

class SearchResultGroup_XB : public NSObject {
public:
    // A new group with the same source (the caller releases it).
    virtual SearchResultGroup_XB* copyWithZone() const = 0;
    // The title shown as the heading row (a new text; the caller releases it).
    NSString* copyDescription() const override = 0;
};

// A group whose source can be opened: opening gives the results that replace the group's results
// (empty when it cannot be opened). Main thread.
class XBOpenableSearchResultGroup {
public:
    virtual ~XBOpenableSearchResultGroup() = default;
    virtual std::vector<CFRef<NSObject*>> openSubresults(const std::vector<NSObject*>& results) = 0;
};

class TimelineResultGroup_XB : public SearchResultGroup_XB {
public:
    // New groups; the caller releases them. Null source: null.
    static TimelineResultGroup_XB* f_initWithTimeline(Timeline_XB* timeline);
    SearchResultGroup_XB* copyWithZone() const override { return f_initWithTimeline(timeline_.get()); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit TimelineResultGroup_XB(Timeline_XB* timeline) : timeline_(CFRef<Timeline_XB*>::retain(timeline)) {}
    CFRef<Timeline_XB*> timeline_;
};

class SpreadsheetResultGroup_XB : public SearchResultGroup_XB {
public:
    // The sheet's kind word is taken from the spreadsheet view when one is given.
    static SpreadsheetResultGroup_XB* initWithSpreadsheetWindow(WindowRef window, SInt32 variantType);
    SearchResultGroup_XB* copyWithZone() const override { return initWithSpreadsheetWindow(window_, variantType_); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    SpreadsheetResultGroup_XB(WindowRef window, SInt32 variantType) : window_(window), variantType_(variantType) {}
    WindowRef window_;   // compared only; looked up before use
    SInt32 variantType_;
};

class CodeWindowV2ResultGroup_XB : public SearchResultGroup_XB {
public:
    static CodeWindowV2ResultGroup_XB* initWithCodeWindowDocV2(CodeWindowDocument_XB* document);
    SearchResultGroup_XB* copyWithZone() const override { return initWithCodeWindowDocV2(document_.get()); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit CodeWindowV2ResultGroup_XB(CodeWindowDocument_XB* document)
        : document_(CFRef<CodeWindowDocument_XB*>::retain(document))
    {
    }
    CFRef<CodeWindowDocument_XB*> document_;
};

class MovieOrganiserResultGroup_XB : public SearchResultGroup_XB {
public:
    static MovieOrganiserResultGroup_XB* f_initWithMovieOrganiser(MovieOrganiser_XB* organiser);
    SearchResultGroup_XB* copyWithZone() const override { return f_initWithMovieOrganiser(organiser_.get()); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit MovieOrganiserResultGroup_XB(MovieOrganiser_XB* organiser)
        : organiser_(CFRef<MovieOrganiser_XB*>::retain(organiser))
    {
    }
    CFRef<MovieOrganiser_XB*> organiser_;
};

class MatrixWindowResultGroup_XB : public SearchResultGroup_XB {
public:
    static MatrixWindowResultGroup_XB* initWithMatrixWindow(MatrixWindowForFind_XB* window);
    SearchResultGroup_XB* copyWithZone() const override { return initWithMatrixWindow(window_.get()); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit MatrixWindowResultGroup_XB(MatrixWindowForFind_XB* window)
        : window_(CFRef<MatrixWindowForFind_XB*>::retain(window))
    {
    }
    CFRef<MatrixWindowForFind_XB*> window_;
};

// The common text of an instance: "Code # n", then ", group ▸ name" per label.
NSString* f_instanceDisplayString(const Instance_XB* instance);

bool f_isDisplayableSearchResult(const NSObject* item);
// The one-line text of the item (autoreleased).
NSString* p_searchResultDisplayString(const NSObject* item);
// A new group of the item's window (the caller releases it), or null when it has none.
SearchResultGroup_XB* p_searchResultGroup(const NSObject* item);
bool p_searchResultIsStillAvailable(const NSObject* item);
bool p_searchResultIsSelected(const NSObject* item);
void setP_searchResultIsSelected(NSObject* item, bool selected);
// Reveals the item in its window.
void f_focusSearchResult(NSObject* item);
// The plain values of a timeline instance, sorter row or organiser clip result (autoreleased); nil
// for any other kind or when the instance is gone.
KQInstanceData* f_searchResultInstanceData(const NSObject* item);
// The timeline instance a result shows, while it is there; null for any other kind.
TimelineInstance_XB* f_searchResultTimelineInstance(const NSObject* item);
