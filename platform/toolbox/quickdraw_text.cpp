// Text in QuickDraw ports: fonts by number, byte texts in Mac Roman drawn at the pen.
#include "platform/cf/encoding.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/fonts.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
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

SInt16 g_systemFontFamily = 0;

constexpr SInt16 kFirstInstalledFamily = 1025;
constexpr SInt16 kLastInstalledFamily = 16383;

bool classicFont(SInt16 font)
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

// The number of each installed family, made once: a hash of the folded name in the range of
// installed families, the next free number when taken, families in alphabetical order.
const std::map<SInt16, QString>& installedFamilies()
{
    static std::map<SInt16, QString> families;
    static bool made = false;
    if (made || !hasGuiApplication())
        return families;
    made = true;
    constexpr int span = kLastInstalledFamily - kFirstInstalledFamily + 1;
    for (const QString& family : QFontDatabase::families()) {
        std::uint32_t hash = 2166136261u;
        for (const QChar c : family.toCaseFolded())
            hash = (hash ^ c.unicode()) * 16777619u;
        int slot = static_cast<int>(hash % span);
        while (families.count(static_cast<SInt16>(kFirstInstalledFamily + slot)))
            slot = (slot + 1) % span;
        families.emplace(static_cast<SInt16>(kFirstInstalledFamily + slot), family);
    }
    return families;
}

const QString* installedFamily(SInt16 font)
{
    const auto& families = installedFamilies();
    const auto found = families.find(font);
    return found == families.end() ? nullptr : &found->second;
}

bool knownFont(SInt16 font)
{
    return classicFont(font) || installedFamily(font);
}

QFont familyOf(SInt16 font)
{
    if (font == kFontIDSystem && g_systemFontFamily != kFontIDSystem)
        return familyOf(g_systemFontFamily);
    if (const QString* family = installedFamily(font))
        return QFont(*family);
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

SInt16 FMGetFontFamilyFromName(CFStringRef name)
{
    const QString wanted = platform::toQString(name);
    if (wanted.isEmpty() || !hasGuiApplication())
        return 0;
    static const std::pair<const char*, SInt16> classic[] = {{"Geneva", kFontIDGeneva},       {"Monaco", kFontIDMonaco},
                                                              {"Times", kFontIDTimes},         {"Helvetica", kFontIDHelvetica},
                                                              {"Courier", kFontIDCourier}};
    for (const auto& [family, number] : classic)
        if (wanted.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
            return number;
    for (const auto& [number, family] : installedFamilies())
        if (wanted.compare(family, Qt::CaseInsensitive) == 0)
            return number;
    return 0;
}

void GetFNum(ConstStr255Param name, SInt16* familyID)
{
    if (!familyID)
        return;
    *familyID = 0;
    if (!name)
        return;
    const std::optional<std::u16string> characters =
        platform::text::decode(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]), kCFStringEncodingMacRoman);
    if (!characters)
        return;
    const QString text = QString::fromStdU16String(*characters);
    const CFStringRef cf = platform::newCFString(text);
    *familyID = FMGetFontFamilyFromName(cf);
    CFRelease(cf);
}

CFArrayRef CopyAvailableFontFamilyNames()
{
    QStringList names;
    for (const auto& entry : installedFamilies())
        names.append(entry.second);
    names.sort(Qt::CaseInsensitive);
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, names.size(), &kCFTypeArrayCallBacks);
    for (const QString& name : names) {
        const CFStringRef cf = platform::newCFString(name);
        CFArrayAppendValue(array, cf);
        CFRelease(cf);
    }
    return array;
}

SInt16 LMGetSysFontFam()
{
    return g_systemFontFamily;
}

void LMSetSysFontFam(SInt16 font)
{
    g_systemFontFamily = font != kFontIDSystem && knownFont(font) ? font : kFontIDSystem;
}

CFStringRef CopyFontFamilyDisplayName(SInt16 font)
{
    if (!knownFont(font) || !hasGuiApplication())
        return nullptr;
    return platform::newCFString(QFontInfo(familyOf(font)).family());
}
