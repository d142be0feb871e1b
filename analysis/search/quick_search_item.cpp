#include "analysis/search/quick_search_item.h"

#include "core/text/translation.h"
#include "objects/older_timeline.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/timeline_change.h"
#include "core/logging.h"
#include "ui/windows/window_existence.h"

#include <string>

const CFStringRef QuicksearchToolbarItemIdentifier_XB = CFSTR("QuicksearchToolbarItemIdentifier_XB");

namespace {

constexpr CGFloat kWidth = 260;
constexpr CGFloat kHeight = 22;
constexpr CGFloat kCountWidth = 45;
const CFStringRef kRunSearchAction = CFSTR("f_runSearch:");

class QuicksearchFieldTarget final : public NSResponder {
public:
    explicit QuicksearchFieldTarget(QuicksearchNSToolbarItem_XB* item) : item_(item) {}
    CFTypeID typeID() const override { return 0x51534654; }   // 'QSFT'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!action || !CFEqual(action, kRunSearchAction))
            return NSResponder::tryToPerform_with(action, sender);
        item_->f_runSearch();
        return true;
    }

private:
    QuicksearchNSToolbarItem_XB* item_;   // owns this target
};

}  // namespace

QuicksearchNSToolbarItem_XB::QuicksearchNSToolbarItem_XB()
    : NSToolbarItem(QuicksearchToolbarItemIdentifier_XB),
      m_asynchSearch(CFRef<AsynchSearch_XB*>::adopt(AsynchSearch_XB::init())),
      m_fieldTarget(CFRef<NSResponder*>::adopt(new QuicksearchFieldTarget(this)))
{
    m_asynchSearch->setP_waitsOnDelegate(true);
    auto box = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, kWidth, kHeight)));
    m_numFoundButton = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(kWidth - kCountWidth, 0, kCountWidth, kHeight)));
    m_numFoundButton->setTitle(CFSTR(""));
    m_numFoundButton->setEnabled(false);
    m_numFoundButton->setAutoresizingMask(NSViewMinXMargin);
    m_spinner = CFRef<NSProgressIndicator*>::adopt(new NSProgressIndicator(
        NSMakeRect(kWidth - kCountWidth + (kCountWidth - 16) / 2, (kHeight - 16) / 2, 16, 16)));
    m_spinner->setIndeterminate(true);
    m_spinner->setHidden(true);
    m_searchField = CFRef<NSTextViewAutocomplete_XB*>::adopt(new NSTextViewAutocomplete_XB(NSMakeRect(0, 0, kWidth - kCountWidth - 4, kHeight)));
    m_searchField->setP_autocompleteType(NSTextViewAutocompleteLabels_XB);
    m_searchField->setTarget(m_fieldTarget.get());
    m_searchField->setAction(kRunSearchAction);
    m_searchField->setAutoresizingMask(NSViewWidthSizable);
    box->addSubview(m_numFoundButton.get());
    box->addSubview(m_searchField.get());
    box->addSubview(m_spinner.get());
    CFStringRef title = KQTranslate(CFSTR("Quick label search"), nullptr);
    setLabel(title);
    setPaletteLabel(title);
    setToolTip(KQTranslate(CFSTR("Start typing a label here"), nullptr));
    setView(box.get());
    // Timelines opening, closing or coming to the front change whether the item may be used.
    for (CFStringRef notice : {timelineListNoticeName(), KQWindowSelectedManuallyNotification})
        observations_.push_back(
            NSNotificationCenter::defaultCenter()->addObserver(notice, nullptr, [this](const NSNotification&) { validate(); }));
    validate();
}

QuicksearchNSToolbarItem_XB::~QuicksearchNSToolbarItem_XB()
{
    for (NSNotificationCenter::Token token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    m_asynchSearch->setP_delegate(nullptr);
    m_asynchSearch->f_cancel();
}

void QuicksearchNSToolbarItem_XB::setHost(NSResponder* target, CFStringRef action)
{
    m_target = target;
    m_action = CFRef<CFStringRef>::retain(action);
}

InstanceSearch_XB* QuicksearchNSToolbarItem_XB::p_search() const
{
    InstanceSearch_XB* search = InstanceSearch_XB::init();
    search->setP_searchSource(InstanceSearchSourceFrontWindow);
    search->setP_ignoreCase(true);
    search->setP_ignoreWhitespace(false);
    search->setP_useWildcards(true);
    search->setP_trimWhitespace(true);
    search->setP_onlySearchSelectedCategories(false);
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_allLabels.name")));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(p_searchString()));
    auto filter = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        left.get(), right.get(), NSAnyPredicateModifier, NSContainsPredicateOperatorType, 0));
    search->setP_filter(filter.get());
    return search;
}

// A text: a search on the worker. No text: the instances the empty search yields are unselected at
// once, and the count goes.
void QuicksearchNSToolbarItem_XB::f_runSearch()
{
    const auto search = CFRef<InstanceSearch_XB*>::adopt(p_search());
    if (CFStringGetLength(p_searchString()) > 0) {
        if (m_asynchSearch->p_isRunning())
            m_asynchSearch->f_cancel();
        const auto copy = CFRef<InstanceSearch_XB*>::adopt(search->copy());
        m_asynchSearch->f_startSearch(copy.get(), this);
        return;
    }
    m_results.clear();
    search->f_rewind();
    bool found = false;
    while (NSObject* object = search->f_nextObject(&found)) {
        if (auto* instance = dynamic_cast<MutableInstance_XB*>(object))
            instance->setP_selected(false);
        else
            XBLogError("InstanceSearch_XB found a %s that isn't a MutableInstance_XB", platform::className(object).c_str());
    }
    m_numFoundButton->setTitle(CFSTR(""));
    m_numFoundButton->setEnabled(false);
    tellHost();
}

void QuicksearchNSToolbarItem_XB::f_clearResults()
{
    m_results.clear();
    m_numFoundButton->setEnabled(false);
}

void QuicksearchNSToolbarItem_XB::validate()
{
    const bool timelineInFront = Timeline_XB::f_timelineAtFront() != nullptr;
    setEnabled(timelineInFront);
    m_searchField->setEnabled(timelineInFront);
}

void QuicksearchNSToolbarItem_XB::f_searchDidBegin(AsynchSearch_XB*)
{
    m_numFoundButton->setTitle(CFSTR(""));
    m_numFoundButton->setEnabled(false);
    m_spinner->setHidden(false);
    m_spinner->startAnimation(nullptr);
    m_results.clear();
}

void QuicksearchNSToolbarItem_XB::f_searchFoundObject(AsynchSearch_XB*, NSObject* object)
{
    m_results.push_back(CFRef<NSObject*>::retain(object));
}

void QuicksearchNSToolbarItem_XB::f_searchDidEnd(AsynchSearch_XB*, bool)
{
    m_spinner->stopAnimation(nullptr);
    m_spinner->setHidden(true);
    auto count = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(m_results.size())));
    m_numFoundButton->setTitle(count.get());
    m_numFoundButton->setEnabled(true);
    tellHost();
}

void QuicksearchNSToolbarItem_XB::tellHost()
{
    if (m_target && m_action)
        m_target->tryToPerform_with(m_action.get(), this);
}
