#include "codewindow/code_link.h"

#include "codewindow/code_button.h"
#include "platform/appkit/services/key_value_observing.h"
#include "core/logging.h"

#include <unordered_set>

namespace {

constexpr CFTypeID kLinkTypeID = 0x43574C4B;   // 'CWLK'

bool isLinkType(SInt64 type)
{
    return type >= CWLinkType_Exclusive && type <= CWLinkType_Deactivation;
}

}  // namespace

CWLink* CWLink::init()
{
    return new CWLink;
}

void CWLink::setType(CWLinkType type)
{
    if (!isLinkType(type)) {
        XBLogError("Invalid CWLinkType value: %i", type);
        return;
    }
    NSKeyValueChangeScope typeChange(this, CFSTR("type"));
    NSKeyValueChangeScope directionChange(this, CFSTR("isBidirectional"));
    m_type = type;
}

void CWLink::setFromButton(CWButton* button)
{
    NSKeyValueChangeScope change(this, CFSTR("fromButton"));
    m_fromButton = CFRef<CWButton*>::retain(button);
}

void CWLink::setToButton(CWButton* button)
{
    NSKeyValueChangeScope change(this, CFSTR("toButton"));
    m_toButton = CFRef<CWButton*>::retain(button);
}

CWLink* CWLink::copyWithZone() const
{
    auto* link = new CWLink;
    link->m_type = m_type;
    link->m_fromButton = m_fromButton;
    link->m_toButton = m_toButton;
    return link;
}

bool CWLink::isEqual(const NSObject* other) const
{
    auto* link = dynamic_cast<const CWLink*>(other);
    if (!link || link->m_type != m_type)
        return false;
    if (link->m_fromButton.get() == m_fromButton.get() && link->m_toButton.get() == m_toButton.get())
        return true;
    return isBidirectional() && link->m_fromButton.get() == m_toButton.get() &&
           link->m_toButton.get() == m_fromButton.get();
}

CFHashCode CWLink::hash() const
{
    // The same for both directions, as exclusive links are equal either way.
    return reinterpret_cast<CFHashCode>(m_fromButton.get()) ^ reinterpret_cast<CFHashCode>(m_toButton.get());
}

CFTypeID CWLink::typeID() const
{
    return kLinkTypeID;
}

const NSKeyValueKeys& CWLink::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys()
                                           .property("type", &CWLink::type, &CWLink::setType)
                                           .property("fromButton", &CWLink::fromButton, &CWLink::setFromButton)
                                           .property("toButton", &CWLink::toButton, &CWLink::setToButton)
                                           .property<CWLink, bool, bool>("isBidirectional", &CWLink::isBidirectional);
    return keys;
}

void CWLink::encodeWithCoder(NSCoder* coder) const
{
    if (m_toButton)
        coder->encodeObject_forKey(m_toButton.get(), CFSTR("m_toButton"));
    if (m_fromButton)
        coder->encodeObject_forKey(m_fromButton.get(), CFSTR("m_fromButton"));
    coder->encodeInt64_forKey(m_type, CFSTR("m_type"));
}

NSObject* CWLink::decode(NSCoder* decoder)
{
    auto* link = new CWLink;
    link->m_toButton = CFRef<CWButton*>::retain(
        static_cast<CWButton*>(decoder->decodeObjectOfClass_forKey(CWButton::archiveClass(), CFSTR("m_toButton"))));
    link->m_fromButton = CFRef<CWButton*>::retain(
        static_cast<CWButton*>(decoder->decodeObjectOfClass_forKey(CWButton::archiveClass(), CFSTR("m_fromButton"))));
    if (decoder->containsValueForKey(CFSTR("m_type"))) {
        const SInt64 type = decoder->decodeInt64ForKey(CFSTR("m_type"));
        if (isLinkType(type))
            link->m_type = static_cast<CWLinkType>(type);
        else
            XBLogWarning("WARNING: decoded unrecognised CWLinkType: %i", static_cast<int>(type));
    }
    return link;
}

const NSKeyedArchiveClass& CWLink::archiveClass()
{
    static const NSKeyedArchiveClass linkClass{"CWLink", &CWLink::decode};
    return linkClass;
}

CFArrayRef CWLinkArrayCreateBetweenButtons(CFArrayRef links, CFArrayRef buttons)
{
    CFMutableArrayRef kept = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    std::unordered_set<const void*> listed;
    for (CFIndex i = 0; i < CFArrayGetCount(buttons); ++i)
        listed.insert(CFArrayGetValueAtIndex(buttons, i));
    for (CFIndex i = 0; i < CFArrayGetCount(links); ++i) {
        auto* link = static_cast<const CWLink*>(CFArrayGetValueAtIndex(links, i));
        if (listed.count(link->fromButton()) && listed.count(link->toButton()))
            CFArrayAppendValue(kept, link);
        else
            XBLogWarning("dropped a link whose buttons are not among the buttons");
    }
    return kept;
}
