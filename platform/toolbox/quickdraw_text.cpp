// Text in QuickDraw ports: fonts by number, byte texts in Mac Roman drawn at the pen.
#include "platform/cf/encoding.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr SInt16 kStandardTextSize = 12;

bool g_antiAliasedText = true;
SInt16 g_antiAliasedTextMinimum = 0;

bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

GrafPtr currentPort()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
}

bool knownFont(SInt16 font)
{
    switch (font) {
    case kFontIDSystem:
    case kFontIDApplication:
    case kFontIDGeneva:
    case kFontIDMonaco:
    case kFontIDTimes:
    case kFontIDHelvetica:
    case kFontIDCourier:
        return true;
    default:
        return false;
    }
}

QFont familyOf(SInt16 font)
{
    switch (font) {
    case kFontIDMonaco:
    case kFontIDCourier:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case kFontIDTimes: {
        QFont serif(QStringLiteral("Serif"));
        serif.setStyleHint(QFont::Serif);
        return serif;
    }
    case kFontIDGeneva:
    case kFontIDHelvetica: {
        QFont sans(QStringLiteral("Sans Serif"));
        sans.setStyleHint(QFont::SansSerif);
        return sans;
    }
    default:
        return QGuiApplication::font();
    }
}

QString decoded(const void* text, SInt16 first, SInt16 count)
{
    if (!text || count <= 0 || first < 0)
        return {};
    const std::string_view bytes(static_cast<const char*>(text) + first, static_cast<std::size_t>(count));
    const std::optional<std::u16string> characters = platform::text::decode(bytes, kCFStringEncodingMacRoman);
    return characters ? QString::fromStdU16String(*characters) : QString();
}

SInt16 wholePixels(qreal value)
{
    return static_cast<SInt16>(std::lround(value));
}

}  // namespace

namespace platform::qd {

QFont portFont(GrafPtr port)
{
    QFont font = familyOf(port ? port->textFont : kFontIDSystem);
    const SInt16 size = port && port->textSize > 0 ? port->textSize : kStandardTextSize;
    font.setPixelSize(size);
    const Style face = port ? port->textFace : kStyleNormal;
    font.setBold(face & kStyleBold);
    font.setItalic(face & kStyleItalic);
    font.setUnderline(face & kStyleUnderline);
    if (!g_antiAliasedText || size < g_antiAliasedTextMinimum)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace platform::qd

OSStatus SetAntiAliasedTextEnabled(Boolean enable, SInt16 minFontSize)
{
    g_antiAliasedText = enable;
    g_antiAliasedTextMinimum = minFontSize;
    return noErr;
}

void TextFont(SInt16 font)
{
    if (GrafPtr port = currentPort())
        port->textFont = font;
}

void TextSize(SInt16 size)
{
    if (GrafPtr port = currentPort())
        port->textSize = size;
}

void TextFace(Style face)
{
    if (GrafPtr port = currentPort())
        port->textFace = face;
}

SInt16 GetPortTextFont(CGrafPtr port)
{
    return port ? port->textFont : kFontIDSystem;
}

SInt16 GetPortTextSize(CGrafPtr port)
{
    return port ? port->textSize : 0;
}

Style GetPortTextFace(CGrafPtr port)
{
    return port ? port->textFace : kStyleNormal;
}

void GetFontInfo(FontInfo* info)
{
    if (!info)
        return;
    *info = {0, 0, 0, 0};
    GrafPtr port = currentPort();
    if (!port || !hasGuiApplication())
        return;
    const QFontMetricsF metrics(platform::qd::portFont(port));
    *info = {wholePixels(metrics.ascent()), wholePixels(metrics.descent()), wholePixels(metrics.maxWidth()),
             wholePixels(metrics.leading())};
}

SInt16 TextWidth(const void* text, SInt16 first, SInt16 count)
{
    GrafPtr port = currentPort();
    if (!port || !hasGuiApplication())
        return 0;
    return wholePixels(QFontMetricsF(platform::qd::portFont(port)).horizontalAdvance(decoded(text, first, count)));
}

SInt16 StringWidth(ConstStr255Param text)
{
    return text ? TextWidth(text, 1, text[0]) : 0;
}

void DrawText(const void* text, SInt16 first, SInt16 count)
{
    GrafPtr port = currentPort();
    if (!port || !hasGuiApplication())
        return;
    const QString shown = decoded(text, first, count);
    if (shown.isEmpty())
        return;
    const QFont font = platform::qd::portFont(port);
    const QFontMetricsF metrics(font);
    const SInt16 width = wholePixels(metrics.horizontalAdvance(shown));
    const QPoint pen(port->pen.h, port->pen.v);
    const int ascent = static_cast<int>(std::ceil(metrics.ascent()));
    const int descent = static_cast<int>(std::ceil(metrics.descent()));
    const QRect bounds(pen.x() - 1, pen.y() - ascent, width + 2, ascent + descent + 1);
    const QColor colour = platform::qd::toQColor(port->foreColor);
    platform::qd::paintInPort(port, bounds, [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(pen, shown);
    });
    Move(width, 0);
}

void DrawString(ConstStr255Param text)
{
    if (text)
        DrawText(text, 1, text[0]);
}

void DrawChar(char character)
{
    DrawText(&character, 0, 1);
}

Boolean RealFont(SInt16 font, SInt16 size)
{
    return knownFont(font) && size > 0;
}

void GetFontName(SInt16 font, Str255 name)
{
    name[0] = 0;
    if (!knownFont(font) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QString family = QFontInfo(familyOf(font)).family();
    const std::optional<std::string> bytes = platform::text::encode(family.toStdU16String(), kCFStringEncodingMacRoman, '?');
    if (!bytes)
        return;
    name[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes->size(), 255));
    std::copy_n(bytes->begin(), name[0], name + 1);
}
