#include "analysis/search/replace_search.h"

#include "analysis/search/matrix_for_find.h"
#include "core/text/regex.h"
#include "analysis/search/replaceable_items.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

#include <string>

namespace {

constexpr CFTypeID kReplaceSearchTypeID = 0x52505343;   // 'RPSC'

const CFStringRef kIgnoreCaseKey = CFSTR("ReplaceSearch_XB.IGNORE_CASE_CODING_KEY");
const CFStringRef kMatchWholeWordKey = CFSTR("ReplaceSearch_XB.MATCH_WHOLE_WORD_CODING_KEY");
const CFStringRef kSearchSourceKey = CFSTR("ReplaceSearch_XB.SEARCH_SOURCE_CODING_KEY");
const CFStringRef kSearchStringKey = CFSTR("ReplaceSearch_XB.SEARCH_STRING_CODING_KEY");
const CFStringRef kReplaceStringKey = CFSTR("ReplaceSearch_XB.REPLACE_STRING_CODING_KEY");
const CFStringRef kScopeFlagsKey = CFSTR("ReplaceSearch_XB.SCOPE_FLAGS_CODING_KEY");

CFRef<CFStringRef> copyOrEmpty(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

CFStringRef autoreleasedUTF8(const std::string& text)
{
    return static_cast<CFStringRef>(CFAutorelease(CFStringCreateWithUTF8(text)));
}

void replaceAll(std::string& text, const std::string& sought, const std::string& replacement)
{
    for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + replacement.size()))
        text.replace(at, sought.size(), replacement);
}

std::string substituted(const std::string& text, const std::vector<regmatch_t>& groups, std::string tmpl)
{
    for (size_t i = 1; i < groups.size(); ++i) {
        const regmatch_t& group = groups[i];
        const std::string value = group.rm_so < 0 ? std::string() : text.substr(group.rm_so, group.rm_eo - group.rm_so);
        replaceAll(tmpl, "\\" + std::to_string(i), value);
    }
    return tmpl;
}

CFOptionFlags compareOptions(bool ignoreCase)
{
    return ignoreCase ? CFOptionFlags(kCFCompareCaseInsensitive) : 0;
}

bool isCollected(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    return type == TIMELINE_WINDOW || type == CODE_WINDOW_2 || type == MOVIE_ORGANISER_WINDOW ||
           WINDOW__is_a_Matrix_window(window) || type == SPREAD_SHEET_WINDOW;
}

}  // namespace

ReplaceSearch_XB::ReplaceSearch_XB()
{
    f_resetToDefaultForInit();
}

ReplaceSearch_XB::~ReplaceSearch_XB() = default;

ReplaceSearch_XB* ReplaceSearch_XB::init()
{
    return new ReplaceSearch_XB;
}

void ReplaceSearch_XB::f_resetToDefaultForInit()
{
    searchString_ = copyOrEmpty(nullptr);
    replaceString_ = copyOrEmpty(nullptr);
    ignoreCase_ = false;
    matchWholeWord_ = true;
    useRegex_ = false;
    searchSource_ = kReplaceSearchSourceFrontWindow;
    scopeFlags_.store(kReplaceSearchDefaultScope);
    collected_ = false;
    windowsToSearch_.clear();
}

void ReplaceSearch_XB::setP_searchString(CFStringRef text)
{
    searchString_ = copyOrEmpty(text);
}

void ReplaceSearch_XB::setP_replaceString(CFStringRef text)
{
    replaceString_ = copyOrEmpty(text);
}

void ReplaceSearch_XB::setP_searchSource(SInt32 source)
{
    if (source != kReplaceSearchSourceFrontWindow && source != kReplaceSearchSourceAllWindows) {
        XBLogWarning("attempting to set p_searchSource to an unrecognised value (%i). Ignoring", static_cast<int>(source));
        return;
    }
    searchSource_ = source;
}

bool ReplaceSearch_XB::f_stringMeetsCriteria(CFStringRef text) const
{
    if (isEmpty(text) || isEmpty(p_searchString()))
        return false;
    if (useRegex_) {
        const Regex_XB expression(CFStringToUTF8(p_searchString()), ignoreCase_ ? kRegexIgnoreCase : 0);
        return !expression.firstMatch(CFStringToUTF8(text)).empty();
    }
    const CFOptionFlags options = compareOptions(ignoreCase_);
    if (matchWholeWord_)
        return CFStringCompare(text, p_searchString(), options) == kCFCompareEqualTo;
    return CFStringFind(text, p_searchString(), options).location != kCFNotFound;
}

CFStringRef ReplaceSearch_XB::f_doReplaceInString(CFStringRef text) const
{
    if (!text)
        return nullptr;
    if (useRegex_) {
        const Regex_XB expression(CFStringToUTF8(p_searchString()), ignoreCase_ ? kRegexIgnoreCase : 0);
        const std::string utf8 = CFStringToUTF8(text);
        const std::vector<regmatch_t> groups = expression.firstMatch(utf8);
        if (groups.empty())
            return text;
        std::string result = utf8;
        result.replace(groups[0].rm_so, groups[0].rm_eo - groups[0].rm_so,
                       substituted(utf8, groups, CFStringToUTF8(p_replaceString())));
        return autoreleasedUTF8(result);
    }
    if (!matchWholeWord_) {
        if (isEmpty(p_searchString()))
            return text;
        CFMutableStringRef result = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text);
        CFStringFindAndReplace(result, p_searchString(), p_replaceString(), CFRangeMake(0, CFStringGetLength(result)),
                               compareOptions(ignoreCase_));
        return static_cast<CFStringRef>(CFAutorelease(result));
    }
    return f_stringMeetsCriteria(text) ? p_replaceString() : text;
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForWindowRef(WindowRef window) const
{
    if (!window) {
        core::cocoa::assertionFailed("wref");
        return nullptr;
    }
    const SInt32 type = windowType_F(window);
    switch (type) {
    case TIMELINE_WINDOW:
        return f_searchableWindowForTimelineWindow(window);
    case CODE_WINDOW_2:
        return f_searchableWindowForCodeWindowV2(window);
    case MOVIE_ORGANISER_WINDOW:
        return f_searchableWindowForMovieOrganiser(window);
    case LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER:
        return f_searchableWindowForMatrix(window);
    case MATRIX_ORGANISER_V3_WINDOW:
        return f_searchableWindowForMatrixOrganiser(window);
    case SPREAD_SHEET_WINDOW:
        for (Spreadsheet_XB* sheet : Spreadsheet_XB::f_allVisibleOpenSpreadsheets())
            if (sheet->p_windowRef() == window)
                return SpreadsheetReplaceableWindow_XB::initWithSpreadsheet(sheet);
        return nullptr;
    default:
        XBLogError("Don't know how to search windows of type %i", static_cast<int>(type));
        return nullptr;
    }
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForTimelineWindow(WindowRef window) const
{
    Timeline_XB* timeline = Timeline_XB::f_timelineWithWindowRef(window);
    return timeline ? TimelineReplaceableWindow_XB::initWithTimeline(timeline) : nullptr;
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForMovieOrganiser(WindowRef window) const
{
    return MovieOrganiserReplaceSearchableWindow_XB::initWithOrganiser_f(MovieOrganiser_XB::f_movieOrganiserWithWindowRef(window));
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForMatrix(WindowRef window) const
{
    auto matrix = CFRef<MatrixWindowForFind_XB*>::adopt(MatrixWindowForFind_XB::initWithMatrixWindow(window));
    return MatrixReplaceableWindow_XB::initWithMatrixWindow(matrix.get());
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForMatrixOrganiser(WindowRef window) const
{
    return MatrixOrganiserReplaceSearchableWindow_XB::initWithOrganiser_f(MatrixOrganiser_XB::f_matrixOrganiserWithWindowRef(window));
}

ReplaceableWindow_XB* ReplaceSearch_XB::f_searchableWindowForCodeWindowV2(WindowRef window) const
{
    NSWindow* nsWindow = NSWindow::fromWindowRef(window);
    auto* controller = nsWindow ? dynamic_cast<NSWindowController*>(nsWindow->delegate()) : nullptr;
    auto* codeWindow = controller ? dynamic_cast<CodeWindowDocument_XB*>(controller->document()) : nullptr;
    if (!codeWindow) {
        core::cocoa::assertionFailed("codeWindow && [codeWindow isKindOfClass:[CodeWindowDocument_XB class]]");
        return nullptr;
    }
    return CodeWindow2ReplaceableWindow_XB::initWithCodeWindowDocV2(codeWindow);
}

void ReplaceSearch_XB::f_populateWindowstoSearch()
{
    windowsToSearch_.clear();
    collected_ = true;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (searchSource_ == kReplaceSearchSourceFrontWindow && !windowsToSearch_.empty())
            return;
        if (!IsWindowVisible(window) || !isCollected(window))
            continue;
        if (ReplaceableWindow_XB* replaceable = f_searchableWindowForWindowRef(window))
            windowsToSearch_.push_back(CFRef<ReplaceableWindow_XB*>::adopt(replaceable));
    }
}

void ReplaceSearch_XB::f_rewind()
{
    windowsToSearch_.clear();
    collected_ = false;
}

NSObject* ReplaceSearch_XB::f_nextObject(bool* found)
{
    // The windows' models belong to the main thread: each step, reads included, runs there.
    NSObject* item = nullptr;
    bool matches = false;
    dispatch_sync_main([&] { item = nextItem(&matches); });
    if (found)
        *found = item && matches;
    return item;
}

NSObject* ReplaceSearch_XB::nextItem(bool* matches)
{
    if (!collected_)
        f_populateWindowstoSearch();
    while (!windowsToSearch_.empty()) {
        if (NSObject* item = windowsToSearch_.front()->f_nextObject()) {
            *matches = dynamic_cast<ReplaceSearchItem_XB*>(item)->f_meetsSearchCriteria(this);
            return item;
        }
        windowsToSearch_.erase(windowsToSearch_.begin());
    }
    return nullptr;
}

namespace {
UInt64 g_replaceRuns = 0;
}  // namespace

UInt64 ReplaceSearch_XB::p_replaceRun()
{
    return g_replaceRuns;
}

void ReplaceSearch_XB::f_doReplaceInResults(CFArrayRef results) const
{
    ++g_replaceRuns;
    for (CFIndex i = 0; i < CFArrayGetCount(results); ++i) {
        auto* object = static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(results, i)));
        if (auto* item = dynamic_cast<ReplaceSearchItem_XB*>(object))
            item->f_performReplaceForSearch(this);
    }
}

ReplaceSearch_XB* ReplaceSearch_XB::copy() const
{
    auto* copy = f_copyThroughArchive(this);
    if (!copy)
        return nullptr;
    copy->useRegex_ = useRegex_;
    return copy;
}

bool ReplaceSearch_XB::isEqual(const NSObject* other) const
{
    auto* search = dynamic_cast<const ReplaceSearch_XB*>(other);
    return search && search->ignoreCase_ == ignoreCase_ && search->matchWholeWord_ == matchWholeWord_ &&
           search->searchSource_ == searchSource_ && CFEqual(search->p_searchString(), p_searchString()) &&
           CFEqual(search->p_replaceString(), p_replaceString()) && search->p_scopeFlags() == p_scopeFlags();
}

CFTypeID ReplaceSearch_XB::typeID() const
{
    return kReplaceSearchTypeID;
}

void ReplaceSearch_XB::encodeWithCoder(NSCoder* coder) const
{
    if (!coder->allowsKeyedCoding()) {
        XBLogError("only supports keyed coding");
        return;
    }
    coder->encodeBool_forKey(ignoreCase_, kIgnoreCaseKey);
    coder->encodeBool_forKey(matchWholeWord_, kMatchWholeWordKey);
    coder->encodeInt64_forKey(searchSource_, kSearchSourceKey);
    coder->encodeObject_forKey(p_searchString(), kSearchStringKey);
    coder->encodeObject_forKey(p_replaceString(), kReplaceStringKey);
    coder->encodeInt64_forKey(static_cast<SInt64>(p_scopeFlags()), kScopeFlagsKey);
}

NSObject* ReplaceSearch_XB::decode(NSCoder* decoder)
{
    if (!decoder->allowsKeyedCoding()) {
        XBLogError("only supports keyed coding");
        return nullptr;
    }
    auto* search = new ReplaceSearch_XB;
    search->setP_ignoreCase(decoder->decodeBoolForKey(kIgnoreCaseKey));
    search->setP_matchWholeWord(decoder->decodeBoolForKey(kMatchWholeWordKey));
    search->setP_searchSource(static_cast<SInt32>(decoder->decodeInt64ForKey(kSearchSourceKey)));
    search->setP_searchString(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kSearchStringKey)));
    search->setP_replaceString(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kReplaceStringKey)));
    search->setP_scopeFlags(static_cast<ReplaceSearchScope>(decoder->decodeInt64ForKey(kScopeFlagsKey)));
    return search;
}

const NSKeyedArchiveClass& ReplaceSearch_XB::archiveClass()
{
    static const NSKeyedArchiveClass searchClass{"ReplaceSearch_XB", &ReplaceSearch_XB::decode};
    return searchClass;
}
