// The cell of one code button (a CWButton) in a code window's button area.
//
// It renders the button into a cached bitmap (background colour or image, activation pattern,
// type and script indicators, border, up to three centred text lines, after-the-fact frame, lock)
// at the preferred scale, draws that bitmap with live overlays (selection tint, lag progress band)
// on screen, draws in vector form when printing, answers hit tests by the button's frame or, for
// a button with a background image, by the opacity of the rendered pixels, and keeps the button's
// activation state while coding. It observes the button's display properties and redraws itself.
//
// Coordinates: the area view is flipped (y down); "local" coordinates put the button's frame at
// the origin with y up. Activation times are seconds since the reference date (date.h).
// To redraw is to ask the area view to redisplay the drawing rectangle grown by 2 points.
// Main thread only.
#pragma once

#include "codewindow/code_area_cell.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"

#include <optional>

class CWButton;
class NSTimer;

// The kinds of button the type indicators show (keys of the indicator cache).
enum CodeButtonTypeIndicator_XB : int {
    kCodeButtonTypeIndicatorLabel = 1,
    kCodeButtonTypeIndicatorInactive = 2,
    kCodeButtonTypeIndicatorCode = 3,
    kCodeButtonTypeIndicatorCodeWithLag = 4,
    kCodeButtonTypeIndicatorAction = 5,
};

// The kind of the button; another type value is logged and answers the Code kind.
CodeButtonTypeIndicator_XB TypeIndicatorForCodeButton_XB(const CWButton* button);

class CodeButtonCell_XB : public CodeAreaControlCell_XB, public NSKeyValueCoding, private NSKeyValueObserver {
public:
    // A new cell for the button (the caller releases it), observing its display properties; the
    // view may be null for a throw-away cell. Null, with a failed assertion, when the object is not
    // a CWButton.
    static CodeButtonCell_XB* initWithObjectValue_controlView(NSObject* button, NSView* view);
    // Not a valid way to make a cell: logged, and null.
    static CodeButtonCell_XB* init();
    ~CodeButtonCell_XB() override;

    CWButton* codeButton() const;
    // The button is fixed: logged as an error, nothing changes.
    void setObjectValue(NSObject* object) override;

    // Nothing when hidden or with an empty drawing rectangle; otherwise draws for the screen or,
    // when the current context does not draw to the screen, for print.
    void drawWithFrame_inView(NSRect frame, NSView* view) override;
    // The local drawing rectangle (frame, after-the-fact margin, text) in view coordinates.
    NSRect p_drawingRect() const override;
    // The union of the text line rectangles in view coordinates.
    NSRect p_textRect() const;
    // The name, hotkey and output line rectangles relative to the frame at the origin (y up); zero
    // rectangles for lines that are absent or cannot be laid out. Null pointers are skipped.
    void f_getRelativeTextRectsForName_hotkey_output(NSRect* name, NSRect* hotkey, NSRect* output) const;

    // Inside the frame and, for a button with a background image whose cell is not highlighted,
    // over a rendered pixel whose opacity is above 0.01.
    bool f_hitTestAtPoint(NSPoint point) const override;
    // A rectangle of zero size tests its origin as a point; otherwise whether it meets the frame.
    bool f_hitTestWithRect(NSRect rect) const override;
    // Open hand while selected with an unlocked frame, else the arrow.
    NSCursor* p_hoverCursor() const override;
    // Activated (not as a flash) with a lag time.
    bool p_needsConstantRedraw() const override;

    // Coding state.
    bool p_isActivated() const { return isActivated && !activationIsShortFlash; }
    // Lit, a short flash included.
    bool p_isLit() const { return isActivated; }
    double lastActivationTime() const { return m_lastActivationTime; }
    double futureDeactivationTime() const { return _futureDeactivationTime; }
    // Lights the cell at time t; a button with a lag time ends it at t + lag ÷ factor.
    void f_activateAtTime_playbackSpeedFactor(double time, double playbackSpeedFactor);
    // Lights the cell as a flash that a 0.2 s timer ends.
    void f_quicklyFlashActivated();
    // Darkens a lit cell.
    void f_deactivate();

    // Selection in edit mode; a change drops the cached image and redraws.
    void setHighlighted(bool highlighted) override;
    // Display flags: setting an unchanged value does nothing.
    bool p_isHidden() const { return isHidden; }
    void setP_isHidden(bool hidden);
    bool p_displayLock() const { return displayLock; }
    void setP_displayLock(bool display);
    bool p_highlightedForLink() const { return highlightedForLink; }
    void setP_highlightedForLink(bool highlighted);
    bool p_forceShowHotkey() const { return forceShowHotkey; }
    void setP_forceShowHotkey(bool force);
    bool p_displayAfterTheFactIndicator() const { return displayAfterTheFactIndicator; }
    void setP_displayAfterTheFactIndicator(bool display);

    // The cached bitmap, rendered at scale 1 first when there is none; null for a button too small
    // to draw. Not owned by the caller.
    CGImageRef p_cellImage();
    // The bitmap of a throw-away cell for the button at scale 1 (the caller releases it); null as above.
    static CGImageRef f_imageForCodeButton(CWButton* button);
    // The 9 × 9 point indicator of the button's kind, from a cache kept for the whole run. Not owned
    // by the caller; null without a button.
    static CGImageRef f_typeIndicatorForCodeButton(const CWButton* button);

    // "<CodeButtonCell_XB: address button=description>"; the caller releases it.
    NSString* copyDescription() const override;

    // "p_isHidden", "p_forceShowHotkey", "p_displayLock", "p_highlightedForLink",
    // "p_displayAfterTheFactIndicator", "p_isActivated" (read only).
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    explicit CodeButtonCell_XB(CWButton* button, NSView* view);
    struct Private;
    friend struct Private;

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;
    void activate(double time, bool shortFlash, double playbackSpeedFactor);
    void dropCachedImage();
    void redraw() const;
    // After a change of the script record: redraws unless the cached image already shows what the
    // drawing shows of it (main thread).
    void redrawAfterScriptChange();
    // The same for a change made on a worker: cells changed meanwhile are redrawn together by one
    // block on the main queue.
    static void redrawAfterScriptChangeOnMainThread(CFRef<CodeButtonCell_XB*> cell);
    static void redrawCellsAfterScriptChanges();
    void prv_redrawCachedImageWithScale(double scale);
    void prv_drawButtonForScreenWithDrawingRect(NSRect drawingRect, NSView* view);
    void prv_drawLagProgressOverlayInDrawingRect(CGContextRef context, NSRect drawingRect) const;
    void prv_drawButtonForPrint(NSGraphicsContext* graphics) const;

    CFRef<CGImageRef> cachedImage;
    CFRef<CGImageRef> _cachedBackgroundImage;
    CFRef<CGImageRef> cachedImageMask;
    CFRef<CFDataRef> cachedImagePixels;   // of cachedImage, for pixel hit tests
    mutable std::optional<NSRect> cachedLocalDrawingRect;   // dropped with the cached image
    NSRect cachedImageAlignmentRect{};
    double cachedImageScale = 0;
    // What of the script record cachedImage shows: whether the button has a script (its
    // indicator), and whether the script's caution stands in place of the output.
    struct ScriptLook {
        bool hasScript = false;
        bool caution = false;
        bool operator==(const ScriptLook&) const = default;
    };
    ScriptLook cachedImageScript;
    bool highlightedForLink = false;
    bool forceShowHotkey = false;
    bool isHidden = false;
    bool displayLock = false;
    bool displayAfterTheFactIndicator = false;
    bool isActivated = false;
    bool activationIsShortFlash = false;
    double m_lastActivationTime = 0;
    double _futureDeactivationTime = 0;
    CFRef<NSTimer*> flashTimer;
};
