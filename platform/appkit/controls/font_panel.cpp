// The font panel over the toolkit's font dialog.
#include "platform/appkit/controls/font_panel.h"

#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QPointer>
#include <QSignalBlocker>

namespace {

constexpr CFTypeID kFontManagerTypeID = 0x464E544D;   // 'FNTM'

struct PanelState {
    CFRef<NSView*> accessory;
    CFRef<NSFont*> font;
    bool multiple = false;
    NSUInteger modes = NSFontPanelAllModesMask;
};

PanelState* g_panel = nullptr;
QPointer<QFontDialog> g_fontDialog;

QFont toQFont(const NSFont* font)
{
    QFont qfont = QApplication::font();
    if (font && CFStringGetLength(font->fontName()) > 0)
        qfont.setFamily(platform::toQString(font->fontName()));
    if (font)
        qfont.setPointSizeF(font->pointSize());
    return qfont;
}

QFontDialog* fontDialog()
{
    if (!g_fontDialog && qApp) {
        g_fontDialog = new QFontDialog;
        g_fontDialog->setOption(QFontDialog::NoButtons);
        g_fontDialog->setWindowTitle(QStringLiteral("Fonts"));
        QObject::connect(g_fontDialog, &QFontDialog::currentFontChanged, g_fontDialog, [](const QFont& chosen) {
            const auto name = CFRef<CFStringRef>::adopt(platform::newCFString(chosen.family()));
            if (NSFont* font = NSFont::fontWithName_size(name.get(), chosen.pointSizeF()))
                NSFontManager::sharedFontManager()->takeFontFromPanel(font);
        });
    }
    return g_fontDialog;
}

void showFontInDialog()
{
    if (!g_fontDialog)
        return;
    const QSignalBlocker quiet(g_fontDialog);
    g_fontDialog->setCurrentFont(toQFont(g_panel->font.get()));
}

// The modes of the first responder, in the key window's chain and then the main window's, that
// limits them.
NSUInteger respondersModes(NSFontPanel* panel)
{
    for (NSWindow* window : {NSWindow::keyWindow(), NSWindow::mainWindow()})
        for (NSResponder* r = window ? window->firstResponder() : nullptr; r; r = r->nextResponder())
            if (const auto* validation = dynamic_cast<const NSFontPanelValidation*>(r))
                return validation->validModesForFontPanel(panel);
    return NSFontPanelAllModesMask;
}

// Shows the dialog's underline and strike-through boxes as the modes allow.
void showEffects(QFontDialog* shown, NSUInteger modes)
{
    for (QCheckBox* box : shown->findChildren<QCheckBox*>()) {
        const bool underline = box->text().remove(QLatin1Char('&')).contains(QLatin1String("nderline"), Qt::CaseInsensitive);
        box->setVisible(modes & (underline ? NSFontPanelUnderlineEffectModeMask : NSFontPanelStrikethroughEffectModeMask));
    }
}

}  // namespace

NSFontPanel* NSFontPanel::sharedFontPanel()
{
    static NSFontPanel panel;
    if (!g_panel)
        g_panel = new PanelState;
    return &panel;
}

bool NSFontPanel::sharedFontPanelExists() { return g_panel != nullptr; }

NSView* NSFontPanel::accessoryView() const { return g_panel->accessory.get(); }

void NSFontPanel::setAccessoryView(NSView* view) { g_panel->accessory = CFRef<NSView*>::retain(view); }

NSFont* NSFontPanel::panelFont() const { return g_panel->font.get(); }

bool NSFontPanel::isMultiple() const { return g_panel->multiple; }

void NSFontPanel::setPanelFont_isMultiple(NSFont* font, bool multiple)
{
    g_panel->font = CFRef<NSFont*>::retain(font);
    g_panel->multiple = multiple;
    showFontInDialog();
}

bool NSFontPanel::orderFront()
{
    QFontDialog* shown = fontDialog();
    if (!shown)
        return false;
    showFontInDialog();
    g_panel->modes = respondersModes(this);
    showEffects(shown, g_panel->modes);
    shown->show();
    shown->raise();
    return true;
}

NSUInteger NSFontPanel::validModes() const { return g_panel->modes; }

bool NSFontPanel::isVisible() const { return g_fontDialog && g_fontDialog->isVisible(); }

void NSFontPanel::orderOut()
{
    if (g_fontDialog)
        g_fontDialog->hide();
}

NSFontManager* NSFontManager::sharedFontManager()
{
    static auto* manager = new NSFontManager;
    return manager;
}

CFTypeID NSFontManager::typeID() const { return kFontManagerTypeID; }

void NSFontManager::setSelectedFont_isMultiple(NSFont* font, bool multiple)
{
    NSFontPanel::sharedFontPanel()->setPanelFont_isMultiple(font, multiple);
}

bool NSFontManager::takeFontFromPanel(NSFont* font)
{
    if (!font)
        return false;
    chosen_ = CFRef<NSFont*>::retain(font);
    for (NSWindow* window : {NSWindow::keyWindow(), NSWindow::mainWindow()})
        for (NSResponder* r = window ? window->firstResponder() : nullptr; r; r = r->nextResponder())
            if (r->tryToPerform_with(CFSTR("changeFont:"), this))
                return true;
    return false;
}

NSFont* NSFontManager::convertFont(NSFont* font) const
{
    return chosen_ ? chosen_.get() : font;
}
