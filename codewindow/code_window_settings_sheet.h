// The code window settings sheet: the document's background colour and image, how the image fills
// the button area, and the guides, each control acting on the document at once. The image chooser
// takes any image file the platform reads; a file that cannot be read leaves no image, and a
// cancelled chooser changes nothing. Close ends the sheet and tells the delegate. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/string.h"

#include <vector>

class CodeWindowDocument_XB;
class NSColorWell;
class XBCodeWindowSettingsSheetController;

class XBCodeWindowSettingsSheetControllerDelegate {
public:
    virtual ~XBCodeWindowSettingsSheetControllerDelegate() = default;
    virtual void codeWindowSettingsSheetDidClose(XBCodeWindowSettingsSheetController* controller) = 0;
};

class XBCodeWindowSettingsSheetController : public NSWindowController {
public:
    // One background-image fill type: the translated label and the document's value.
    struct FillType {
        CFRef<CFStringRef> label;
        NSUInteger value;
    };

    // The creator holds one reference; null (a failed assertion) without a document, which is
    // retained.
    static XBCodeWindowSettingsSheetController* initWithDocument(CodeWindowDocument_XB* document);
    ~XBCodeWindowSettingsSheetController() override;
    CFTypeID typeID() const override;

    CodeWindowDocument_XB* document() const { return m_document.get(); }
    XBCodeWindowSettingsSheetControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(XBCodeWindowSettingsSheetControllerDelegate* delegate) { m_delegate = delegate; }

    // "No Scaling" 0, "Scale to fit" 1, "Scale to fill" 2, "Tile" 3.
    static std::vector<FillType> imageFillTypes();

    void loadWindow() override;
    // Shows the sheet on the window, its controls showing the document's settings.
    void runSheetModalForWindow(NSWindow* window);
    // Ends the sheet; the delegate is told.
    void closeSheet(NSObject* sender);
    // An open panel; on OK the document's background image is read from the chosen file.
    void chooseBackgroundImage(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSColorWell* colorWell() const { return m_colorWell; }
    NSPopUpButton* fillTypePopUp() const { return m_fillTypePopUp; }
    NSButton* guidesCheck() const { return m_guidesCheck; }

private:
    explicit XBCodeWindowSettingsSheetController(CodeWindowDocument_XB* document);
    void prv_showDocumentSettings();
    void prv_fillTypeChanged();

    CFRef<CodeWindowDocument_XB*> m_document;
    XBCodeWindowSettingsSheetControllerDelegate* m_delegate = nullptr;
    NSWindow* m_parent = nullptr;
    NSColorWell* m_colorWell = nullptr;
    NSPopUpButton* m_fillTypePopUp = nullptr;
    NSButton* m_guidesCheck = nullptr;
};
