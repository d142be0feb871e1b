// The link controls of the button inspector: a pop-up per link type that lists every other button,
// ticks those linked by that type from the button being linked, and creates or deletes the link
// of the item chosen; and a button that shows the links of one type while it is held down.
// Both work only through their delegates. Main thread only.
#pragma once

#include "codewindow/code_link.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"

class CWButton;

class LinkEditingPopUpButtonDelegate_XB {
public:
    // The button new links start from, or a selection marker (NSNoSelectionMarker and the like).
    virtual CFTypeRef f_buttonBeingLinkedFrom() = 0;
    virtual CFRef<CFArrayRef> f_allLinkableCodeButtons() = 0;
    virtual bool f_doesLinkExist(CWLink* link) = 0;
    virtual bool f_isLinkValid(CWLink* link) = 0;
    virtual void f_createLink(CWLink* link) = 0;
    virtual void f_deleteLink(CWLink* link) = 0;
    // The proposed link of the item highlighted in the open menu; null for none.
    virtual void f_highlightProposedLink(CWLink* link) = 0;

protected:
    ~LinkEditingPopUpButtonDelegate_XB() = default;
};

// Shows the title of its link type; a click opens the menu built afresh.
class LinkEditingPopUpButton_XB : public NSButton {
public:
    explicit LinkEditingPopUpButton_XB(NSRect frame);
    CFTypeID typeID() const override;

    CWLinkType p_linkType() const { return m_linkType; }
    void setP_linkType(CWLinkType type);
    LinkEditingPopUpButtonDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(LinkEditingPopUpButtonDelegate_XB* delegate) { m_delegate = delegate; }

    // "Exclusive link", "Activation link", "Deactivation link" translated; "Unknown link type".
    static CFRef<CFStringRef> f_titleOfLinkType(CWLinkType type);
    // The menu: for a selection marker one disabled item named by it; otherwise the type's title
    // (ticked), then one item per linkable button, sorted by name, ticked when its link exists
    // and enabled when it exists or is valid. The caller releases it.
    NSMenu* prv_makeMenu();
    // The proposed link of an item of that menu, from the source to the item's button; null for
    // the title item and the marker item. The caller releases it.
    CWLink* prv_proposedLinkOfItem(const NSMenuItem* item);
    // Deletes the item's link when it exists, else creates it.
    void prv_itemClicked(const NSMenuItem* item);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    CWLinkType m_linkType = CWLinkType_Exclusive;
    LinkEditingPopUpButtonDelegate_XB* m_delegate = nullptr;
    CFRef<CFTypeRef> m_source;   // the source of the menu last made
};

class LinkHighlightingButtonDelegate_XB {
public:
    virtual void f_beginHighlightingLinkType(CWLinkType type) = 0;
    virtual void f_endHighlightingLinkType(CWLinkType type) = 0;

protected:
    ~LinkHighlightingButtonDelegate_XB() = default;
};

// A push button drawn as a bezel with its title: pressing it begins highlighting its link type,
// releasing ends it. A disabled button ignores the press.
class LinkHighlightingButton_XB : public NSView {
public:
    LinkHighlightingButton_XB(NSRect frame, CFStringRef title);
    CFTypeID typeID() const override;

    CWLinkType p_linkTypeToHighlight() const { return m_linkTypeToHighlight; }
    void setP_linkTypeToHighlight(CWLinkType type) { m_linkTypeToHighlight = type; }
    LinkHighlightingButtonDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(LinkHighlightingButtonDelegate_XB* delegate) { m_delegate = delegate; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isPressed() const { return m_pressed; }

    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirty) override;

private:
    CFRef<CFStringRef> m_title;
    CWLinkType m_linkTypeToHighlight = CWLinkType_Exclusive;
    LinkHighlightingButtonDelegate_XB* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_pressed = false;
};
