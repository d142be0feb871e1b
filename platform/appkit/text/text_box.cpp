#include "platform/appkit/text/text_box.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

struct Laid {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal height = 0;
};

Laid layOut(const QString& text, const QFont& font, qreal width, bool wrap)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    lines.replace(QLatin1Char('\r'), QChar::LineSeparator).replace(QLatin1Char('\n'), QChar::LineSeparator);
    Laid laid;
    laid.layout = std::make_unique<QTextLayout>(lines, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(wrap ? std::max<qreal>(width, 1) : 1e6);
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.width = std::max(laid.width, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    return laid;
}

GrafPtr currentPort()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
}

void drawInto(CGContextRef context, const Laid& laid, QPointF topLeft, const TXNTextBoxOptionsData& how,
              const QColor& colour)
{
    const qreal rotation = how.optionTags & kTXNRotateTextMask ? how.rotation : 0;
    const QTransform placing =
        QTransform::fromTranslate(topLeft.x(), topLeft.y()).rotate(-rotation).scale(std::max(how.stretch, 0.0), 1);
    const QRectF area = placing.mapRect(QRectF(0, 0, laid.width, laid.height)).adjusted(-2, -2, 2, 2);
    const QRectF user = platform::userToTargetTransform(context).inverted().mapRect(area);
    platform::drawInTargetRect(context, CGRectMake(user.x(), user.y(), user.width(), user.height()),
                               [&](QPainter& painter, const QRectF&) {
                                   painter.setTransform(placing, true);
                                   painter.setPen(colour);
                                   laid.layout->draw(&painter, QPointF(0, 0));
                               });
}

}  // namespace

OSStatus TXNDrawCFStringTextBox(CFStringRef text, Rect* box, const TXNTextBoxOptionsData* options)
{
    const TXNTextBoxOptions tags = options ? options->optionTags : 0;
    const bool intoContext = tags & kTXNUseCGContextRefMask;
    GrafPtr port = currentPort();
    if (!text || !box || (intoContext && !options->context) || (!intoContext && !port))
        return paramErr;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *box = {box->top, box->left, box->top, box->left};
        return noErr;
    }
    const Laid laid = layOut(platform::toQString(text), platform::qd::portFont(port), box->right - box->left,
                             !(tags & kTXNDontWrapTextMask));
    const QPointF topLeft(box->left, box->top);
    box->right = static_cast<SInt16>(box->left + std::ceil(laid.width));
    box->bottom = static_cast<SInt16>(box->top + std::ceil(laid.height));
    if (tags & kTXNDontDrawTextMask || laid.layout->lineCount() == 0)
        return noErr;
    const TXNTextBoxOptionsData how = options ? *options : TXNTextBoxOptionsData{};
    const QColor colour = platform::qd::toQColor(port ? port->foreColor : RGBColor{0, 0, 0});
    if (intoContext) {
        drawInto(options->context, laid, topLeft, how, colour);
        return noErr;
    }
    CGContextRef portContext = nullptr;
    if (QDBeginCGContext(port, &portContext) != noErr)
        return paramErr;
    Rect bounds{};
    GetPortBounds(port, &bounds);
    RgnHandle clip = NewRgn();
    GetClip(clip);
    std::ignore = ClipCGContextToRegion(portContext, &bounds, clip);
    DisposeRgn(clip);
    drawInto(portContext, laid, topLeft - QPointF(bounds.left, bounds.top), how, colour);
    std::ignore = QDEndCGContext(port, &portContext);
    return noErr;
}
