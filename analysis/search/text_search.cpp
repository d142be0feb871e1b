#include "analysis/search/text_search.h"

#include "analysis/search/search_options.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "platform/appkit/color_archiving.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/dictionary.h"
#include "core/logging.h"

#include <algorithm>

namespace {

constexpr CFTypeID kTextSearchTypeID = 0x54585343;        // 'TXSC'
constexpr CFTypeID kSearchCellTypeID = 0x53524348;        // 'SRCH'

const CFStringRef kIgnoreCaseKey = CFSTR("TextSearch_XB.p_ignoreCase");
const CFStringRef kIgnoreWhitespaceKey = CFSTR("TextSearch_XB.p_ignoreWhitespace");
const CFStringRef kTrimWhitespaceKey = CFSTR("TextSearch_XB.p_trimWhitespace");
const CFStringRef kUseWildcardsKey = CFSTR("TextSearch_XB.p_useWildcards");
const CFStringRef kSearchSourceKey = CFSTR("TextSearch_XB.p_searchSource");
const CFStringRef kFilterKey = CFSTR("TextSearch_XB.p_filter");
const CFStringRef kAutoclearKey = CFSTR("TextSearch_XB.CODING_AUTOCLEAR_KEY");
const CFStringRef kUnderlineKey = CFSTR("TextSearch_XB.CODING_UNDERLINE_KEY");
const CFStringRef kBoldKey = CFSTR("TextSearch_XB.CODING_BOLD_KEY");
const CFStringRef kColorKey = CFSTR("TextSearch_XB.CODING_COLOR_KEY");

const CFStringRef kCellTextKeyPath = CFSTR("p_cellText");
const CFStringRef kCellScriptKeyPath = CFSTR("p_cellScript");

// The white-space-and-newline set of highlighting.
const CFStringRef kWhitespaceAndNewlines =
    CFSTR(" \t\n\v\f\r\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000");

bool isWhitespace(char16_t c)
{
    return kWhitespaceAndNewlines->characters().find(c) != std::u16string::npos;
}

void onMainThread(std::function<void()> work)
{
    if (core::isMainThread())
        work();
    else
        dispatch_async_main(std::move(work));
}

}  // namespace

// ---- SearchSpreadsheetCell_XB

SearchSpreadsheetCell_XB::SearchSpreadsheetCell_XB(Spreadsheet_XB* sheet, UInt32 row, UInt32 column, bool findInScript)
    : SpreadsheetCell_XB(sheet, row, column), searchScript_(findInScript)
{
}

SearchSpreadsheetCell_XB* SearchSpreadsheetCell_XB::initWithSpreadsheet_f_row_column_findInScript(Spreadsheet_XB* sheet,
                                                                                                  UInt32 row, UInt32 column,
                                                                                                  bool findInScript)
{
    return sheet ? new SearchSpreadsheetCell_XB(sheet, row, column, findInScript) : nullptr;
}

SearchSpreadsheetCell_XB* SearchSpreadsheetCell_XB::f_initWithCell_findInScript(const SpreadsheetCell_XB* cell, bool findInScript)
{
    if (!cell)
        return nullptr;
    return initWithSpreadsheet_f_row_column_findInScript(cell->p_spreadsheet(), cell->p_rowIndex(), cell->p_columnIndex(),
                                                        findInScript);
}

CFTypeID SearchSpreadsheetCell_XB::typeID() const
{
    return kSearchCellTypeID;
}

CFComparisonResult PersistantSpreasheetSort_XB(const Spreadsheet_XB* a, const Spreadsheet_XB* b, void*)
{
    const auto left = reinterpret_cast<uintptr_t>(a->p_underlyingSpreadsheet());
    const auto right = reinterpret_cast<uintptr_t>(b->p_underlyingSpreadsheet());
    if (left == right) {
        XBLogWarning("found two windows with the same window ref!");
        return kCFCompareEqualTo;
    }
    return left < right ? kCFCompareLessThan : kCFCompareGreaterThan;
}

// ---- TextSearch_XB: making, options, archive

TextSearch_XB::TextSearch_XB()
{
    f_registerSearchFunctions();
    f_resetToDefault();
}

TextSearch_XB* TextSearch_XB::init()
{
    auto* search = new TextSearch_XB;
    search->f_updateRealFilter();
    return search;
}

NSPredicate* TextSearch_XB::f_defaultFilter()
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(kCellTextKeyPath));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("")));
    auto contains = CFRef<NSComparisonPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        left.get(), right.get(), NSDirectPredicateModifier, NSContainsPredicateOperatorType, 0));
    return NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {contains.get()});
}

void TextSearch_XB::f_resetToDefault()
{
    searchSource_ = kTextSearchSourceFrontWindow;
    ignoreCase_ = ignoreWhitespace_ = trimWhitespace_ = autoclear_ = underline_ = bold_ = true;
    useWildcards_ = false;
    color_ = CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    filter_ = CFRef<NSPredicate*>::adopt(f_defaultFilter());
    searchStrings_.clear();
    searchingScripts_ = false;
    realFilter_ = {};
    currentSpreadsheet_ = {};
}

void TextSearch_XB::setP_filter(NSPredicate* filter)
{
    filter_ = filter ? CFRef<NSPredicate*>::retain(filter) : CFRef<NSPredicate*>::adopt(f_defaultFilter());
    f_updateRealFilter();
}

void TextSearch_XB::setP_searchSource(SInt32 source)
{
    if (source != kTextSearchSourceFrontWindow && source != kTextSearchSourceAllWindows) {
        XBLogWarning("invalid search source: %i", static_cast<int>(source));
        return;
    }
    searchSource_ = source;
}

void TextSearch_XB::setP_ignoreCase(bool value)
{
    ignoreCase_ = value;
    f_updateRealFilter();
}

void TextSearch_XB::setP_ignoreWhitespace(bool value)
{
    ignoreWhitespace_ = value;
    f_updateRealFilter();
}

void TextSearch_XB::setP_trimWhitespace(bool value)
{
    trimWhitespace_ = value;
    f_updateRealFilter();
}

void TextSearch_XB::setP_useWildcards(bool value)
{
    useWildcards_ = value;
    f_updateRealFilter();
}

void TextSearch_XB::setP_color(const NSColor* color)
{
    color_ = color ? CFRef<NSColor*>::retain(const_cast<NSColor*>(color))
                   : CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
}

void TextSearch_XB::encodeWithCoder(NSCoder* coder) const
{
    if (!coder->allowsKeyedCoding()) {
        XBLogError("only supports keyed archivers");
        return;
    }
    coder->encodeBool_forKey(ignoreCase_, kIgnoreCaseKey);
    coder->encodeBool_forKey(ignoreWhitespace_, kIgnoreWhitespaceKey);
    coder->encodeBool_forKey(trimWhitespace_, kTrimWhitespaceKey);
    coder->encodeBool_forKey(useWildcards_, kUseWildcardsKey);
    coder->encodeInt64_forKey(searchSource_, kSearchSourceKey);
    coder->encodeObject_forKey(filter_.get(), kFilterKey);
    coder->encodeBool_forKey(autoclear_, kAutoclearKey);
    coder->encodeBool_forKey(underline_, kUnderlineKey);
    coder->encodeBool_forKey(bold_, kBoldKey);
    coder->encodeObject_forKey(NSArchiver::archivedDataWithRootObject(color_.get()), kColorKey);
}

NSObject* TextSearch_XB::decode(NSCoder* decoder)
{
    if (!decoder->allowsKeyedCoding()) {
        XBLogError("only supports keyed archivers");
        return nullptr;
    }
    auto* search = new TextSearch_XB;
    search->ignoreCase_ = decoder->decodeBoolForKey(kIgnoreCaseKey);
    search->ignoreWhitespace_ = decoder->decodeBoolForKey(kIgnoreWhitespaceKey);
    search->trimWhitespace_ = decoder->decodeBoolForKey(kTrimWhitespaceKey);
    search->useWildcards_ = decoder->decodeBoolForKey(kUseWildcardsKey);
    if (decoder->containsValueForKey(kSearchSourceKey))
        search->setP_searchSource(static_cast<SInt32>(decoder->decodeInt64ForKey(kSearchSourceKey)));
    search->filter_ = CFRef<NSPredicate*>::retain(NSPredicate::decodePredicate(decoder, kFilterKey));
    if (!search->filter_)
        search->filter_ = CFRef<NSPredicate*>::adopt(f_defaultFilter());
    search->autoclear_ = decoder->decodeBoolForKey(kAutoclearKey);
    search->underline_ = decoder->decodeBoolForKey(kUnderlineKey);
    search->bold_ = decoder->decodeBoolForKey(kBoldKey);
    auto* colour = static_cast<CFDataRef>(decoder->decodeObjectOfClass_forKey(kNSDataArchiveClass, kColorKey));
    search->setP_color(colour ? NSUnarchiver::unarchiveObjectWithData(colour) : nullptr);
    search->f_updateRealFilter();
    return search;
}

const NSKeyedArchiveClass& TextSearch_XB::archiveClass()
{
    static const NSKeyedArchiveClass searchClass{"TextSearch_XB", &TextSearch_XB::decode};
    return searchClass;
}

TextSearch_XB* TextSearch_XB::copy() const
{
    return f_copyThroughArchive(this);
}

bool TextSearch_XB::isEqual(const NSObject* other) const
{
    auto* search = dynamic_cast<const TextSearch_XB*>(other);
    return search && search->ignoreCase_ == ignoreCase_ && search->ignoreWhitespace_ == ignoreWhitespace_ &&
           search->trimWhitespace_ == trimWhitespace_ && search->useWildcards_ == useWildcards_ &&
           search->autoclear_ == autoclear_ && search->underline_ == underline_ && search->bold_ == bold_ &&
           search->color_->isEqual(color_.get()) && search->searchSource_ == searchSource_ &&
           search->filter_->isEqual(filter_.get());
}

NSString* TextSearch_XB::copyDescription() const
{
    return realFilter_ ? realFilter_->copyDescription() : const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithUTF8("")));
}

CFTypeID TextSearch_XB::typeID() const
{
    return kTextSearchTypeID;
}

// ---- The evaluation predicate

void TextSearch_XB::f_updateRealFilter()
{
    searchStrings_.clear();
    realFilter_ = {};
    searchingScripts_ = false;
    realFilter_ = CFRef<NSPredicate*>::adopt(copyAndApplySearchOptions_hasNotAncestor(filter_.get(), false));
}

NSPredicate* TextSearch_XB::copyAndApplySearchOptions_hasNotAncestor(NSPredicate* predicate, bool hasNotAncestor)
{
    if (!predicate)
        return nullptr;
    if (auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate)) {
        const bool negated = hasNotAncestor != (compound->compoundPredicateType() == NSNotPredicateType);
        std::vector<CFRef<NSPredicate*>> rebuilt;
        std::vector<NSPredicate*> subpredicates;
        for (const auto& sub : compound->subpredicates()) {
            rebuilt.push_back(CFRef<NSPredicate*>::adopt(copyAndApplySearchOptions_hasNotAncestor(sub.get(), negated)));
            subpredicates.push_back(rebuilt.back().get());
        }
        return NSCompoundPredicate::initWithType_subpredicates(compound->compoundPredicateType(), subpredicates);
    }
    if (auto* comparison = dynamic_cast<NSComparisonPredicate*>(predicate))
        return rebuildComparison(comparison, hasNotAncestor);
    return f_copyUnhandledPredicateForSearch(predicate);
}

NSPredicate* TextSearch_XB::rebuildComparison(NSComparisonPredicate* comparison, bool negated)
{
    NSExpression* left = comparison->leftExpression();
    NSExpression* right = comparison->rightExpression();
    CFStringRef text = nullptr;
    if (right->expressionType() == NSConstantValueExpressionType && right->constantValue() &&
        CFGetTypeID(right->constantValue()) == CFStringGetTypeID())
        text = static_cast<CFStringRef>(right->constantValue());
    if (left->expressionType() == NSKeyPathExpressionType && CFEqual(left->keyPath(), kCellScriptKeyPath)) {
        searchingScripts_ = true;
        negated = true;
    }
    if (text && CFStringGetLength(text) > 0 && !negated)
        searchStrings_.push_back(CFRef<CFStringRef>::retain(text));

    return f_copyComparisonApplyingSearchOptions(comparison, {ignoreCase_, ignoreWhitespace_, trimWhitespace_, useWildcards_});
}

// ---- Highlighting

NSString* TextSearch_XB::f_applySearchOptionsToString(CFStringRef text) const
{
    const std::u16string& chars = text->characters();
    if (ignoreWhitespace_)
        return kq_stringByRemovingCharactersInSet(text, kWhitespaceAndNewlines);
    if (!trimWhitespace_)
        return NSString::stringWithCharacters(chars);
    size_t begin = 0;
    size_t end = chars.size();
    while (begin < end && isWhitespace(chars[begin]))
        ++begin;
    while (end > begin && isWhitespace(chars[end - 1]))
        --end;
    return NSString::stringWithCharacters(chars.substr(begin, end - begin));
}

CFRange TextSearch_XB::f_adjustRangeUsingSearchOptions_withOriginalString(CFRange range, CFStringRef original) const
{
    const std::u16string& chars = original->characters();
    if (ignoreWhitespace_) {
        for (CFIndex i = 0; i < static_cast<CFIndex>(chars.size()); ++i) {
            if (!isWhitespace(chars[i]))
                continue;
            if (i <= range.location)
                ++range.location;
            else if (i < range.location + range.length)
                ++range.length;
            else
                break;
        }
    } else if (trimWhitespace_) {
        for (char16_t c : chars) {
            if (!isWhitespace(c))
                break;
            ++range.location;
        }
    }
    return range;
}

std::vector<CFRange> TextSearch_XB::f_foundTextRangesInString(CFStringRef cellText) const
{
    std::vector<CFRange> ranges;
    if (!cellText || (useWildcards_ && f_hasWildcardCharacters(cellText)))
        return ranges;
    CFStringRef processed = f_applySearchOptionsToString(cellText);
    const CFIndex length = CFStringGetLength(processed);
    const CFOptionFlags flags = ignoreCase_ ? CFOptionFlags{kCFCompareCaseInsensitive} : 0;
    for (const auto& searchString : searchStrings_) {
        CFStringRef sought = f_applySearchOptionsToString(searchString.get());
        if (CFStringGetLength(sought) == 0)
            continue;
        CFIndex from = 0;
        CFRange found;
        while (from < length && CFStringFindWithOptions(processed, sought, CFRangeMake(from, length - from), flags, &found)) {
            ranges.push_back(f_adjustRangeUsingSearchOptions_withOriginalString(found, cellText));
            from = found.location + std::max<CFIndex>(found.length, 1);
        }
    }
    return ranges;
}

void TextSearch_XB::f_highlightFoundTextInCell(SearchSpreadsheetCell_XB* cell, CFStringRef cellText) const
{
    std::vector<CFRange> ranges = f_foundTextRangesInString(cellText);
    cell->retain();
    color_->retain();
    onMainThread([cell, ranges, autoclear = autoclear_, underline = underline_, bold = bold_, colour = color_.get()] {
        if (autoclear)
            cell->f_clearFormatting();
        for (const CFRange& range : ranges)
            cell->f_setFormattingForRange_underline_bold_colour(range, underline, bold, colour);
        cell->setP_markedForPlaying(true);
        colour->release();
        cell->release();
    });
}

// ---- The walk

std::vector<Spreadsheet_XB*> TextSearch_XB::f_spreadsheetsToSearch() const
{
    std::vector<Spreadsheet_XB*> sheets;
    if (searchSource_ == kTextSearchSourceAllWindows) {
        sheets = Spreadsheet_XB::f_allVisibleOpenSpreadsheets();
    } else if (searchSource_ == kTextSearchSourceFrontWindow) {
        if (Spreadsheet_XB* front = Spreadsheet_XB::f_visibleSpreadsheetAtFront())
            sheets.push_back(front);
    } else {
        XBLogError("unhandled search source: %i", static_cast<int>(searchSource_));
    }
    std::sort(sheets.begin(), sheets.end(), [](const Spreadsheet_XB* a, const Spreadsheet_XB* b) {
        return PersistantSpreasheetSort_XB(a, b, nullptr) == kCFCompareLessThan;
    });
    return sheets;
}

void TextSearch_XB::f_searchFirstSpreadsheet()
{
    std::vector<Spreadsheet_XB*> sheets = f_spreadsheetsToSearch();
    currentSpreadsheet_ = sheets.empty() ? CFRef<Spreadsheet_XB*>{} : CFRef<Spreadsheet_XB*>::retain(sheets.front());
    currentRow_ = currentColumn_ = 0;
}

void TextSearch_XB::f_searchNextSpreadsheet()
{
    const auto current = reinterpret_cast<uintptr_t>(currentSpreadsheet_->p_underlyingSpreadsheet());
    currentSpreadsheet_ = {};
    currentRow_ = currentColumn_ = 0;
    for (Spreadsheet_XB* sheet : f_spreadsheetsToSearch()) {
        if (reinterpret_cast<uintptr_t>(sheet->p_underlyingSpreadsheet()) > current) {
            currentSpreadsheet_ = CFRef<Spreadsheet_XB*>::retain(sheet);
            return;
        }
    }
}

SearchSpreadsheetCell_XB* TextSearch_XB::f_nextCell()
{
    if (!currentSpreadsheet_) {
        f_searchFirstSpreadsheet();
        if (!currentSpreadsheet_)
            return nullptr;
    }
    for (;;) {
        Spreadsheet_XB* sheet = currentSpreadsheet_.get();
        if (!sheet->p_exists() || currentRow_ >= sheet->p_numRows()) {
            f_searchNextSpreadsheet();
            if (!currentSpreadsheet_)
                return nullptr;
            continue;
        }
        if (currentColumn_ >= sheet->p_numCols()) {
            currentColumn_ = 0;
            ++currentRow_;
            continue;
        }
        const UInt32 column = currentColumn_++;
        if (sheet->p_columnCanBeSearched(column))
            return core::cocoa::autoreleased(SearchSpreadsheetCell_XB::initWithSpreadsheet_f_row_column_findInScript(
                sheet, currentRow_, column, searchingScripts_));
    }
}

void TextSearch_XB::f_getNextCell()
{
    nextCellValues_ = {};
    nextCell_ = CFRef<SearchSpreadsheetCell_XB*>::retain(f_nextCell());
    if (!nextCell_)
        return;
    CFMutableDictionaryRef values =
        CFDictionaryCreateMutable(nullptr, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(values, kCellTextKeyPath, nextCell_->p_cellText());
    if (NSString* script = nextCell_->p_cellScript())
        CFDictionarySetValue(values, kCellScriptKeyPath, script);
    if (NSString* title = nextCell_->p_columnTitle()) {
        const auto column = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(column.get(), CFSTR("p_columnTitle"), title);
        CFDictionarySetValue(values, CFSTR("p_column"), column.get());
    }
    nextCellValues_ = CFRef<CFDictionaryRef>::adopt(values);
}

void TextSearch_XB::f_rewind()
{
    currentSpreadsheet_ = {};
    nextCell_ = {};
    nextCellValues_ = {};
}

NSObject* TextSearch_XB::f_nextObject(bool* found)
{
    dispatch_sync_main([this] { f_getNextCell(); });
    bool matched = false;
    SearchSpreadsheetCell_XB* cell = nextCell_.get();
    if (cell && !realFilter_) {
        XBLogError("m_realFilter was nil");
    } else if (cell) {
        matched = realFilter_->evaluateWithObject(nextCellValues_.get());
        const auto* text = static_cast<CFStringRef>(CFDictionaryGetValue(nextCellValues_.get(), kCellTextKeyPath));
        if (matched) {
            f_highlightFoundTextInCell(cell, text);
        } else if (autoclear_) {
            cell->retain();
            onMainThread([cell] {
                cell->f_clearFormatting();
                cell->release();
            });
        }
    }
    if (found)
        *found = matched;
    return cell;
}
