// The link pop-up and the link highlight button of the button inspector.
#include "codewindow/link_controls.h"

#include "codewindow/code_button.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/graphics.h"
#include "core/logging.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr CFTypeID kLinkPopUpTypeID = 0x4C4B5055;         // 'LKPU'
constexpr CFTypeID kLinkHighlightTypeID = 0x4C4B4842;     // 'LKHB'
const CFStringRef kItemClicked = CFSTR("prv_itemClicked:");

CFRef<CFStringRef> translatedText(CFStringRef english)
{
    return CFRef<CFStringRef>::retain(KQTranslate(english, nullptr));
}

CFStringRef markerTitle(CFTypeRef marker)
{
    if (marker == NSNoSelectionMarker())
        return CFSTR("No Selection");
    if (marker == NSMultipleValuesMarker())
        return CFSTR("Multiple Values");
    if (marker == NSNotApplicableMarker())
        return CFSTR("Not Applicable");
    return nullptr;
}

bool isMarker(CFTypeRef source)
{
    return source == NSNoSelectionMarker() || source == NSMultipleValuesMarker() || source == NSNotApplicableMarker();
}

}  // namespace

// ---- The link pop-up ----

LinkEditingPopUpButton_XB::LinkEditingPopUpButton_XB(NSRect frame) : NSButton(frame)
{
    setBezelStyle(NSBezelStyleRounded);
    setAction(CFSTR("prv_popUp:"));
    setTarget(this);
    setTitle(f_titleOfLinkType(m_linkType).get());
}

CFTypeID LinkEditingPopUpButton_XB::typeID() const
{
    return kLinkPopUpTypeID;
}

void LinkEditingPopUpButton_XB::setP_linkType(CWLinkType type)
{
    m_linkType = type;
    setTitle(f_titleOfLinkType(type).get());
}

CFRef<CFStringRef> LinkEditingPopUpButton_XB::f_titleOfLinkType(CWLinkType type)
{
    switch (type) {
    case CWLinkType_Exclusive:
        return translatedText(CFSTR("Exclusive link"));
    case CWLinkType_Activation:
        return translatedText(CFSTR("Activation link"));
    case CWLinkType_Deactivation:
        return translatedText(CFSTR("Deactivation link"));
    default:
        XBLogError("unhandled link type: %i", static_cast<int>(type));
        return CFRef<CFStringRef>::retain(CFSTR("Unknown link type"));
    }
}

NSMenu* LinkEditingPopUpButton_XB::prv_makeMenu()
{
    m_source = CFRef<CFTypeRef>::retain(m_delegate ? m_delegate->f_buttonBeingLinkedFrom() : nullptr);
    if (isMarker(m_source.get())) {
        auto* menu = new NSMenu(CFSTR("Marker Menu"));
        CFStringRef title = markerTitle(m_source.get());
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(
            title ? translatedText(title).get() : CFSTR("???"), nullptr, CFSTR(""));
        item->setEnabled(false);
        return menu;
    }
    auto* menu = new NSMenu(CFSTR(""));
    NSMenuItem* titleItem = menu->addItemWithTitle_action_keyEquivalent(f_titleOfLinkType(m_linkType).get(), nullptr, CFSTR(""));
    titleItem->setState(NSOnState);
    const CFRef<CFArrayRef> buttons = m_delegate && m_source ? m_delegate->f_allLinkableCodeButtons() : CFRef<CFArrayRef>();
    std::vector<CFRef<NSMenuItem*>> items;
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons.get()); ++i) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons.get(), i)));
        CFStringRef name = button->p_primaryName();
        auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(name ? name : CFSTR(""), kItemClicked, CFSTR("")));
        item->setRepresentedObject(button);
        item->setTarget(this);
        const auto proposed = CFRef<CWLink*>::adopt(prv_proposedLinkOfItem(item.get()));
        const bool exists = m_delegate->f_doesLinkExist(proposed.get());
        item->setState(exists ? NSOnState : NSOffState);
        item->setEnabled(exists || m_delegate->f_isLinkValid(proposed.get()));
        items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const CFRef<NSMenuItem*>& a, const CFRef<NSMenuItem*>& b) {
        return CFStringCompare(a->title(), b->title(), 0) == kCFCompareLessThan;
    });
    for (const CFRef<NSMenuItem*>& item : items)
        menu->addItem(item.get());
    return menu;
}

CWLink* LinkEditingPopUpButton_XB::prv_proposedLinkOfItem(const NSMenuItem* item)
{
    auto* button = item ? static_cast<CWButton*>(const_cast<void*>(item->representedObject())) : nullptr;
    if (!button || !m_source || isMarker(m_source.get()))
        return nullptr;
    CWLink* link = CWLink::init();
    link->setType(m_linkType);
    link->setFromButton(static_cast<CWButton*>(const_cast<void*>(m_source.get())));
    link->setToButton(button);
    return link;
}

void LinkEditingPopUpButton_XB::prv_itemClicked(const NSMenuItem* item)
{
    const auto proposed = CFRef<CWLink*>::adopt(prv_proposedLinkOfItem(item));
    if (!proposed || !m_delegate)
        return;
    if (m_delegate->f_doesLinkExist(proposed.get()))
        m_delegate->f_deleteLink(proposed.get());
    else
        m_delegate->f_createLink(proposed.get());
}

bool LinkEditingPopUpButton_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kItemClicked)) {
        prv_itemClicked(static_cast<const NSMenuItem*>(sender));
        return true;
    }
    if (!CFEqual(action, CFSTR("prv_popUp:")))
        return NSButton::tryToPerform_with(action, sender);
    const auto menu = CFRef<NSMenu*>::adopt(prv_makeMenu());
    platform::popUpMenu_withItemAtPointer(menu.get(), this, 0, 0, [this](NSMenuItem* item) {
        if (!m_delegate)
            return;
        const auto proposed = CFRef<CWLink*>::adopt(prv_proposedLinkOfItem(item));
        m_delegate->f_highlightProposedLink(proposed.get());
    });
    return true;
}

// ---- The link highlight button ----

LinkHighlightingButton_XB::LinkHighlightingButton_XB(NSRect frame, CFStringRef title)
    : NSView(frame), m_title(CFRef<CFStringRef>::retain(title))
{
}

CFTypeID LinkHighlightingButton_XB::typeID() const
{
    return kLinkHighlightTypeID;
}

void LinkHighlightingButton_XB::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsDisplay(true);
}

void LinkHighlightingButton_XB::mouseDown(const NSEvent*)
{
    if (!m_enabled || m_pressed)
        return;
    m_pressed = true;
    setNeedsDisplay(true);
    if (m_delegate)
        m_delegate->f_beginHighlightingLinkType(m_linkTypeToHighlight);
}

void LinkHighlightingButton_XB::mouseUp(const NSEvent*)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    setNeedsDisplay(true);
    if (m_delegate)
        m_delegate->f_endHighlightingLinkType(m_linkTypeToHighlight);
}

void LinkHighlightingButton_XB::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect bounds = this->bounds();
    const CGFloat face = m_pressed ? 0.62 : 0.93;
    CGContextSetRGBFillColor(context, face, face, face, 1);
    CGContextFillRect(context, bounds);
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, NSInsetRect(bounds, 0.5, 0.5));
    const CGFloat ink = m_enabled ? 0 : 0.6;
    CGContextSetRGBFillColor(context, ink, ink, ink, 1);
    const CGTextStyle style{};
    const CGTextMetrics metrics = CGTextMeasure(m_title.get(), style);
    const CGFloat top = bounds.origin.y + (bounds.size.height + metrics.height) / 2;
    CGContextShowTextInRect(context, m_title.get(), style,
                            CGRectMake(bounds.origin.x, top - metrics.height, bounds.size.width, metrics.height));
}
