// Colour wells over a painted toolkit button, and the colour panel over the toolkit's colour dialog.
#include "platform/appkit/controls/color_well.h"

#include "platform/appkit/color_qt.h"
#include "platform/appkit/views/view_widget_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>

namespace {

NSColorWell* g_activeWell = nullptr;
QPointer<QColorDialog> g_dialog;
bool g_panelMade = false;
bool g_showsAlpha = false;

NSColor* fromQColor(const QColor& colour)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

// The well's face: its colour inside a frame, dimmed while disabled.
class ColorWellWidget final : public QAbstractButton {
public:
    ColorWellWidget(NSColorWell* well, QWidget* parent) : QAbstractButton(parent), well_(well)
    {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // The press, the drags and the release go to the well (its mouseDown), not to the button's
    // click on release.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QAbstractButton::mousePressEvent(event);
            return;
        }
        event->accept();
        platform::sendMouseEvent(well_, this, event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            platform::sendMouseEvent(well_, this, event);
        else
            QAbstractButton::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QAbstractButton::mouseReleaseEvent(event);
            return;
        }
        event->accept();
        platform::sendMouseEvent(well_, this, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        QColor colour = platform::toQColor(well_->color());
        if (!isEnabled())
            colour.setAlphaF(colour.alphaF() * 0.5f);
        if (!well_->isBordered()) {
            painter.fillRect(rect(), colour);
            return;
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawRect(frame);
        painter.fillRect(frame.adjusted(3, 3, -2, -2), colour);
        if (well_->isActive()) {
            painter.setPen(palette().color(QPalette::Highlight));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        }
    }

private:
    NSColorWell* well_;
};

QColorDialog* dialog()
{
    if (!g_dialog && qApp) {
        g_dialog = new QColorDialog;
        g_dialog->setOption(QColorDialog::NoButtons);
        g_dialog->setOption(QColorDialog::ShowAlphaChannel, g_showsAlpha);
        g_dialog->setWindowTitle(QStringLiteral("Colors"));
        QObject::connect(g_dialog, &QColorDialog::currentColorChanged, g_dialog, [](const QColor& colour) {
            if (g_activeWell)
                g_activeWell->takeColorFromPanel(fromQColor(colour));
        });
    }
    return g_dialog;
}

}  // namespace

NSColorWell::NSColorWell(NSRect frame)
    : NSControl(frame), color_(CFRef<NSColor*>::retain(NSColor::blackColor()))
{
}

NSColorWell::~NSColorWell()
{
    if (g_activeWell == this)
        g_activeWell = nullptr;
}

void NSColorWell::setColor(NSColor* color)
{
    if (!color)
        return;
    color_ = CFRef<NSColor*>::retain(color);
    updateWidget_();
}

void NSColorWell::setBordered(bool bordered)
{
    bordered_ = bordered;
    updateWidget_();
}

bool NSColorWell::isActive() const
{
    return g_activeWell == this;
}

void NSColorWell::activate(bool)
{
    NSColorWell* previous = g_activeWell;
    if (previous && previous != this)
        previous->deactivate();
    g_activeWell = this;
    NSColorPanel::sharedColorPanel()->setColor(color());
    updateWidget_();
}

void NSColorWell::deactivate()
{
    if (g_activeWell != this)
        return;
    g_activeWell = nullptr;
    updateWidget_();
}

void NSColorWell::takeColorFromPanel(NSColor* color)
{
    if (!isActive() || !color)
        return;
    setColor(color);
    userChangedValue_();
}

bool NSColorWell::performClick()
{
    if (!isEnabled() || isHidden())
        return false;
    activate(true);
    return NSColorPanel::sharedColorPanel()->orderFront();
}

void NSColorWell::mouseDown(const NSEvent*)
{
    performClick();
}

const NSKeyValueKeys& NSColorWell::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        const auto set = [](NSObject& object, CFTypeRef value) {
            NSColor* color = nullptr;
            if (!platform::kvc::unbox(value, color) || !color)
                return false;
            dynamic_cast<NSColorWell&>(object).setColor(color);
            return true;
        };
        const auto get = [](const NSObject& object) {
            return CFRef<CFTypeRef>::retain(dynamic_cast<const NSColorWell&>(object).color());
        };
        table.add("value", get, set);
        table.add("color", get, set);
        return table;
    }();
    return keys;
}

QWidget* NSColorWell::makeWidget_(QWidget* parent)
{
    auto* widget = new ColorWellWidget(this, parent);
    QObject::connect(widget, &QAbstractButton::clicked, widget, [this] { performClick(); });
    return widget;
}

void NSColorWell::updateWidget_()
{
    NSControl::updateWidget_();
    if (QWidget* widget = widget_())
        widget->update();
}

CFRef<CFTypeRef> NSColorWell::bindingValue_() const
{
    return CFRef<CFTypeRef>::retain(color());
}

// ---- The panel ----

NSColorPanel* NSColorPanel::sharedColorPanel()
{
    static NSColorPanel panel;
    g_panelMade = true;
    return &panel;
}

bool NSColorPanel::sharedColorPanelExists()
{
    return g_panelMade;
}

CFRef<NSColor*> NSColorPanel::color() const
{
    QColorDialog* shown = dialog();
    return CFRef<NSColor*>::retain(shown ? fromQColor(shown->currentColor()) : NSColor::blackColor());
}

void NSColorPanel::setColor(NSColor* color)
{
    QColorDialog* shown = dialog();
    if (!shown || !color)
        return;
    const QSignalBlocker quiet(shown);
    shown->setCurrentColor(platform::toQColor(color));
}

bool NSColorPanel::orderFront()
{
    QColorDialog* shown = dialog();
    if (!shown)
        return false;
    shown->show();
    shown->raise();
    return true;
}

bool NSColorPanel::showsAlpha() const
{
    return g_showsAlpha;
}

void NSColorPanel::setShowsAlpha(bool shows)
{
    g_showsAlpha = shows;
    if (g_dialog)
        g_dialog->setOption(QColorDialog::ShowAlphaChannel, shows);
}

bool NSColorPanel::isVisible() const
{
    return g_dialog && g_dialog->isVisible();
}

void NSColorPanel::orderOut()
{
    if (g_dialog)
        g_dialog->hide();
}
