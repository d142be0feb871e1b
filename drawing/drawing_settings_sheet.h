// The settings sheet of a drawing window: the drawing's size, typed as "width x height" (whole
// positive numbers) or chosen from the presets 640 x 480, 800 x 600, 720 x 480, 720 x 576,
// 1280 x 720 and 1920 x 1080, and whether the window keeps the drawing's proportions. Changes apply
// to the drawing at once; Close ends the sheet. Main thread only.
#pragma once

#include "drawing/kq_drawing.h"
#include "ui/windows/window_bases.h"

#include <optional>

class NSButton;
class NSPopUpButton;
class NSTextField;

class KQDrawingSettingsSheetController : public KQWindowController {
public:
    // Shows a new sheet for the drawing on the window; the sheet's controller lives until it closes.
    static KQDrawingSettingsSheetController* beginSheetForDrawing_window(KQDrawing* drawing, NSWindow* window);
    // The size a text names ("1280 x 720", "1280x720"); none unless both are whole positive numbers.
    static std::optional<CGSize> sizeFromString(CFStringRef text);

    KQDrawing* drawing() const { return drawing_.get(); }
    NSTextField* sizeField() const { return sizeField_; }
    NSPopUpButton* presetsPopUp() const { return presets_; }
    NSButton* aspectRatioButton() const { return aspectRatioButton_; }

    // "sizeChosen:" (the field), "presetChosen:" (the presets), "aspectChanged:" (the check box)
    // and "close:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    bool releasesSelfWhenWindowCloses() const override { return false; }
    CFTypeID typeID() const override;

private:
    explicit KQDrawingSettingsSheetController(KQDrawing* drawing);
    void loadSheet();
    void showSize();
    void close();

    CFRef<KQDrawing*> drawing_;
    NSWindow* parent_ = nullptr;
    NSTextField* sizeField_ = nullptr;
    NSPopUpButton* presets_ = nullptr;
    NSButton* aspectRatioButton_ = nullptr;
};
