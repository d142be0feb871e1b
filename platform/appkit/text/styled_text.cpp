#include "platform/appkit/text/styled_text.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/image_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/block_pool.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextImageFormat>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The installed family of the older drawing code's font number; empty when it has none.
QString fontFamilyName(SInt16 fontFamily)
{
    Str255 name{};
    GetFontName(fontFamily, name);
    return QString::fromLatin1(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

class OpaqueTXNObject {
public:
    explicit OpaqueTXNObject(TXNFrameOptions options) : options(options), id_(++lastId_) {}

    // Every sheet cell has one: they come from a pool, side by side in the order they were made.
    static void* operator new(std::size_t size) { return pool().allocateObject(size); }
    static void operator delete(void* object, std::size_t size) { pool().releaseObject(object, size); }

    // The object's own laid-out document at the width, made on first drawing.
    QTextDocument& document(double width)
    {
        if (!doc_)
            doc_ = makeDocument();
        return prepare(*doc_, docSerial_, docWidth_, width);
    }
    // The height of the text at the width: measured once per text, font and width, in the object's
    // document when it has one, else in one scratch document shared by all objects; plain texts
    // already measured by another object take that object's measure, and plain one-line texts
    // of printable ASCII that fit the width take the one measure of their font, size and width.
    double height(double width)
    {
        if (heightSerial_ != serial_ || heightWidth_ != width) {
            heightValue_ = (doc_ || !ranges.empty() || !pictures.empty()) ? laidOutHeight(width) : plainHeight(width);
            heightSerial_ = serial_;
            heightWidth_ = width;
        }
        return heightValue_;
    }
    static void shareOneLineHeights(bool shared) { oneLineShared() = shared; }
    void touched() { ++serial_; }
    std::size_t pictureCharacters() const
    {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), kTXNPictureCharacter));
    }
    // Drops the pictures past the text's picture characters.
    void cutPictures()
    {
        if (pictures.size() > pictureCharacters())
            pictures.resize(pictureCharacters());
    }

    TXNFrameOptions options;
    std::u16string text;
    RGBColor colour{0, 0, 0};
    RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
    double fontSize = 12;
    TXNFace face = 0;
    SInt16 fontFamily = 0;   // the font of the whole text; 0: the default font
    bool readOnly = false;
    bool focused = false;
    TXNCommandEventSupportOptions commands = kTXNSupportEditCommandProcessing | kTXNSupportEditCommandUpdating;
    long changes = 0;
    Rect view{0, 0, 0, 0};
    long selectionStart = 0;
    long selectionEnd = 0;
    std::optional<TXNRangeStyle> typing;   // the style of text appended from now on
    std::vector<TXNRangeStyle> ranges;
    std::vector<CFRef<CGImageRef>> pictures;

private:
    // Outlives every object, also those freed at exit.
    static Block_Pool& pool()
    {
        static Block_Pool& objects = *new Block_Pool(sizeof(OpaqueTXNObject));
        return objects;
    }

    // What a plain text's laid-out height depends on.
    struct Measure {
        std::u16string text;
        double fontSize;
        TXNFace face;
        SInt16 fontFamily;
        double width;
        bool singleLine;
        bool operator==(const Measure&) const = default;
    };
    struct MeasureHash {
        std::size_t operator()(const Measure& m) const
        {
            std::size_t h = std::hash<std::u16string>{}(m.text);
            for (std::size_t part : {std::hash<double>{}(m.fontSize), std::hash<TXNFace>{}(m.face),
                                     std::hash<SInt16>{}(m.fontFamily), std::hash<double>{}(m.width),
                                     std::size_t{m.singleLine}})
                h = h * 1000003 ^ part;
            return h;
        }
    };
    // A text's height, and whether it was its font's shared one-line height rather than its own
    // layout's.
    struct Measured {
        double height;
        bool shared;
    };
    static constexpr std::size_t kMeasuresKept = 200000;
    static std::unordered_map<Measure, Measured, MeasureHash>& measured()
    {
        static std::unordered_map<Measure, Measured, MeasureHash> heights;
        return heights;
    }

    // Heights of the one-line texts of one font and size, by width; the metrics tell whether a
    // text fits.
    struct OneLineFont {
        double fontSize;
        TXNFace face;
        SInt16 fontFamily;
        bool singleLine;
        QFontMetricsF metrics;
        std::unordered_map<double, double> heights;
    };
    static bool& oneLineShared()
    {
        static bool shared = true;
        return shared;
    }
    static std::vector<OneLineFont>& oneLineFonts()
    {
        static std::vector<OneLineFont> fonts;
        return fonts;
    }

    bool singleLine() const { return (options & kTXNSingleLineOnlyMask) != 0; }

    // The entry of this object's font when its text is one line of printable ASCII narrower than
    // the width (the layout breaks no line of it), else null.
    OneLineFont* oneLineFont(double width)
    {
        if (!oneLineShared() || text.empty() ||
            !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u' ' && c <= u'~'; }))
            return nullptr;
        auto& fonts = oneLineFonts();
        auto font = std::find_if(fonts.begin(), fonts.end(), [this](const OneLineFont& f) {
            return f.fontSize == fontSize && f.face == face && f.fontFamily == fontFamily && f.singleLine == singleLine();
        });
        if (font == fonts.end()) {
            const QFontMetricsF metrics(styled(scratch().doc->defaultFont()));
            font = fonts.insert(fonts.end(), OneLineFont{fontSize, face, fontFamily, singleLine(), metrics, {}});
        }
        const QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        if (!singleLine() && font->metrics.horizontalAdvance(line) + 1 >= width)
            return nullptr;
        return &*font;
    }

    double plainHeight(double width)
    {
        const Measure measure{text, fontSize, face, fontFamily, width, singleLine()};
        const auto known = measured().find(measure);
        if (known != measured().end() && (oneLineShared() || !known->second.shared))
            return known->second.height;
        if (measured().size() >= kMeasuresKept)
            measured().clear();
        OneLineFont* line = oneLineFont(width);
        if (line)
            if (const auto one = line->heights.find(width); one != line->heights.end()) {
                measured().insert_or_assign(measure, Measured{one->second, true});
                return one->second;
            }
        const double height = laidOutHeight(width);
        measured().insert_or_assign(measure, Measured{height, false});
        if (line)
            line->heights.emplace(width, height);
        return height;
    }

    // One document shared by the objects without their own; owner and serial record whose text
    // it holds.
    struct Scratch {
        std::unique_ptr<QTextDocument> doc;
        unsigned long long owner = 0;
        unsigned long serial = 0;
        double width = -1;
    };
    Scratch& scratch() const
    {
        static Scratch shared;
        if (!shared.doc)
            shared.doc = makeDocument();
        return shared;
    }

    double laidOutHeight(double width)
    {
        QTextDocument* laid = nullptr;
        if (doc_) {
            laid = &document(width);
        } else {
            Scratch& shared = scratch();
            if (shared.owner != id_)
                shared.serial = serial_ + 1;
            shared.owner = id_;
            wrapAsThisObject(*shared.doc);
            laid = &prepare(*shared.doc, shared.serial, shared.width, width);
        }
        return text.empty() ? QFontMetricsF(laid->defaultFont()).height() : laid->size().height();
    }

    // The document's font in this object's family, size and face (the application's family when
    // the object's has no installed font).
    QFont styled(QFont font) const
    {
        const QString family = fontFamily ? fontFamilyName(fontFamily) : QString();
        font.setFamily(family.isEmpty() ? QFont().family() : family);
        font.setPointSizeF(fontSize);
        font.setBold(face & kTXNFaceBold);
        font.setItalic(face & kTXNFaceItalic);
        return font;
    }

    std::unique_ptr<QTextDocument> makeDocument() const
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->setDocumentMargin(0);
        wrapAsThisObject(*doc);
        return doc;
    }
    // Lines wrap at the width unless the object is one line only; the scratch document, shared by
    // objects of both kinds, is set for each object it lays out.
    void wrapAsThisObject(QTextDocument& doc) const
    {
        const auto mode = singleLine() ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (doc.defaultTextOption().wrapMode() == mode)
            return;
        QTextOption option = doc.defaultTextOption();
        option.setWrapMode(mode);
        doc.setDefaultTextOption(option);
    }
    // Brings the document to this object's text, font and width; serial and width record what the
    // document holds.
    QTextDocument& prepare(QTextDocument& doc, unsigned long& serial, double& laidWidth, double width)
    {
        if (serial != serial_ || (!pictures.empty() && laidWidth != width)) {
            doc.setDefaultFont(styled(doc.defaultFont()));
            doc.setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
            for (const TXNRangeStyle& range : ranges) {
                QTextCursor cursor(&doc);
                cursor.setPosition(static_cast<int>(range.start));
                cursor.setPosition(static_cast<int>(range.end), QTextCursor::KeepAnchor);
                QTextCharFormat format;
                if (range.coloured)
                    format.setForeground(platform::qd::toQColor(range.colour));
                if (range.underline)
                    format.setFontUnderline(true);
                if (range.bold)
                    format.setFontWeight(QFont::Bold);
                if (range.italic)
                    format.setFontItalic(true);
                if (range.fontFamily != 0)
                    if (const QString family = fontFamilyName(range.fontFamily); !family.isEmpty())
                        format.setFontFamilies({family});
                cursor.mergeCharFormat(format);
            }
            placePictures(doc, width);
            serial = serial_;
            laidWidth = -1;
        }
        if (laidWidth != width) {
            doc.setTextWidth((options & kTXNSingleLineOnlyMask) ? -1 : width);
            laidWidth = width;
        }
        return doc;
    }

    // Each picture character with a picture becomes that image, scaled down to the width.
    void placePictures(QTextDocument& doc, double width) const
    {
        const bool fits = width > 0 && !(options & kTXNSingleLineOnlyMask);
        std::size_t next = 0;
        for (std::size_t at = 0; at < text.size() && next < pictures.size(); ++at) {
            if (text[at] != kTXNPictureCharacter)
                continue;
            const CFRef<CGImageRef>& picture = pictures[next];
            const QString name = QStringLiteral("txn-picture-%1").arg(next++);
            if (!picture)
                continue;
            const QImage& image = picture->image;
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            const double scale = fits && image.width() > width ? width / image.width() : 1;
            QTextImageFormat format;
            format.setName(name);
            format.setWidth(image.width() * scale);
            format.setHeight(image.height() * scale);
            QTextCursor cursor(&doc);
            cursor.setPosition(static_cast<int>(at));
            cursor.setPosition(static_cast<int>(at + 1), QTextCursor::KeepAnchor);
            cursor.insertImage(format);
        }
    }

    static inline unsigned long long lastId_ = 0;
    const unsigned long long id_;   // never reused, unlike an address
    std::unique_ptr<QTextDocument> doc_;
    unsigned long serial_ = 0;
    unsigned long docSerial_ = ~0UL;   // no text yet
    double docWidth_ = -1;
    unsigned long heightSerial_ = ~0UL;
    double heightWidth_ = -1;
    double heightValue_ = 0;
};

namespace {

long liveObjects = 0;
long liveObjectLimit = 0;
const std::u16string kNoText;
const std::vector<TXNRangeStyle> kNoRanges;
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
    if (liveObjectLimit > 0 && liveObjects >= liveObjectLimit)
        return memFullErr;
    try {
        *object = new OpaqueTXNObject(options);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    ++liveObjects;
    return noErr;
}

void TXNSetLiveObjectLimit(long limit)
{
    liveObjectLimit = limit;
}

namespace {

// Attached contexts are few (a page being printed), so they are kept beside the objects.
std::unordered_map<TXNObject, CGContextRef>& attachedContexts()
{
    static std::unordered_map<TXNObject, CGContextRef> contexts;
    return contexts;
}

// So are attached windows: most objects (cells) draw into their sheet's context.
std::unordered_map<TXNObject, WindowRef>& attachedWindows()
{
    static std::unordered_map<TXNObject, WindowRef> windows;
    return windows;
}

}  // namespace

void TXNDeleteObject_(TXNObject object)
{
    if (!object)
        return;
    attachedContexts().erase(object);
    attachedWindows().erase(object);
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
    object->ranges.clear();
    object->cutPictures();
    object->selectionStart = object->selectionEnd = static_cast<long>(object->text.size());
    ++object->changes;
    object->touched();
}

void TXNAddRangeStyle(TXNObject object, const TXNRangeStyle& style)
{
    if (!object)
        return;
    TXNRangeStyle range = style;
    const long length = static_cast<long>(object->text.size());
    range.start = std::clamp(range.start, 0L, length);
    range.end = std::clamp(range.end, range.start, length);
    if (range.start == range.end || (!range.coloured && !range.underline && !range.bold && !range.italic && range.fontFamily == 0))
        return;
    object->ranges.push_back(range);
    object->touched();
}

void TXNAppendPicture(TXNObject object, CGImageRef picture)
{
    if (!object || !picture)
        return;
    object->pictures.resize(object->pictureCharacters());
    object->text.push_back(kTXNPictureCharacter);
    object->pictures.push_back(CFRef<CGImageRef>::retain(picture));
    ++object->changes;
    object->touched();
}

void TXNSetPictures(TXNObject object, const std::vector<CGImageRef>& pictures)
{
    if (!object)
        return;
    object->pictures.clear();
    for (CGImageRef picture : pictures)
        object->pictures.push_back(CFRef<CGImageRef>::retain(picture));
    object->cutPictures();
    object->touched();
}

std::vector<CGImageRef> TXNPictures(TXNObject object)
{
    std::vector<CGImageRef> pictures;
    if (object)
        for (const CFRef<CGImageRef>& picture : object->pictures)
            pictures.push_back(picture.get());
    return pictures;
}

void TXNAppendTextAndPictures(TXNObject target, TXNObject source)
{
    if (!target || !source || target == source || source->text.empty())
        return;
    target->pictures.resize(target->pictureCharacters());
    target->pictures.insert(target->pictures.end(), source->pictures.begin(), source->pictures.end());
    target->pictures.resize(target->pictures.size() + source->pictureCharacters() - source->pictures.size());
    TXNAppendText(target, source->text);
}

void TXNAppendStyledRange(TXNObject target, TXNObject source, long start, long end)
{
    if (!target || !source)
        return;
    const long length = static_cast<long>(source->text.size());
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    if (start == end)
        return;
    const std::u16string text = source->text.substr(start, end - start);
    const auto firstPicture = static_cast<std::size_t>(
        std::count(source->text.begin(), source->text.begin() + start, kTXNPictureCharacter));
    const auto pictureCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), kTXNPictureCharacter));
    std::vector<CFRef<CGImageRef>> pictures;
    for (std::size_t i = firstPicture; i < firstPicture + pictureCount; ++i)
        pictures.push_back(i < source->pictures.size() ? source->pictures[i] : CFRef<CGImageRef>());
    std::vector<TXNRangeStyle> styles = source->ranges;
    const bool bold = (source->face & kTXNFaceBold) != 0;
    const RGBColor& a = source->colour;
    const RGBColor& b = target->colour;
    const bool coloured = a.red != b.red || a.green != b.green || a.blue != b.blue;
    const SInt16 font = source->fontFamily != target->fontFamily ? source->fontFamily : SInt16(0);
    if (bold || coloured || font)
        styles.insert(styles.begin(), TXNRangeStyle{start, end, coloured, source->colour, false, bold, false, font});

    const long offset = static_cast<long>(target->text.size());
    target->pictures.resize(target->pictureCharacters());
    target->pictures.insert(target->pictures.end(), pictures.begin(), pictures.end());
    TXNAppendText(target, text);
    for (TXNRangeStyle style : styles) {
        style.start = std::max(style.start, start) - start + offset;
        style.end = std::min(style.end, end) - start + offset;
        if (style.fontFamily == target->fontFamily)
            style.fontFamily = 0;
        TXNAddRangeStyle(target, style);
    }
}

const std::vector<TXNRangeStyle>& TXNRangeStyles(TXNObject object)
{
    return object ? object->ranges : kNoRanges;
}

void TXNRemoveRangeStyles(TXNObject object, bool colour, bool underline, bool bold)
{
    if (!object || object->ranges.empty())
        return;
    for (TXNRangeStyle& range : object->ranges) {
        range.coloured = range.coloured && !colour;
        range.underline = range.underline && !underline;
        range.bold = range.bold && !bold;
    }
    std::erase_if(object->ranges,
                  [](const TXNRangeStyle& r) { return !r.coloured && !r.underline && !r.bold && !r.italic && r.fontFamily == 0; });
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
    const long start = static_cast<long>(object->text.size());
    object->text.append(text);
    if (object->typing) {
        TXNRangeStyle style = *object->typing;
        style.start = start;
        style.end = static_cast<long>(object->text.size());
        object->ranges.push_back(style);
    }
    ++object->changes;
    object->touched();
}

void TXNSetTypingColour(TXNObject object, const RGBColor& colour)
{
    if (!object)
        return;
    TXNRangeStyle style = object->typing.value_or(TXNRangeStyle{});
    style.coloured = true;
    style.colour = colour;
    object->typing = style;
}

void TXNSetTypingFace(TXNObject object, bool bold, bool italic, bool underline)
{
    if (!object)
        return;
    TXNRangeStyle style = object->typing.value_or(TXNRangeStyle{});
    style.bold = bold;
    style.italic = italic;
    style.underline = underline;
    object->typing = style;
}

void TXNSetTypingFontFamily(TXNObject object, SInt16 fontFamily)
{
    if (!object)
        return;
    TXNRangeStyle style = object->typing.value_or(TXNRangeStyle{});
    style.fontFamily = fontFamily;
    object->typing = style;
}

void TXNSetWindow(TXNObject object, WindowRef window)
{
    if (!object)
        return;
    if (window)
        attachedWindows()[object] = window;
    else
        attachedWindows().erase(object);
}

WindowRef TXNGetWindow(TXNObject object)
{
    const auto found = attachedWindows().find(object);
    return found == attachedWindows().end() ? nullptr : found->second;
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

double TXNGetFontSize(TXNObject object)
{
    return object ? object->fontSize : 12;
}

void TXNSetFontFamily(TXNObject object, SInt16 fontFamily)
{
    const auto hasFont = [](const TXNRangeStyle& r) { return r.fontFamily != 0; };
    if (!object || (object->fontFamily == fontFamily && !(object->typing && hasFont(*object->typing)) &&
                    std::none_of(object->ranges.begin(), object->ranges.end(), hasFont)))
        return;
    object->fontFamily = fontFamily;
    if (object->typing)
        object->typing->fontFamily = 0;
    for (TXNRangeStyle& range : object->ranges)
        range.fontFamily = 0;
    std::erase_if(object->ranges,
                  [](const TXNRangeStyle& r) { return !r.coloured && !r.underline && !r.bold && !r.italic; });
    object->touched();
}

SInt16 TXNGetFontFamily(TXNObject object)
{
    return object ? object->fontFamily : 0;
}

void TXNSetFace(TXNObject object, TXNFace face)
{
    if (object && object->face != face) {
        object->face = face;
        object->touched();
    }
}

TXNFace TXNGetFace(TXNObject object)
{
    return object ? object->face : 0;
}

void TXNSetBold(TXNObject object, bool bold)
{
    if (object)
        TXNSetFace(object, bold ? object->face | kTXNFaceBold : object->face & ~kTXNFaceBold);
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

OSStatus TXNGetCommandEventSupport(TXNObject object, TXNCommandEventSupportOptions* options)
{
    if (!object || !options)
        return paramErr;
    *options = object->commands;
    return noErr;
}

OSStatus TXNSetCommandEventSupport(TXNObject object, TXNCommandEventSupportOptions options)
{
    if (!object)
        return paramErr;
    object->commands = options;
    return noErr;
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

void TXNSetSelection(TXNObject object, long start, long end)
{
    if (!object)
        return;
    const long length = static_cast<long>(object->text.size());
    object->selectionStart = std::clamp(start, 0L, length);
    object->selectionEnd = std::clamp(end, object->selectionStart, length);
}

void TXNGetSelection(TXNObject object, long* start, long* end)
{
    const long length = object ? static_cast<long>(object->text.size()) : 0;
    *start = object ? std::clamp(object->selectionStart, 0L, length) : 0;
    *end = object ? std::clamp(object->selectionEnd, *start, length) : 0;
}

namespace {

// The offset of the character boundary nearest the point (window coordinates) in the object's
// layout at its view's width; the end of the text past its last line.
long offsetAt(TXNObject object, Point where)
{
    const Rect& view = object->view;
    QTextDocument& doc = object->document(view.right - view.left);
    const int hit = doc.documentLayout()->hitTest(QPointF(where.h - view.left, where.v - view.top), Qt::FuzzyHit);
    const long length = static_cast<long>(object->text.size());
    return hit < 0 ? length : std::clamp(static_cast<long>(hit), 0L, length);
}

// The word around the offset, as the layout breaks words; the empty range at it between words.
std::pair<long, long> wordAt(TXNObject object, long at)
{
    QTextCursor cursor(&object->document(object->view.right - object->view.left));
    cursor.setPosition(static_cast<int>(at));
    cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return {at, at};
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

}  // namespace

void TXNClick(TXNObject object, Point where, bool extend, UInt32 clickCount, const TXNTrackMouse& track)
{
    if (!object)
        return;
    const long length = static_cast<long>(object->text.size());
    if (!canLayOut()) {
        TXNSetSelection(object, length, length);
        return;
    }
    long at = offsetAt(object, where);
    // The range that stays selected whichever way the mouse goes from here.
    std::pair<long, long> anchor{at, at};
    if (extend) {
        long start = 0, end = 0;
        TXNGetSelection(object, &start, &end);
        const long kept = at <= start ? end : start;
        anchor = {kept, kept};
    } else if (clickCount >= 2) {
        anchor = wordAt(object, at);
    }
    for (;;) {
        TXNSetSelection(object, std::min(anchor.first, at), std::max(anchor.second, at));
        if (!track || !track(where))
            return;
        at = offsetAt(object, where);
    }
}

void TXNReplaceRange(TXNObject object, long start, long end, std::u16string_view text)
{
    if (!object)
        return;
    const long length = static_cast<long>(object->text.size());
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    std::u16string inserted(text);
    std::erase(inserted, kTXNPictureCharacter);
    const auto before = static_cast<std::size_t>(std::count(object->text.begin(), object->text.begin() + start, kTXNPictureCharacter));
    const auto removed = static_cast<std::size_t>(std::count(object->text.begin() + start, object->text.begin() + end, kTXNPictureCharacter));
    if (before < object->pictures.size())
        object->pictures.erase(object->pictures.begin() + static_cast<std::ptrdiff_t>(before),
                               object->pictures.begin() + static_cast<std::ptrdiff_t>(std::min(before + removed, object->pictures.size())));
    object->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
    const long delta = static_cast<long>(inserted.size()) - (end - start);
    const auto moved = [start, end, delta](long at) { return at >= end ? at + delta : std::min(at, start); };
    for (TXNRangeStyle& range : object->ranges) {
        range.start = moved(range.start);
        range.end = moved(range.end);
    }
    std::erase_if(object->ranges, [](const TXNRangeStyle& r) { return r.start >= r.end; });
    object->selectionStart = object->selectionEnd = start + static_cast<long>(inserted.size());
    ++object->changes;
    object->touched();
}

void TXNReplaceRangeWithPicture(TXNObject object, long start, long end, CGImageRef picture)
{
    if (!object || !picture)
        return;
    TXNReplaceRange(object, start, end, u" ");   // a place holder: the text's place, its ranges and the selection
    const long at = object->selectionStart - 1;
    object->pictures.resize(object->pictureCharacters());
    const auto before = std::count(object->text.begin(), object->text.begin() + at, kTXNPictureCharacter);
    object->text[static_cast<std::size_t>(at)] = kTXNPictureCharacter;
    object->pictures.insert(object->pictures.begin() + before, CFRef<CGImageRef>::retain(picture));
    object->touched();
}

double TXNLastLineWidth(TXNObject object, double width)
{
    if (!object || object->text.empty() || !canLayOut())
        return 0;
    QTextDocument& doc = object->document(width);
    doc.documentLayout()->documentSize();   // the layout is made when first asked for
    const QTextBlock last = doc.lastBlock();
    const QTextLayout* layout = last.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    return layout->lineAt(layout->lineCount() - 1).naturalTextWidth();
}

double TXNLaidOutHeight(TXNObject object, double width)
{
    if (!object || !canLayOut())
        return 0;
    return object->height(width);
}

void TXNShareOneLineHeights(bool shared)
{
    OpaqueTXNObject::shareOneLineHeights(shared);
}

void TXNSetDrawingContext(TXNObject object, CGContextRef context)
{
    if (!object)
        return;
    if (context)
        attachedContexts()[object] = context;
    else
        attachedContexts().erase(object);
}

CGContextRef TXNGetDrawingContext(TXNObject object)
{
    const auto found = attachedContexts().find(object);
    return found == attachedContexts().end() ? nullptr : found->second;
}

void TXNDrawObject(TXNObject object, CGContextRef context, CGRect box)
{
    if (!context)
        context = TXNGetDrawingContext(object);
    if (!object || !context || !canLayOut())
        return;
    platform::drawInTargetRect(context, box, [object](QPainter& painter, const QRectF& target) {
        painter.fillRect(target, platform::qd::toQColor(object->background));
        if (object->text.empty() && !object->focused)
            return;
        QTextDocument& doc = object->document(target.width());
        painter.setClipRect(target, Qt::IntersectClip);
        painter.translate(target.topLeft());
        QAbstractTextDocumentLayout::PaintContext paint;
        paint.palette.setColor(QPalette::Text, platform::qd::toQColor(object->colour));
        paint.clip = QRectF(0, 0, target.width(), target.height());
        if (object->focused) {
            // A focused object shows its selection, or its caret when the selection is empty.
            long start = 0, end = 0;
            TXNGetSelection(object, &start, &end);
            if (start == end) {
                paint.cursorPosition = static_cast<int>(start);
            } else {
                QTextCursor selected(&doc);
                selected.setPosition(static_cast<int>(start));
                selected.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
                QAbstractTextDocumentLayout::Selection selection;
                selection.cursor = selected;
                selection.format.setBackground(QColor(0xB5, 0xD5, 0xFF));
                paint.selections.push_back(selection);
            }
        }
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
