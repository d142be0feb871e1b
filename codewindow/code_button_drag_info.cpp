#include "codewindow/code_button_drag_info.h"

#include "codewindow/archived_lists.h"
#include "codewindow/code_button.h"
#include "codewindow/code_link.h"
#include "codewindow/document_data.h"
#include "core/cocoa_support.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/cf/number.h"

#include <cstdint>

const CFStringRef CodeButtonDragInfoPasteboardType_XB = CFSTR("CodeButtonDragInfoPasteboardType_XB");

namespace {

constexpr CFTypeID kDragInfoTypeID = 0x43424449;   // 'CBDI'

CFRef<CFArrayRef> copyOf(CFArrayRef array)
{
    return CFRef<CFArrayRef>::adopt(array ? CFArrayCreateCopy(nullptr, array) : nullptr);
}

bool isEmpty(CFArrayRef array) { return !array || array->values().empty(); }

}  // namespace

CodeButtonDragInfo_XB* CodeButtonDragInfo_XB::init()
{
    return new CodeButtonDragInfo_XB;
}

CFTypeID CodeButtonDragInfo_XB::typeID() const
{
    return kDragInfoTypeID;
}

void CodeButtonDragInfo_XB::setP_codeButtons(CFArrayRef buttons)
{
    m_codeButtons = copyOf(buttons);
}

void CodeButtonDragInfo_XB::setP_codeButtonLinks(CFArrayRef links)
{
    m_codeButtonLinks = copyOf(links);
}

void CodeButtonDragInfo_XB::encodeWithCoder(NSCoder* coder) const
{
    const auto point = CFRef<CFStringRef>::adopt(NSStringCreateFromPoint(m_dragStartPoint));
    coder->encodeObject_forKey(point.get(), CFSTR("m_dragStartPoint"));
    coder->encodeInt64_forKey(static_cast<SInt64>(reinterpret_cast<std::intptr_t>(m_source)), CFSTR("m_source"));
    if (!isEmpty(m_codeButtons.get()))
        coder->encodeObject_forKey(m_codeButtons.get(), CFSTR("m_codeButtons"));
    if (!isEmpty(m_codeButtonLinks.get()))
        coder->encodeObject_forKey(m_codeButtonLinks.get(), CFSTR("m_codeButtonLinks"));
}

NSObject* CodeButtonDragInfo_XB::decode(NSCoder* decoder)
{
    auto* info = new CodeButtonDragInfo_XB;
    if (auto* point = dynamic_cast<const NSString*>(
            decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("m_dragStartPoint"))))
        info->m_dragStartPoint = NSPointFromString(point);
    info->m_source = reinterpret_cast<const void*>(static_cast<std::intptr_t>(decoder->decodeInt64ForKey(CFSTR("m_source"))));
    info->m_codeButtons = CFRef<CFArrayRef>::adopt(
        CWArrayCreateFromDecoder<CWButton>(decoder, CFSTR("m_codeButtons"), CWButton::archiveClass()));
    const auto links = CFRef<CFArrayRef>::adopt(
        CWArrayCreateFromDecoder<CWLink>(decoder, CFSTR("m_codeButtonLinks"), CWLink::archiveClass()));
    info->m_codeButtonLinks = CFRef<CFArrayRef>::adopt(CWLinkArrayCreateBetweenButtons(links.get(), info->m_codeButtons.get()));
    for (const void* button : info->m_codeButtons->values())
        static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(button)))->setP_frameIsLocked(false);
    return info;
}

const NSKeyedArchiveClass& CodeButtonDragInfo_XB::archiveClass()
{
    static const NSKeyedArchiveClass dragInfoClass{"CodeButtonDragInfo_XB", &CodeButtonDragInfo_XB::decode};
    return dragInfoClass;
}

void CodeButtonDragInfo_XB::f_writeToPasteboard(NSPasteboard* pasteboard) const
{
    if (!pasteboard) {
        core::cocoa::assertionFailed("pboard != nil");
        return;
    }
    const auto archive = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(this, nullptr));
    pasteboard->setData_forType(archive.get(), CodeButtonDragInfoPasteboardType_XB);
}

CFRef<CodeButtonDragInfo_XB*> CodeButtonDragInfo_XB::f_codeButtonDragInfoFromPasteboard(const NSPasteboard* pasteboard)
{
    if (!pasteboard) {
        core::cocoa::assertionFailed("pboard != nil");
        return {};
    }
    const auto archive = CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(CodeButtonDragInfoPasteboardType_XB));
    if (!archive || CFDataGetLength(archive.get()) > kKeyedArchiveMaxBytes)
        return {};
    NSAutoreleasePool pool;
    CWImageReadBudget budget(kCWDocumentImageBudgetBytes);
    auto* info = dynamic_cast<CodeButtonDragInfo_XB*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&archiveClass()}, archive.get(), nullptr));
    return CFRef<CodeButtonDragInfo_XB*>::retain(info);
}
