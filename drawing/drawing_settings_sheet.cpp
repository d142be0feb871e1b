#include "drawing/drawing_settings_sheet.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include <cstdio>
#include <string>

namespace {

constexpr CFTypeID kSettingsSheetTypeID = 0x4B514453;   // 'KQDS'
constexpr CGFloat kWidth = 340;
constexpr CGFloat kHeight = 150;
constexpr CGFloat kLeft = 20;
constexpr CGFloat kFieldX = 90;

constexpr CGSize kPresets[] = {{640, 480}, {800, 600}, {720, 480}, {720, 576}, {1280, 720}, {1920, 1080}};

CFRef<CFStringRef> sizeText(CGSize size)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(static_cast<long>(size.width)) + " x " +
                                                            std::to_string(static_cast<long>(size.height))));
}

template <class Control>
Control* add(NSView* content, Control* control)
{
    content->addSubview(control);
    control->release();
    return control;
}

bool isSheetAction(CFStringRef action, CFStringRef name) { return action && CFEqual(action, name); }

}  // namespace

KQDrawingSettingsSheetController::KQDrawingSettingsSheetController(KQDrawing* drawing)
    : drawing_(CFRef<KQDrawing*>::retain(drawing))
{
    loadSheet();
}

KQDrawingSettingsSheetController* KQDrawingSettingsSheetController::beginSheetForDrawing_window(KQDrawing* drawing,
                                                                                              NSWindow* window)
{
    if (!drawing) {
        core::cocoa::assertionFailed("drawing");
        return nullptr;
    }
    if (!window)
        return nullptr;
    auto* controller = new KQDrawingSettingsSheetController(drawing);   // released by close()
    controller->parent_ = window;
    window->beginSheet(controller->window());
    return controller;
}

std::optional<CGSize> KQDrawingSettingsSheetController::sizeFromString(CFStringRef text)
{
    if (!text)
        return std::nullopt;
    const std::string value = CFStringToUTF8(text);
    long width = 0;
    long height = 0;
    char rest = 0;
    if (std::sscanf(value.c_str(), " %ld x %ld %c", &width, &height, &rest) != 2 || width < 1 || height < 1 ||
        width > 100000 || height > 100000)
        return std::nullopt;
    return CGSizeMake(width, height);
}

CFTypeID KQDrawingSettingsSheetController::typeID() const { return kSettingsSheetTypeID; }

void KQDrawingSettingsSheetController::loadSheet()
{
    auto* sheet = new KQWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();

    auto* label = NSTextField::labelWithString(KQTranslate(CFSTR("Size:"), CFSTR("drawing settings")));
    label->setFrame(NSMakeRect(kLeft, kHeight - 42, kFieldX - kLeft - 6, 20));
    content->addSubview(label);
    sizeField_ = add(content, new NSTextField(NSMakeRect(kFieldX, kHeight - 44, 110, 24)));
    sizeField_->setEditable(true);
    sizeField_->setTarget(this);
    sizeField_->setAction(CFSTR("sizeChosen:"));
    presets_ = add(content, new NSPopUpButton(NSMakeRect(kFieldX + 118, kHeight - 44, 110, 24), false));
    for (const CGSize& preset : kPresets)
        presets_->addItemWithTitle(sizeText(preset).get());
    presets_->setTarget(this);
    presets_->setAction(CFSTR("presetChosen:"));

    aspectRatioButton_ = add(content, new NSButton(NSMakeRect(kFieldX, kHeight - 80, kWidth - kFieldX - kLeft, 24)));
    aspectRatioButton_->setButtonType(NSButtonTypeSwitch);
    aspectRatioButton_->setTitle(KQTranslate(CFSTR("Keep proportions"), CFSTR("drawing settings")));
    aspectRatioButton_->setState(drawing_->maintainAspectRatio() ? NSInteger(NSControlStateValueOn) : 0);
    aspectRatioButton_->setTarget(this);
    aspectRatioButton_->setAction(CFSTR("aspectChanged:"));

    auto* close = add(content, new NSButton(NSMakeRect(kWidth - kLeft - 80, 12, 80, 28)));
    close->setTitle(KQTranslate(CFSTR("Close"), nullptr));
    close->setTarget(this);
    close->setAction(CFSTR("close:"));
    close->setKeyEquivalent(CFSTR("\r"));

    initWithWindow(sheet);
    sheet->release();
    showSize();
}

void KQDrawingSettingsSheetController::showSize() { sizeField_->setStringValue(sizeText(drawing_->size()).get()); }

bool KQDrawingSettingsSheetController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (isSheetAction(action, CFSTR("sizeChosen:"))) {
        if (const auto size = sizeFromString(sizeField_->stringValue()))
            drawing_->setSize(*size);
        showSize();
    } else if (isSheetAction(action, CFSTR("presetChosen:"))) {
        const NSInteger index = presets_->indexOfSelectedItem();
        if (index >= 0 && index < NSInteger(std::size(kPresets)))
            drawing_->setSize(kPresets[index]);
        showSize();
    } else if (isSheetAction(action, CFSTR("aspectChanged:"))) {
        drawing_->setMaintainAspectRatio(aspectRatioButton_->state() == NSControlStateValueOn);
    } else if (isSheetAction(action, CFSTR("close:"))) {
        close();
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}

void KQDrawingSettingsSheetController::close()
{
    NSWindow* sheet = window();
    if (parent_ && NSWindow::isLive(parent_))
        parent_->endSheet(sheet);
    sheet->orderOut();
    parent_ = nullptr;
    release();
}
