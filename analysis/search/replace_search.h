// ReplaceSearch_XB: finds a search string in the names and texts of the open windows and replaces
// it. Candidates are replaceable items yielded by the replaceable windows of replaceable_items.h;
// each item decides through the scope flags and the two text operations below whether it matches
// and how a replacement is written back.
//
// The walk may run on any thread, but each of its steps (collecting the windows, taking the next
// item and testing it) is handed to the main thread, which owns the models, and the walker waits;
// replacements run on the main thread. The scope flags are one atomic 64-bit unit.
// Keyed archive (class "ReplaceSearch_XB"): every field but the regular-expression flag and the
// windows to search.
#pragma once

#include "analysis/search/search_base.h"
#include "platform/toolbox/windows/window.h"

#include <atomic>
#include <vector>

class ReplaceableWindow_XB;
class ReplaceSearch_XB;
class CodeWindowDocument_XB;

// What the object views of windows answer to take part in replacing.
class ReplaceSearchItem_XB {
public:
    virtual ~ReplaceSearchItem_XB() = default;
    // Whether one of the item's texts in scope meets the search's criteria.
    virtual bool f_meetsSearchCriteria(const ReplaceSearch_XB* search) const = 0;
    // Writes the replacement into each of the item's texts in scope.
    virtual void f_performReplaceForSearch(const ReplaceSearch_XB* search) = 0;
};

using ReplaceSearchScope = UInt64;
inline constexpr ReplaceSearchScope Timelines_ReplaceSearchScope_XB = 1ULL << 0;
inline constexpr ReplaceSearchScope Labels_Timelines_ReplaceSearchScope_XB = 1ULL << 1;
inline constexpr ReplaceSearchScope Groups_Timelines_ReplaceSearchScope_XB = 1ULL << 2;
inline constexpr ReplaceSearchScope Codes_Timelines_ReplaceSearchScope_XB = 1ULL << 3;
inline constexpr ReplaceSearchScope Notes_Timelines_ReplaceSearchScope_XB = 1ULL << 4;
inline constexpr ReplaceSearchScope Spreadsheets_ReplaceSearchScope_XB = 1ULL << 5;
inline constexpr ReplaceSearchScope CellText_Spreadsheets_ReplaceSearchScope = 1ULL << 6;
inline constexpr ReplaceSearchScope Scripts_Spreadsheets_ReplaceSearchScope = 1ULL << 7;
// Matrix organiser qualifiers take part only with both bits set; no walk collects their windows.
inline constexpr ReplaceSearchScope MatrixOrganiserQualifiers_ReplaceSearchScope = 3ULL << 8;
inline constexpr ReplaceSearchScope CodeWindows_ReplaceSearchScope_XB = 1ULL << 10;
inline constexpr ReplaceSearchScope Codes_CodeWindows_ReplaceSearchScope_XB = 1ULL << 11;
inline constexpr ReplaceSearchScope Labels_CodeWindows_ReplaceSearchScope_XB = 1ULL << 12;
inline constexpr ReplaceSearchScope Groups_CodeWindows_ReplaceSearchScope_XB = 1ULL << 13;
inline constexpr ReplaceSearchScope MovieOrganisers_ReplaceSearchScope_XB = 1ULL << 14;
inline constexpr ReplaceSearchScope Labels_MovieOrganisers_ReplaceSearchScope_XB = 1ULL << 15;
inline constexpr ReplaceSearchScope Groups_MovieOrganisers_ReplaceSearchScope_XB = 1ULL << 16;
inline constexpr ReplaceSearchScope Codes_MovieOrganisers_ReplaceSearchScope_XB = 1ULL << 17;
inline constexpr ReplaceSearchScope MatrixWindows_ReplaceSearchScope_XB = 1ULL << 18;
inline constexpr ReplaceSearchScope InactiveTitles_CodeWindows_ReplaceSearchScope_XB = 1ULL << 19;
inline constexpr ReplaceSearchScope ScriptTitles_Spreadsheets_ReplaceSearchScope = 1ULL << 20;
inline constexpr ReplaceSearchScope ButtonScripts_CodeWindows_ReplaceSearchScope_XB = 1ULL << 21;
inline constexpr ReplaceSearchScope ButtonIdentifiers_CodeWindows_ReplaceSearchScope_XB = 1ULL << 22;
inline constexpr ReplaceSearchScope kReplaceSearchDefaultScope = 0x3FC7F;

// Which windows a walk takes.
enum : SInt32 {
    kReplaceSearchSourceFrontWindow = 1,
    kReplaceSearchSourceAllWindows = 2,
};

class ReplaceSearch_XB : public Search_XB {
public:
    // A new search with the defaults; the caller releases it.
    static ReplaceSearch_XB* init();
    static const NSKeyedArchiveClass& archiveClass();

    CFStringRef p_searchString() const { return searchString_.get(); }
    void setP_searchString(CFStringRef text);
    CFStringRef p_replaceString() const { return replaceString_.get(); }
    // Null stores the empty text.
    void setP_replaceString(CFStringRef text);
    bool p_ignoreCase() const { return ignoreCase_; }
    void setP_ignoreCase(bool ignore) { ignoreCase_ = ignore; }
    bool p_matchWholeWord() const { return matchWholeWord_; }
    void setP_matchWholeWord(bool whole) { matchWholeWord_ = whole; }
    // The search string as a POSIX extended regular expression.
    bool p_useRegex() const { return useRegex_; }
    void setP_useRegex(bool use) { useRegex_ = use; }
    SInt32 p_searchSource() const { return searchSource_; }
    // Only the two sources; anything else is ignored with a warning.
    void setP_searchSource(SInt32 source);
    ReplaceSearchScope p_scopeFlags() const { return scopeFlags_.load(); }
    void setP_scopeFlags(ReplaceSearchScope flags) { scopeFlags_.store(flags); }
    void f_addScopeFlags(ReplaceSearchScope mask) { scopeFlags_.fetch_or(mask); }
    void f_removeScopeFlags(ReplaceSearchScope mask) { scopeFlags_.fetch_and(~mask); }
    // Whether every flag of the mask is set.
    bool f_hasScope(ReplaceSearchScope mask) const { return (p_scopeFlags() & mask) == mask; }

    bool f_stringMeetsCriteria(CFStringRef text) const;
    // The text with the replacement applied (autoreleased), the same text when nothing is
    // replaced, nil for nil.
    CFStringRef f_doReplaceInString(CFStringRef text) const;

    // The replaceable window of a window of a searchable kind (the caller releases it), or nil.
    ReplaceableWindow_XB* f_searchableWindowForWindowRef(WindowRef window) const;
    ReplaceableWindow_XB* f_searchableWindowForTimelineWindow(WindowRef window) const;
    ReplaceableWindow_XB* f_searchableWindowForCodeWindowV2(WindowRef window) const;
    ReplaceableWindow_XB* f_searchableWindowForMovieOrganiser(WindowRef window) const;
    ReplaceableWindow_XB* f_searchableWindowForMatrix(WindowRef window) const;
    ReplaceableWindow_XB* f_searchableWindowForMatrixOrganiser(WindowRef window) const;
    // Main thread only.
    void f_populateWindowstoSearch();

    void f_rewind() override;
    NSObject* f_nextObject(bool* found) override;
    // Replaces in every replaceable item of the list, in order, as a new replace run; main thread.
    void f_doReplaceInResults(CFArrayRef results) const;
    // The number of the replace run under way or last made (one undo step per window).
    static UInt64 p_replaceRun();

    // A copy through the archive, with the regular-expression flag; the caller releases it.
    ReplaceSearch_XB* copy() const;

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "ReplaceSearch_XB"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    ReplaceSearch_XB();
    ~ReplaceSearch_XB() override;
    static NSObject* decode(NSCoder* decoder);
    void f_resetToDefaultForInit();
    // One step of the walk, on the main thread.
    NSObject* nextItem(bool* matches);

    CFRef<CFStringRef> searchString_;
    CFRef<CFStringRef> replaceString_;
    bool ignoreCase_ = false;
    bool matchWholeWord_ = true;
    bool useRegex_ = false;
    SInt32 searchSource_ = kReplaceSearchSourceFrontWindow;
    std::atomic<ReplaceSearchScope> scopeFlags_{kReplaceSearchDefaultScope};
    bool collected_ = false;
    std::vector<CFRef<ReplaceableWindow_XB*>> windowsToSearch_;
};
