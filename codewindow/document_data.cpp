#include "codewindow/document_data.h"

#include "codewindow/archived_lists.h"
#include "codewindow/code_window_file.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kDocumentTypeID = 0x4357444F;   // 'CWDO'

CFRef<CFArrayRef> arrayCopy(CFArrayRef array)
{
    return CFRef<CFArrayRef>::adopt(array ? CFArrayCreateCopy(nullptr, array) : nullptr);
}

float clampedOpacity(float opacity)
{
    return std::isnan(opacity) ? 1 : std::clamp(opacity, 0.0f, 1.0f);
}

}  // namespace

CWDocument::CWDocument() : m_backgroundColor(CFRef<CGColorRef>::adopt(CWCGColorCreateWithRGBA(1, 1, 1, 1))) {}

CWDocument* CWDocument::init()
{
    return new CWDocument;
}

CFTypeID CWDocument::typeID() const
{
    return kDocumentTypeID;
}

void CWDocument::setButtons(CFArrayRef buttons)
{
    m_buttons = arrayCopy(buttons);
}

void CWDocument::setLinks(CFArrayRef links)
{
    m_links = arrayCopy(links);
}

void CWDocument::setWindowOpacity(float opacity)
{
    m_windowOpacity = clampedOpacity(opacity);
}

void CWDocument::setLinkVisibility(CWLinkVisibility visibility)
{
    m_linkVisibility = visibility >= 0 && visibility < CWLinkVisibility_Count ? visibility : CWLinkVisibility_Below;
}

void CWDocument::setDefaultLeadTime(double seconds)
{
    m_defaultLeadTime = seconds < 0 ? 0 : seconds;
}

void CWDocument::setBackgroundColor(CGColorRef color)
{
    m_backgroundColor = CFRef<CGColorRef>::retain(color);
}

void CWDocument::setBackgroundImage(CGImageRef image)
{
    m_backgroundImage = CFRef<CGImageRef>::retain(image);
}

void CWDocument::encodeWithCoder(NSCoder* coder) const
{
    if (m_buttons)
        coder->encodeObject_forKey(m_buttons.get(), CFSTR("m_buttons"));
    if (m_links)
        coder->encodeObject_forKey(m_links.get(), CFSTR("m_links"));
    coder->encodeBool_forKey(m_isReadOnly, CFSTR("m_isReadOnly"));
    CWCGRectEncode(m_rememberedWindowFrame, coder, CFSTR("m_rememberedWindowFrame"));
    coder->encodeDouble_forKey(m_windowOpacity, CFSTR("m_windowOpacity"));
    coder->encodeInt64_forKey(m_linkVisibility, CFSTR("m_linkVisibilityMode"));
    coder->encodeDouble_forKey(m_defaultLeadTime, CFSTR("m_defaultLeadTime"));
    coder->encodeBool_forKey(m_mergeInstancesDuringCoding, CFSTR("m_mergeInstancesDuringCoding"));
    CWCGColorEncode(m_backgroundColor.get(), coder, CFSTR("m_backgroundColor"));
    CWCGImageEncode(m_backgroundImage.get(), coder, CFSTR("m_backgroundImage"));
    coder->encodeInt64_forKey(m_backgroundImageFillType, CFSTR("m_backgroundImageFillType"));
    coder->encodeBool_forKey(m_showIPadGuides, CFSTR("m_showIPadGuides"));
}

NSObject* CWDocument::decode(NSCoder* decoder)
{
    auto* document = new CWDocument;
    document->m_buttons = CFRef<CFArrayRef>::adopt(
        CWArrayCreateFromDecoder<CWButton>(decoder, CFSTR("m_buttons"), CWButton::archiveClass()));
    CFRef<CFArrayRef> links = CFRef<CFArrayRef>::adopt(
        CWArrayCreateFromDecoder<CWLink>(decoder, CFSTR("m_links"), CWLink::archiveClass()));
    document->m_links = CFRef<CFArrayRef>::adopt(CWLinkArrayCreateBetweenButtons(links, document->m_buttons));
    document->m_isReadOnly = decoder->decodeBoolForKey(CFSTR("m_isReadOnly"));
    CWCGRectDecode(&document->m_rememberedWindowFrame, decoder, CFSTR("m_rememberedWindowFrame"));
    if (decoder->containsValueForKey(CFSTR("m_linkVisibilityMode"))) {
        const SInt64 visibility = decoder->decodeInt64ForKey(CFSTR("m_linkVisibilityMode"));
        if (visibility >= 0 && visibility < CWLinkVisibility_Count)
            document->m_linkVisibility = static_cast<CWLinkVisibility>(visibility);
        else
            XBLogWarning("decoded unrecognised CWLinkVisibility: %i", static_cast<int>(visibility));
    }
    if (decoder->containsValueForKey(CFSTR("m_windowOpacity")))
        document->setWindowOpacity(float(decoder->decodeDoubleForKey(CFSTR("m_windowOpacity"))));
    document->setDefaultLeadTime(decoder->decodeDoubleForKey(CFSTR("m_defaultLeadTime")));
    document->m_mergeInstancesDuringCoding = decoder->decodeBoolForKey(CFSTR("m_mergeInstancesDuringCoding"));
    document->m_showIPadGuides = decoder->decodeBoolForKey(CFSTR("m_showIPadGuides"));
    if (CGColorRef color = CWCGColorCreateFromDecoder(decoder, CFSTR("m_backgroundColor")))
        document->m_backgroundColor = CFRef<CGColorRef>::adopt(color);
    document->m_backgroundImage = CFRef<CGImageRef>::adopt(CWCGImageCreateFromDecoder(decoder, CFSTR("m_backgroundImage")));
    if (decoder->containsValueForKey(CFSTR("m_backgroundImageFillType")))
        document->m_backgroundImageFillType =
            static_cast<CWImageFillType>(decoder->decodeInt64ForKey(CFSTR("m_backgroundImageFillType")));
    return document;
}

const NSKeyedArchiveClass& CWDocument::archiveClass()
{
    static const NSKeyedArchiveClass documentClass{"CWDocument", &CWDocument::decode};
    return documentClass;
}

CFDataRef CWDocument::saveToData() const
{
    CFRef<CFDataRef> archive = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(this, nullptr));
    return archive ? CWCodeWindowFileCreateData(archive) : nullptr;
}

CWDocument* CWDocument::initWithData(CFDataRef data)
{
    CFRef<CFDataRef> archive = CFRef<CFDataRef>::adopt(CWCodeWindowFileCopyArchive(data));
    if (!archive)
        return nullptr;
    NSAutoreleasePool pool;
    CWImageReadBudget budget(kCWDocumentImageBudgetBytes);
    auto* document = dynamic_cast<CWDocument*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&CWDocument::archiveClass()}, archive, nullptr));
    if (document)
        CFRetain(document);
    return document;
}
