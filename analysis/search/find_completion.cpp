#include "analysis/search/find_completion.h"

#include "spreadsheet/spread_sheet.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy_conversion.h"
#include "core/flags.h"
#include "objects/older_timeline.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/appkit/services/document_controller.h"

#include <algorithm>

namespace {

CFRef<CFStringRef> cfString(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::u16string characters(CFStringRef text)
{
    return text ? static_cast<const NSString*>(text)->characters() : std::u16string();
}

void addName(std::u16string name, CompletionStrings_XB* results)
{
    if (!name.empty())
        results->insert(std::move(name));
}

bool isLabelKind(NSTextViewAutocompleteTypes_XB kind)
{
    return kind == NSTextViewAutocompleteLabels_XB || kind == NSTextViewAutocompleteLabelGroups_XB;
}

// The label button name that the kind takes: the primary name for labels, else the secondary one.
CFStringRef labelButtonName(NSTextViewAutocompleteTypes_XB kind, CFStringRef primary, CFStringRef secondary)
{
    return kind == NSTextViewAutocompleteLabels_XB ? primary : secondary;
}

} // namespace

void AddStringsOfTypeFromLabelsTree_XB(NSTextViewAutocompleteTypes_XB kind, const KQSpreadsheetWrapper* sheet,
                                       CompletionStrings_XB* results)
{
    if (!sheet || !results || !isLabelKind(kind))
        return;
    std::vector<KQSpreadsheetColumnWrapper*> columns = sheet->allColumns();
    if (kind == NSTextViewAutocompleteLabels_XB) {
        if (columns.size() >= 2)
            columns.erase(columns.begin(), columns.end() - 1);
    } else if (!columns.empty()) {
        columns.pop_back();
    }
    for (const KQSpreadsheetColumnWrapper* column : columns)
        column->eachCell([results](KQSpreadsheetCellWrapper* cell, bool&) {
            if (cell)
                addName(characters(cell->text()), results);
        });
}

void AddStringsOfTypeFromLegacyCodeWindow_XB(NSTextViewAutocompleteTypes_XB kind, const LegacyCodeWindow_XB* window,
                                             CompletionStrings_XB* results)
{
    if (!window || !results)
        return;
    for (NSUInteger index = 0; index < window->p_numCodeButtons(); ++index) {
        const LegacyCodeButton_XB button = window->f_codeButtonAtIndex(index);
        const LegacyCodeButtonType_XB type = button.p_buttonType();
        if (kind == NSTextViewAutocompleteRowNames_XB && type == kCodeButtonType)
            addName(characters(button.p_primaryName()), results);
        else if (isLabelKind(kind) && type == kLabelButtonType)
            addName(characters(labelButtonName(kind, button.p_primaryName(), button.p_secondaryName())), results);
    }
}

void AddStringsOfTypeFromCodeWindow2_XB(NSTextViewAutocompleteTypes_XB kind, const CodeWindowDocument_XB* codeWindow,
                                        CompletionStrings_XB* results)
{
    if (!codeWindow || !results) {
        KQAssertionFailed("codeWindow && results", __FILE__, __LINE__, __func__);
        return;
    }
    const CFArrayRef buttons = codeWindow->p_codeButtons();
    for (CFIndex index = 0; index < CFArrayGetCount(buttons); ++index) {
        const auto* button = static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons, index));
        if (kind == NSTextViewAutocompleteRowNames_XB && button->p_codeButtonType() == CWButtonType_Code)
            addName(characters(button->p_primaryName()), results);
        else if (isLabelKind(kind) && button->p_codeButtonType() == CWButtonType_Label)
            addName(characters(labelButtonName(kind, button->p_primaryName(), button->p_secondaryName())), results);
    }
}

void AddStringsOfTypeFromTimelineWindow_XB(NSTextViewAutocompleteTypes_XB kind, const Timeline_XB* timeline,
                                           CompletionStrings_XB* results)
{
    if (!timeline || !results || kind != NSTextViewAutocompleteRowNames_XB)
        return;
    const CFArrayRef rows = timeline->p_allRows();
    for (CFIndex index = 0; index < CFArrayGetCount(rows); ++index)
        addName(characters(static_cast<const TimelineRow_XB*>(CFArrayGetValueAtIndex(rows, index))->p_rowName()),
                results);
}

std::vector<std::u16string> SortedCompletionStrings_XB(const CompletionStrings_XB& strings)
{
    std::vector<CFRef<CFStringRef>> texts;
    for (const std::u16string& text : strings)
        texts.push_back(cfString(text));
    std::stable_sort(texts.begin(), texts.end(), [](const CFRef<CFStringRef>& a, const CFRef<CFStringRef>& b) {
        return CFStringCompare(a.get(), b.get(), kCFCompareCaseInsensitive | kCFCompareLocalized) ==
               kCFCompareLessThan;
    });
    std::vector<std::u16string> sorted;
    for (const CFRef<CFStringRef>& text : texts)
        sorted.push_back(characters(text.get()));
    return sorted;
}

NSInteger IndexOfCompletionForPartial_XB(const std::vector<std::u16string>& sorted, std::u16string_view partial)
{
    if (partial.empty())
        return 0;
    const CFRef<CFStringRef> typed = cfString(partial);
    const CFIndex length = static_cast<CFIndex>(partial.size());
    for (size_t index = 0; index < sorted.size(); ++index) {
        if (static_cast<CFIndex>(sorted[index].size()) < length)
            continue;
        if (CFStringCompareWithOptions(cfString(sorted[index]).get(), typed.get(), CFRangeMake(0, length),
                                       kCFCompareCaseInsensitive | kCFCompareLocalized) == kCFCompareEqualTo)
            return static_cast<NSInteger>(index);
    }
    return -1;
}

std::vector<std::u16string> GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteTypes_XB kind)
{
    CompletionStrings_XB results;
    KQSpreadsheetWrapper::eachVisibleSpreadsheet([kind, &results](KQSpreadsheetWrapper* sheet, bool&) {
        if (sheet->type() == KQSpreadsheetType_LabelsList)
            AddStringsOfTypeFromLabelsTree_XB(kind, sheet, &results);
    });
    for (const LegacyCodeWindow_XB& window : LegacyCodeWindow_XB::f_allOpenCodeWindows())
        AddStringsOfTypeFromLegacyCodeWindow_XB(kind, &window, &results);
    for (NSDocument* document : NSDocumentController::sharedDocumentController()->documents())
        if (const auto* codeWindow = dynamic_cast<const CodeWindowDocument_XB*>(document))
            AddStringsOfTypeFromCodeWindow2_XB(kind, codeWindow, &results);
    const CFArrayRef timelines = Timeline_XB::f_allOpenTimelines();
    for (CFIndex index = 0; index < CFArrayGetCount(timelines); ++index) {
        const auto* timeline = static_cast<const Timeline_XB*>(CFArrayGetValueAtIndex(timelines, index));
        const CarbonWindow_XB* window = timeline->p_window();
        if (window && window->p_visible())
            AddStringsOfTypeFromTimelineWindow_XB(kind, timeline, &results);
    }
    return SortedCompletionStrings_XB(results);
}

CFRange NSTextViewAutocomplete_XB::rangeForUserCompletion() const
{
    return CFRangeMake(0, CFStringGetLength(stringValue()));
}

std::vector<std::u16string> NSTextViewAutocomplete_XB::completionsForPartialWordRange_indexOfSelectedItem(
    CFRange range, NSInteger* index)
{
    *index = -1;
    if (m_autocompleteType == NSTextViewAutocompleteNothing_XB)
        return {};
    std::vector<std::u16string> strings = GetSortedStringsFromSearchableWindows_XB(m_autocompleteType);
    const std::u16string text = characters(stringValue());
    const auto start = std::min<size_t>(static_cast<size_t>(std::max<CFIndex>(range.location, 0)), text.size());
    *index = IndexOfCompletionForPartial_XB(strings, std::u16string_view(text).substr(start, static_cast<size_t>(
                                                                                             std::max<CFIndex>(range.length, 0))));
    return strings;
}
