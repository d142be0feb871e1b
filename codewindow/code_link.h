// A directed link between two buttons of a code window. The link holds its buttons (retained, not
// copied); the document owns them and the list of links. Keyed archive (class "CWLink"):
// "m_toButton", "m_fromButton" (each when set) and "m_type"; in a document archive the buttons
// are the very objects of the document's button list. The keys "type", "fromButton", "toButton"
// and "isBidirectional" (read only) are reached by key-value coding. Main thread.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/types.h"

class CWButton;

using CWLinkType = SInt32;
enum : CWLinkType {
    CWLinkType_Exclusive = 0,     // both ways: the two buttons exclude each other
    CWLinkType_Activation = 1,    // activating the from-button activates the to-button
    CWLinkType_Deactivation = 2,  // activating the from-button deactivates the to-button
};

class CWLink : public NSObject, public NSCoding, public NSKeyValueCoding {
public:
    // A new activation link without buttons; the caller releases it.
    static CWLink* init();
    static const NSKeyedArchiveClass& archiveClass();

    CWLinkType type() const { return m_type; }
    // Takes 0, 1 or 2; another value is logged and ignored.
    void setType(CWLinkType type);
    bool isBidirectional() const { return m_type == CWLinkType_Exclusive; }
    CWButton* fromButton() const { return m_fromButton.get(); }
    void setFromButton(CWButton* button);
    CWButton* toButton() const { return m_toButton.get(); }
    void setToButton(CWButton* button);

    // A link of the same type between the same two button objects; the caller releases it.
    CWLink* copyWithZone() const;
    // The same type and the same button objects, or for exclusive links the same two in either order.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;
    const char* classNameForKeyedArchiver() const override { return "CWLink"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    CWLink() = default;
    static NSObject* decode(NSCoder* decoder);

    CWLinkType m_type = CWLinkType_Activation;
    CFRef<CWButton*> m_fromButton;
    CFRef<CWButton*> m_toButton;
};

// A new array (the caller releases it) of the links whose two ends are buttons of the list; the
// others are logged and left out.
CFArrayRef CWLinkArrayCreateBetweenButtons(CFArrayRef links, CFArrayRef buttons);
