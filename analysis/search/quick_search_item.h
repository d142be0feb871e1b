// The quick search of the find window's toolbar: a label typed in its field (Return) finds, on a
// worker, every instance of the front searchable window with a label containing it (case ignored,
// wildcards on); a spinner turns meanwhile; then a button shows how many were found and the host
// is told. Emptying the field unselects the instances the empty search yields. The host also sets
// the count button's target and action. The item and its field are enabled only while a timeline
// window is in front. Main thread only.
#pragma once

#include "analysis/search/async_search.h"
#include "analysis/search/find_completion.h"
#include "analysis/search/instance_search.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/toolbar.h"

#include <vector>

extern const CFStringRef QuicksearchToolbarItemIdentifier_XB;

class QuicksearchNSToolbarItem_XB final : public NSToolbarItem, public AsynchSearchDelegate_XB {
public:
    // The creator holds one reference.
    QuicksearchNSToolbarItem_XB();
    ~QuicksearchNSToolbarItem_XB() override;

    CFStringRef p_searchString() const { return m_searchField->stringValue(); }
    void setP_searchString(CFStringRef text) { m_searchField->setStringValue(text); }
    // A new search for the field's text (the caller releases it).
    InstanceSearch_XB* p_search() const;
    const std::vector<CFRef<NSObject*>>& p_searchResults() const { return m_results; }
    NSButton* p_numFoundButton() const { return m_numFoundButton.get(); }
    NSTextField* p_searchField() const { return m_searchField.get(); }
    bool p_resultsAreActive() const { return m_numFoundButton->isEnabled(); }
    bool p_isSearching() const { return m_asynchSearch->p_isRunning(); }
    // The host told at the end of every search (this item as sender); not retained.
    void setHost(NSResponder* target, CFStringRef action);

    void f_runSearch();
    void f_clearResults();
    void validate();

    void f_searchDidBegin(AsynchSearch_XB* runner) override;
    void f_searchFoundObject(AsynchSearch_XB* runner, NSObject* object) override;
    void f_searchDidEnd(AsynchSearch_XB* runner, bool cancelled) override;

private:
    void tellHost();

    CFRef<AsynchSearch_XB*> m_asynchSearch;
    CFRef<NSTextViewAutocomplete_XB*> m_searchField;
    CFRef<NSProgressIndicator*> m_spinner;
    CFRef<NSButton*> m_numFoundButton;
    CFRef<NSResponder*> m_fieldTarget;   // takes the field's Return
    std::vector<CFRef<NSObject*>> m_results;
    NSResponder* m_target = nullptr;
    CFRef<CFStringRef> m_action;
    std::vector<NSNotificationCenter::Token> observations_;
};
