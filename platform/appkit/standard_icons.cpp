#include "platform/appkit/standard_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <optional>

namespace {

// An icon that asks the desktop style for its picture the first time it is measured or drawn.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(QStyle* desktop, QStyle::StandardPixmap which, const QStyleOption* option, const QWidget* widget)
        : desktop_(desktop), which_(which), widget_(const_cast<QWidget*>(widget))
    {
        if (option) {
            option_.emplace(*option);
            option_->styleObject = nullptr;   // may not outlive this call
        }
    }

    // As the desktop style's icons: in device pixels, whatever the screen's ratio.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }
    bool isNull() override { return made_ && made_->isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon& made()
    {
        if (!made_)
            made_ = desktop_ ? desktop_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_) : QIcon();
        return *made_;
    }

    QPointer<QStyle> desktop_;
    QStyle::StandardPixmap which_;
    std::optional<QStyleOption> option_;
    QPointer<QWidget> widget_;
    std::optional<QIcon> made_;
};

class StandardIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        return QIcon(new DeferredStandardIcon(baseStyle(), which, option, widget));
    }
};

}  // namespace

namespace platform {

void installStandardIconStyle()
{
    QApplication::setStyle(new StandardIconStyle);   // the application owns it
}

}  // namespace platform
