// The plain, archivable form of a code window document: its buttons, links and window settings,
// which is what a code window file carries (code_window_file.h). Lists are copied on set; the
// links of a document refer to its own button objects. Main thread, or the caller's thread.
#pragma once

#include "codewindow/code_button.h"
#include "codewindow/code_link.h"

using CWLinkVisibility = SInt32;
enum : CWLinkVisibility {
    CWLinkVisibility_Hidden = 0,
    CWLinkVisibility_Below = 1,
    CWLinkVisibility_Above = 2,
    CWLinkVisibility_Count = 3,
};

using CWImageFillType = SInt32;
enum : CWImageFillType {
    CWImageFillType_None = 0,
    CWImageFillType_Fit = 1,
    CWImageFillType_Fill = 2,
    CWImageFillType_Tile = 3,
};

// The pixel bytes that all the images of one document may take when it is read.
inline constexpr std::size_t kCWDocumentImageBudgetBytes = 256u * 1024 * 1024;

class CWDocument : public NSObject, public NSCoding {
public:
    // A new document with the defaults; the caller releases it.
    static CWDocument* init();
    // A new document read from the bytes of a code window file (the caller releases it); null
    // when the bytes are not a readable code window file.
    static CWDocument* initWithData(CFDataRef data);
    static const NSKeyedArchiveClass& archiveClass();
    // New bytes of the code window file (the caller releases them); null when it cannot be made.
    CFDataRef saveToData() const;

    // Arrays of CWButton and CWLink; null until set.
    CFArrayRef buttons() const { return m_buttons.get(); }
    void setButtons(CFArrayRef buttons);
    CFArrayRef links() const { return m_links.get(); }
    void setLinks(CFArrayRef links);
    bool isReadOnly() const { return m_isReadOnly; }
    void setIsReadOnly(bool readOnly) { m_isReadOnly = readOnly; }
    CGRect rememberedWindowFrame() const { return m_rememberedWindowFrame; }
    void setRememberedWindowFrame(CGRect frame) { m_rememberedWindowFrame = frame; }
    float windowOpacity() const { return m_windowOpacity; }
    // Clamped to 0 to 1.
    void setWindowOpacity(float opacity);
    CWLinkVisibility linkVisibility() const { return m_linkVisibility; }
    // 0 to 2; any other value gives 1.
    void setLinkVisibility(CWLinkVisibility visibility);
    double defaultLeadTime() const { return m_defaultLeadTime; }
    // A negative time gives 0.
    void setDefaultLeadTime(double seconds);
    bool mergeInstancesDuringCoding() const { return m_mergeInstancesDuringCoding; }
    void setMergeInstancesDuringCoding(bool merge) { m_mergeInstancesDuringCoding = merge; }
    CGColorRef backgroundColor() const { return m_backgroundColor.get(); }
    void setBackgroundColor(CGColorRef color);
    CGImageRef backgroundImage() const { return m_backgroundImage.get(); }
    void setBackgroundImage(CGImageRef image);
    CWImageFillType backgroundImageFillType() const { return m_backgroundImageFillType; }
    void setBackgroundImageFillType(CWImageFillType type) { m_backgroundImageFillType = type; }
    bool showIPadGuides() const { return m_showIPadGuides; }
    void setShowIPadGuides(bool show) { m_showIPadGuides = show; }

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "CWDocument"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    CWDocument();
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFArrayRef> m_buttons;
    CFRef<CFArrayRef> m_links;
    bool m_isReadOnly = false;
    CGRect m_rememberedWindowFrame{};
    float m_windowOpacity = 1;
    CWLinkVisibility m_linkVisibility = CWLinkVisibility_Below;
    double m_defaultLeadTime = 0;
    bool m_mergeInstancesDuringCoding = false;
    CFRef<CGColorRef> m_backgroundColor;
    CFRef<CGImageRef> m_backgroundImage;
    CWImageFillType m_backgroundImageFillType = CWImageFillType_Fit;
    bool m_showIPadGuides = false;
};
