#include "platform/toolbox/styled_text.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <memory>

class OpaqueTXNObject {
public:
    explicit OpaqueTXNObject(TXNFrameOptions options) : options(options) {}

    // The laid-out document at the width, made or updated only when asked for.
    QTextDocument& document(double width)
    {
        if (!doc_) {
            doc_ = std::make_unique<QTextDocument>();
            doc_->setDocumentMargin(0);
            QTextOption option = doc_->defaultTextOption();
            option.setWrapMode((options & kTXNSingleLineOnlyMask) ? QTextOption::NoWrap
                                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
            doc_->setDefaultTextOption(option);
            docSerial_ = serial_ + 1;
        }
        if (docSerial_ != serial_) {
            QFont font = doc_->defaultFont();
            font.setPointSizeF(fontSize);
            font.setBold(bold);
            doc_->setDefaultFont(font);
            doc_->setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
            docSerial_ = serial_;
            docWidth_ = -1;
        }
        if (docWidth_ != width) {
            doc_->setTextWidth((options & kTXNSingleLineOnlyMask) ? -1 : width);
            docWidth_ = width;
        }
        return *doc_;
    }
    void touched() { ++serial_; }

    TXNFrameOptions options;
    std::u16string text;
    RGBColor colour{0, 0, 0};
    RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
    double fontSize = 12;
    bool bold = false;
    bool readOnly = false;
    bool focused = false;
    long changes = 0;
    Rect view{0, 0, 0, 0};

private:
    std::unique_ptr<QTextDocument> doc_;
    unsigned long serial_ = 0;
    unsigned long docSerial_ = 0;
    double docWidth_ = -1;
};

namespace {

long liveObjects = 0;
const std::u16string kNoText;
constexpr std::string_view kDocumentHeader = "Quillmatch styled text 1\n";

bool canLayOut()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

OSStatus TXNCreateObject_(TXNFrameOptions options, TXNObject* object)
{
    if (!object)
        return paramErr;
    *object = nullptr;
    if (liveObjects >= kTXNMaximumLiveObjects)
        return memFullErr;
    *object = new OpaqueTXNObject(options);
    ++liveObjects;
    return noErr;
}

void TXNDeleteObject_(TXNObject object)
{
    if (!object)
        return;
    delete object;
    --liveObjects;
}

long TXNLiveObjectCount()
{
    return liveObjects;
}

void TXNSetTextUTF16(TXNObject object, std::u16string text)
{
    if (!object || object->text == text)
        return;
    object->text = std::move(text);
    ++object->changes;
    object->touched();
}

void TXNSetText(TXNObject object, CFStringRef text)
{
    TXNSetTextUTF16(object, text ? text->characters() : std::u16string());
}

const std::u16string& TXNText(TXNObject object)
{
    return object ? object->text : kNoText;
}

CFStringRef TXNCopyText(TXNObject object)
{
    const std::u16string& text = TXNText(object);
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                        static_cast<CFIndex>(text.size()));
}

void TXNAppendText(TXNObject object, std::u16string_view text)
{
    if (!object || text.empty())
        return;
    object->text.append(text);
    ++object->changes;
    object->touched();
}

long TXNDataSize(TXNObject object)
{
    return object ? static_cast<long>(object->text.size() * 2) : 0;
}

bool TXNIsEmpty(TXNObject object)
{
    return !object || object->text.empty();
}

long TXNGetChangeCount(TXNObject object)
{
    return object ? object->changes : 0;
}

void TXNClearChangeCount(TXNObject object)
{
    if (object)
        object->changes = 0;
}

void TXNSetTextColor(TXNObject object, const RGBColor& colour)
{
    if (object)
        object->colour = colour;
}

RGBColor TXNGetTextColor(TXNObject object)
{
    return object ? object->colour : RGBColor{0, 0, 0};
}

void TXNSetBackground(TXNObject object, const RGBColor& colour)
{
    if (object)
        object->background = colour;
}

RGBColor TXNGetBackground(TXNObject object)
{
    return object ? object->background : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void TXNSetFontSize(TXNObject object, double points)
{
    if (object && points > 0 && object->fontSize != points) {
        object->fontSize = points;
        object->touched();
    }
}

void TXNSetBold(TXNObject object, bool bold)
{
    if (object && object->bold != bold) {
        object->bold = bold;
        object->touched();
    }
}

void TXNSetReadOnly(TXNObject object, bool readOnly)
{
    if (object)
        object->readOnly = readOnly;
}

bool TXNIsReadOnly(TXNObject object)
{
    return object && object->readOnly;
}

void TXNSetFocus(TXNObject object, bool focused)
{
    if (object)
        object->focused = focused;
}

bool TXNHasFocus(TXNObject object)
{
    return object && object->focused;
}

void TXNSetViewRect(TXNObject object, const Rect& view)
{
    if (object)
        object->view = view;
}

Rect TXNGetViewRect(TXNObject object)
{
    return object ? object->view : Rect{0, 0, 0, 0};
}

double TXNLaidOutHeight(TXNObject object, double width)
{
    if (!object || !canLayOut())
        return 0;
    if (object->text.empty())
        return QFontMetricsF(object->document(width).defaultFont()).height();
    return object->document(width).size().height();
}

void TXNDrawObject(TXNObject object, CGContextRef context, CGRect box)
{
    if (!object || !context || !canLayOut())
        return;
    platform::drawInTargetRect(context, box, [object](QPainter& painter, const QRectF& target) {
        painter.fillRect(target, platform::qd::toQColor(object->background));
        if (object->text.empty())
            return;
        QTextDocument& doc = object->document(target.width());
        painter.setClipRect(target, Qt::IntersectClip);
        painter.translate(target.topLeft());
        QAbstractTextDocumentLayout::PaintContext paint;
        paint.palette.setColor(QPalette::Text, platform::qd::toQColor(object->colour));
        paint.clip = QRectF(0, 0, target.width(), target.height());
        doc.documentLayout()->draw(&painter, paint);
    });
}

std::string TXNDocumentFromText(std::u16string_view text)
{
    std::string document(kDocumentHeader);
    document += QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
    return document;
}

bool TXNDocumentText(std::string_view document, std::u16string& text)
{
    if (document.substr(0, kDocumentHeader.size()) != kDocumentHeader)
        return false;
    document.remove_prefix(kDocumentHeader.size());
    const QString decoded = QString::fromUtf8(document.data(), static_cast<qsizetype>(document.size()));
    text.assign(reinterpret_cast<const char16_t*>(decoded.utf16()), static_cast<std::size_t>(decoded.size()));
    return true;
}

std::string TXNWriteDocument(TXNObject object)
{
    return TXNDocumentFromText(TXNText(object));
}

OSStatus TXNReadDocument(TXNObject object, std::string_view document)
{
    std::u16string text;
    if (!object || !TXNDocumentText(document, text))
        return -1;
    TXNSetTextUTF16(object, std::move(text));
    return noErr;
}
