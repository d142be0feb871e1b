#include "platform/appkit/text_view.h"

#include "platform/appkit/color_qt.h"
#include "platform/cf/string_qt.h"

#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

NSTextView::NSTextView(NSRect frame) : NSView(frame), string_(CFStringCopyOrEmpty(nullptr)) {}

void NSTextView::setString(CFStringRef text)
{
    string_ = CFStringCopyOrEmpty(text);
    links_.clear();
    colouredRanges_.clear();
    selection_ = CFRangeMake(0, 0);
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_())) {
        const QSignalBlocker quiet(browser);
        showText_(browser);
    }
}

bool NSTextView::isInsideText(CFRange range) const
{
    return range.location >= 0 && range.length > 0 && range.location + range.length <= CFStringGetLength(string_.get());
}

void NSTextView::addLink(CFRange range, CFURLRef url)
{
    if (url && isInsideText(range))
        links_.push_back({range, CFRef<CFURLRef>::retain(url)});
}

void NSTextView::setTextColor(NSColor* color)
{
    textColor_ = CFRef<NSColor*>::retain(color);
}

void NSTextView::setTextColor_range(NSColor* color, CFRange range)
{
    if (color && isInsideText(range))
        colouredRanges_.push_back({range, CFRef<NSColor*>::retain(color)});
}

CFRange NSTextView::selectedRange() const
{
    const auto* browser = qobject_cast<const QTextBrowser*>(widget_());
    if (!browser)
        return selection_;
    const QTextCursor cursor = browser->textCursor();
    return CFRangeMake(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

void NSTextView::setSelectedRange(CFRange range)
{
    const CFIndex length = CFStringGetLength(string_.get());
    const CFIndex start = std::clamp<CFIndex>(range.location, 0, length);
    selection_ = CFRangeMake(start, std::clamp<CFIndex>(range.length, 0, length - start));
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser)
        return;
    QTextCursor cursor(browser->document());
    cursor.setPosition(static_cast<int>(selection_.location));
    cursor.setPosition(static_cast<int>(selection_.location + selection_.length), QTextCursor::KeepAnchor);
    browser->setTextCursor(cursor);
}

NSTextView::LayoutExcess NSTextView::layoutExcess(CFStringRef text)
{
    constexpr qsizetype kLongestText = 2'000'000;
    constexpr qsizetype kLongestParagraph = 10'000;
    constexpr int kMostCombiningMarks = 30;
    constexpr int kMostDirectionChanges = 50'000;
    const QString units = platform::toQString(text);
    if (units.size() > kLongestText)
        return LayoutExcess::text;
    qsizetype paragraph = 0;
    int marks = 0;
    int changes = 0;
    QChar::Direction strong = QChar::DirON;
    for (qsizetype i = 0; i < units.size(); ++i) {
        char32_t code = units[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < units.size() && units[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(units[i].unicode(), units[++i].unicode());
        const bool breaks = code == '\n' || code == '\r' || code == QChar::ParagraphSeparator;
        paragraph = breaks ? 0 : paragraph + 1;
        if (paragraph > kLongestParagraph)
            return LayoutExcess::paragraph;
        marks = QChar::isMark(code) ? marks + 1 : 0;
        if (marks > kMostCombiningMarks)
            return LayoutExcess::combiningMarks;
        QChar::Direction direction = QChar::direction(code);
        if (direction == QChar::DirAL)
            direction = QChar::DirR;
        if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) {
            ++changes;
        } else if ((direction == QChar::DirL || direction == QChar::DirR) && direction != strong) {
            changes += strong != QChar::DirON;
            strong = direction;
        }
        if (changes > kMostDirectionChanges)
            return LayoutExcess::directionChanges;
    }
    return LayoutExcess::none;
}

void NSTextView::showText_(QTextBrowser* browser)
{
    browser->setPlainText(platform::toQString(string_.get()));
    QTextCursor all(browser->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment_ == NSTextAlignmentCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    all.mergeBlockFormat(block);
    if (textColor_) {
        QTextCharFormat format;
        format.setForeground(platform::toQColor(textColor_.get()));
        all.mergeCharFormat(format);
    }
    const auto cursorOver = [browser](CFRange range) {
        QTextCursor cursor(browser->document());
        cursor.setPosition(static_cast<int>(range.location));
        cursor.setPosition(static_cast<int>(range.location + range.length), QTextCursor::KeepAnchor);
        return cursor;
    };
    for (const ColouredRange& coloured : colouredRanges_) {
        QTextCharFormat format;
        format.setForeground(platform::toQColor(coloured.color.get()));
        cursorOver(coloured.range).mergeCharFormat(format);
    }
    for (const Link& link : links_) {
        QTextCursor range = cursorOver(link.range);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(platform::toQString(CFURLGetString(link.url.get())));
        format.setFontUnderline(true);
        range.mergeCharFormat(format);
    }
}

QWidget* NSTextView::makeWidget_(QWidget* parent)
{
    auto* browser = new QTextBrowser(parent);
    browser->setOpenExternalLinks(true);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return browser;
}

void NSTextView::widgetMade_()
{
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser)
        return;
    showText_(browser);
    browser->setReadOnly(!editable_);
    browser->setTextInteractionFlags(editable_    ? Qt::TextEditorInteraction
                                     : selectable_ ? Qt::TextBrowserInteraction
                                                   : Qt::LinksAccessibleByMouse);
    if (!drawsBackground_) {
        browser->setFrameShape(QFrame::NoFrame);
        browser->viewport()->setAutoFillBackground(false);
        browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    }
    setSelectedRange(selection_);
    QObject::connect(browser, &QTextEdit::textChanged, browser, [this, browser] {
        if (!editable_)
            return;
        string_ = CFRef<CFStringRef>::adopt(platform::newCFString(browser->toPlainText()));
        if (textDidChange_)
            textDidChange_();
    });
}
