// Completion in the value fields of the find window: while the analyst types a label, a label
// group or a row name, the field lists every such name of the open sources (visible labels master
// lists, legacy code windows, code window documents and visible timeline windows), sorted, with the
// first one that begins with the typed text pre-selected. The list is never filtered. Names are
// collected afresh on every request. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

class CodeWindowDocument_XB;
class KQSpreadsheetWrapper;
class LegacyCodeWindow_XB;
class Timeline_XB;

// What a field completes.
using NSTextViewAutocompleteTypes_XB = SInt32;
enum : NSTextViewAutocompleteTypes_XB {
    NSTextViewAutocompleteLabels_XB = 0,
    NSTextViewAutocompleteLabelGroups_XB = 1,
    NSTextViewAutocompleteRowNames_XB = 2,
    NSTextViewAutocompleteNothing_XB = 3,
};

// Names met so far; exactly equal names are kept once, names that differ in case apart.
using CompletionStrings_XB = std::set<std::u16string>;

// Every name of the kind from every open source, without duplicates, sorted.
std::vector<std::u16string> GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteTypes_XB kind);
// Each adds the non-empty names of the kind from one source; a null source or set adds nothing.
// Labels master list: labels are its last column (its only one in a single column list), groups
// every column before the last.
void AddStringsOfTypeFromLabelsTree_XB(NSTextViewAutocompleteTypes_XB kind, const KQSpreadsheetWrapper* sheet,
                                       CompletionStrings_XB* results);
// Code buttons give row names, label buttons labels (primary name) and groups (secondary name).
void AddStringsOfTypeFromLegacyCodeWindow_XB(NSTextViewAutocompleteTypes_XB kind, const LegacyCodeWindow_XB* window,
                                             CompletionStrings_XB* results);
void AddStringsOfTypeFromCodeWindow2_XB(NSTextViewAutocompleteTypes_XB kind, const CodeWindowDocument_XB* codeWindow,
                                        CompletionStrings_XB* results);
// Row names only.
void AddStringsOfTypeFromTimelineWindow_XB(NSTextViewAutocompleteTypes_XB kind, const Timeline_XB* timeline,
                                           CompletionStrings_XB* results);

// The names in localized case-insensitive order.
std::vector<std::u16string> SortedCompletionStrings_XB(const CompletionStrings_XB& strings);
// The index of the first sorted name that begins with the partial text, ignoring case in the
// current locale; 0 for an empty partial text; -1 when none does.
NSInteger IndexOfCompletionForPartial_XB(const std::vector<std::u16string>& sorted, std::u16string_view partial);

// A find field that offers the names of its kind while the analyst types; it completes its whole
// text.
class NSTextViewAutocomplete_XB : public NSTextField {
public:
    explicit NSTextViewAutocomplete_XB(NSRect frame) : NSTextField(frame) {}

    NSTextViewAutocompleteTypes_XB p_autocompleteType() const { return m_autocompleteType; }
    void setP_autocompleteType(NSTextViewAutocompleteTypes_XB kind) { m_autocompleteType = kind; }

    CFRange rangeForUserCompletion() const override;
    std::vector<std::u16string> completionsForPartialWordRange_indexOfSelectedItem(CFRange range,
                                                                                  NSInteger* index) override;

private:
    NSTextViewAutocompleteTypes_XB m_autocompleteType = NSTextViewAutocompleteNothing_XB;
};
