// The shared font panel and the font manager that reports its choices.
//
// - The panel is the toolkit's font dialog: a non-modal window without buttons, not among the
//   layer's windows, that stays open until the user closes it. It shows the font it was given
//   (none when the selection's fonts differ) and keeps an accessory view (retained) in its model;
//   the dialog itself does not show the accessory.
// - Each font the user picks becomes the manager's choice, and the manager sends "changeFont:"
//   with itself as sender along the key window's responder chain, then the main window's. The
//   receiver asks convertFont for each font it changes.
// - The dialog picks whole fonts (name and size), so convertFont gives the chosen font for every
//   font; it changes no other text attribute.
// - Each time the panel comes to the front, the first responder of the key window's chain, then
//   the main window's, that limits the panel's modes is asked for them; the dialog hides the
//   underline and strike-through choices the modes leave out. Without one, every mode is offered.
// Main thread only.
#pragma once

#include "platform/appkit/text/font.h"

class NSFontPanel;
class NSView;

inline constexpr NSUInteger NSFontPanelUnderlineEffectModeMask = 1u << 8;
inline constexpr NSUInteger NSFontPanelStrikethroughEffectModeMask = 1u << 9;
inline constexpr NSUInteger NSFontPanelAllModesMask = 0xFFFFFFFF;

// A responder that limits the modes of the font panel.
class NSFontPanelValidation {
public:
    virtual ~NSFontPanelValidation() = default;
    virtual NSUInteger validModesForFontPanel(NSFontPanel* panel) const = 0;
};

class NSFontPanel {
public:
    // The one panel of the process, made on first use.
    static NSFontPanel* sharedFontPanel();
    static bool sharedFontPanelExists();

    // Null when none. Not owned by the caller.
    NSView* accessoryView() const;
    void setAccessoryView(NSView* view);
    // The font shown (null: none) and whether it stands for several selected fonts.
    NSFont* panelFont() const;
    bool isMultiple() const;
    void setPanelFont_isMultiple(NSFont* font, bool multiple);

    // Shows the panel in front with the modes of the responders (above); false while no
    // application exists.
    bool orderFront();
    // The modes asked when the panel last came to the front.
    NSUInteger validModes() const;
    bool isVisible() const;
    void orderOut();

private:
    NSFontPanel() = default;
};

class NSFontManager : public NSObject {
public:
    // The one manager of the process, made on first use. Never freed.
    static NSFontManager* sharedFontManager();
    CFTypeID typeID() const override;

    // The selection's font, shown in the panel.
    void setSelectedFont_isMultiple(NSFont* font, bool multiple);

    // The user's choice of a font in the panel: it becomes the chosen font and "changeFont:" is
    // sent (see above). False when nobody performed it.
    bool takeFontFromPanel(NSFont* font);
    // The chosen font; the font itself while none was chosen. Autoreleased or the argument.
    NSFont* convertFont(NSFont* font) const;

private:
    NSFontManager() = default;
    CFRef<NSFont*> chosen_;
};
