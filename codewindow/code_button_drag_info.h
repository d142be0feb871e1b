// The payload that carries buttons and the links between them from one button area to another,
// or to the same one, for drags, copies and pastes: the buttons, the links, where the mouse took
// hold of them (in the source view's coordinates) and the view they came from (compared by
// identity, never reached).
//
// Keyed archive, class "CodeButtonDragInfo_XB": "m_dragStartPoint" (the point as text),
// "m_source" (the address as a number), "m_codeButtons" and "m_codeButtonLinks" (each only when
// there are some). On a pasteboard under CodeButtonDragInfoPasteboardType_XB. Reading one back
// is reading outside input: only the payload, buttons, links and their values are made, within
// the bounds of keyed archives and of a document's images; links whose ends are not among the
// payload's buttons are left out, and every button's frame comes back unlocked. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"

extern const CFStringRef CodeButtonDragInfoPasteboardType_XB;   // "CodeButtonDragInfoPasteboardType_XB"

class CodeButtonDragInfo_XB : public NSObject, public NSCoding {
public:
    // An empty payload; the caller releases it.
    static CodeButtonDragInfo_XB* init();
    static const NSKeyedArchiveClass& archiveClass();

    // Arrays of CWButton and CWLink, held as copies of the lists; null when none.
    CFArrayRef p_codeButtons() const { return m_codeButtons.get(); }
    void setP_codeButtons(CFArrayRef buttons);
    CFArrayRef p_codeButtonLinks() const { return m_codeButtonLinks.get(); }
    void setP_codeButtonLinks(CFArrayRef links);
    NSPoint p_dragStartPoint() const { return m_dragStartPoint; }
    void setP_dragStartPoint(NSPoint point) { m_dragStartPoint = point; }
    const void* p_source() const { return m_source; }
    void setP_source(const void* source) { m_source = source; }

    // Sets the archive as the data of the type, which the caller declared; a null pasteboard is
    // reported.
    void f_writeToPasteboard(NSPasteboard* pasteboard) const;
    // The payload on the pasteboard (the caller holds it); null when the pasteboard does not hold
    // the type or its data is not a sound payload. A null pasteboard is reported.
    static CFRef<CodeButtonDragInfo_XB*> f_codeButtonDragInfoFromPasteboard(const NSPasteboard* pasteboard);

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "CodeButtonDragInfo_XB"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    CodeButtonDragInfo_XB() = default;
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFArrayRef> m_codeButtons;
    CFRef<CFArrayRef> m_codeButtonLinks;
    NSPoint m_dragStartPoint;
    const void* m_source = nullptr;
};
