#include "codewindow/code_window_settings_sheet.h"

#include "codewindow/code_window_document.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "ui/cocoa_translation.h"
#include "ui/controls/default_button.h"

namespace {

constexpr CFTypeID kSettingsSheetTypeID = 0x43575353;   // 'CWSS'
constexpr CGFloat kWidth = 360;
constexpr CGFloat kHeight = 210;
constexpr CGFloat kLeft = 20;
constexpr CGFloat kLabelWidth = 130;
constexpr CGFloat kGap = 6;
constexpr CGFloat kLine = 32;

CFRef<CFStringRef> translatedCopy(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::retain(KQTranslate(text.get(), CFSTR("code window background image fill type")));
}

void addLabel(NSView* content, const char* text, CGFloat y)
{
    auto* label = NSTextField::labelWithString(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), nullptr));
    label->setAlignment(NSTextAlignmentRight);
    label->setFrame(NSMakeRect(kLeft, y + 3, kLabelWidth, 20));
    content->addSubview(label);
}

template <class Control>
Control* add(NSView* content, Control* control)
{
    content->addSubview(control);
    control->release();
    return control;
}

NSButton* addButton(NSView* content, XBCodeWindowSettingsSheetController* target, const char* title, const char* action,
                    NSRect frame)
{
    auto* button = add(content, new NSButton(frame));
    button->setTitle(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get(), nullptr));
    button->setTarget(target);
    button->setAction(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action)).get());
    return button;
}

}  // namespace

XBCodeWindowSettingsSheetController::XBCodeWindowSettingsSheetController(CodeWindowDocument_XB* document)
    : m_document(CFRef<CodeWindowDocument_XB*>::retain(document))
{
    initWithWindow(nullptr);
}

XBCodeWindowSettingsSheetController* XBCodeWindowSettingsSheetController::initWithDocument(CodeWindowDocument_XB* document)
{
    if (!document) {
        core::cocoa::assertionFailed("document");
        return nullptr;
    }
    return new XBCodeWindowSettingsSheetController(document);
}

XBCodeWindowSettingsSheetController::~XBCodeWindowSettingsSheetController()
{
    if (m_colorWell)
        unbind(m_colorWell, NSValueBinding);
    if (m_guidesCheck)
        unbind(m_guidesCheck, NSValueBinding);
}

CFTypeID XBCodeWindowSettingsSheetController::typeID() const
{
    return kSettingsSheetTypeID;
}

std::vector<XBCodeWindowSettingsSheetController::FillType> XBCodeWindowSettingsSheetController::imageFillTypes()
{
    return {{translatedCopy("No Scaling"), 0},
            {translatedCopy("Scale to fit"), 1},
            {translatedCopy("Scale to fill"), 2},
            {translatedCopy("Tile"), 3}};
}

void XBCodeWindowSettingsSheetController::loadWindow()
{
    auto* sheet = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kWidth, kHeight),
                                                             NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    sheet->setTitle(CFSTR("Code window settings"));
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();
    const CGFloat controlX = kLeft + kLabelWidth + kGap;

    CGFloat y = kHeight - 20 - kLine;
    addLabel(content, "Background colour:", y);
    m_colorWell = add(content, new NSColorWell(NSMakeRect(controlX, y, 60, 24)));
    bind_toObject_withKeyPath_options(m_colorWell, NSValueBinding, m_document.get(), CFSTR("backgroundColor"), nullptr);

    y -= kLine;
    addLabel(content, "Background image:", y);
    addButton(content, this, "Choose…", "chooseBackgroundImage:", NSMakeRect(controlX, y, 90, 24));

    y -= kLine;
    addLabel(content, "Image fill:", y);
    m_fillTypePopUp = add(content, new NSPopUpButton(NSMakeRect(controlX, y, 150, 24), false));
    for (const FillType& type : imageFillTypes())
        m_fillTypePopUp->addItemWithTitle(type.label.get());
    m_fillTypePopUp->setTarget(this);
    m_fillTypePopUp->setAction(CFSTR("fillTypeChanged:"));

    y -= kLine;
    m_guidesCheck = add(content, new NSButton(NSMakeRect(controlX, y, kWidth - controlX - kLeft, 24)));
    m_guidesCheck->setButtonType(NSButtonTypeSwitch);
    m_guidesCheck->setTitle(KQTranslate(CFSTR("Show tablet guides"), nullptr));
    bind_toObject_withKeyPath_options(m_guidesCheck, NSValueBinding, m_document.get(), CFSTR("showIPadGuides"), nullptr);

    NSButton* close = addButton(content, this, "Close", "closeSheet:", NSMakeRect(kWidth - kLeft - 80, 12, 80, 28));
    close->setKeyEquivalent(CFSTR("\r"));

    setWindow(sheet);
    sheet->release();   // the controller holds it
    Translate_XB(sheet);
}

void XBCodeWindowSettingsSheetController::prv_showDocumentSettings()
{
    m_fillTypePopUp->selectItemAtIndex(NSInteger(m_document->backgroundImageFillType()));
}

void XBCodeWindowSettingsSheetController::runSheetModalForWindow(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return;
    m_parent = window;
    NSWindow* sheet = this->window();
    prv_showDocumentSettings();
    window->beginSheet(sheet);
    sheet->setLevel(NSFloatingWindowLevel);
}

void XBCodeWindowSettingsSheetController::closeSheet(NSObject*)
{
    NSWindow* sheet = window();
    if (NSWindow::isLive(m_parent))
        m_parent->endSheet(sheet);
    sheet->orderOut();
    m_parent = nullptr;
    if (m_delegate)
        m_delegate->codeWindowSettingsSheetDidClose(this);
}

void XBCodeWindowSettingsSheetController::chooseBackgroundImage(NSObject*)
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Choose a Background Image"), nullptr));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return;
    const auto image = CFRef<CGImageRef>::adopt(platform::newImageFromFile(answer.path));
    m_document->setBackgroundImage(image.get());
}

void XBCodeWindowSettingsSheetController::prv_fillTypeChanged()
{
    const NSInteger index = m_fillTypePopUp->indexOfSelectedItem();
    if (index >= 0 && index < NSInteger(imageFillTypes().size()))
        m_document->setBackgroundImageFillType(CWImageFillType(imageFillTypes()[std::size_t(index)].value));
}

bool XBCodeWindowSettingsSheetController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "closeSheet:")
        closeSheet(sender);
    else if (name == "chooseBackgroundImage:")
        chooseBackgroundImage(sender);
    else if (name == "fillTypeChanged:")
        prv_fillTypeChanged();
    else
        return NSWindowController::tryToPerform_with(action, sender);
    return true;
}
