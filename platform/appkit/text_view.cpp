#include "platform/appkit/text_view.h"

#include "platform/appkit/color_qt.h"
#include "platform/cf/string_qt.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

NSTextView::NSTextView(NSRect frame) : NSView(frame), string_(CFStringCopyOrEmpty(nullptr)) {}

void NSTextView::setString(CFStringRef text)
{
    string_ = CFStringCopyOrEmpty(text);
    links_.clear();
    colouredRanges_.clear();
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
    browser->setPlainText(platform::toQString(string_.get()));
    browser->setReadOnly(!editable_);
    browser->setTextInteractionFlags(editable_    ? Qt::TextEditorInteraction
                                     : selectable_ ? Qt::TextBrowserInteraction
                                                   : Qt::LinksAccessibleByMouse);
    if (!drawsBackground_) {
        browser->setFrameShape(QFrame::NoFrame);
        browser->viewport()->setAutoFillBackground(false);
        browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    }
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
    QObject::connect(browser, &QTextEdit::textChanged, browser, [this, browser] {
        if (!editable_)
            return;
        string_ = CFRef<CFStringRef>::adopt(platform::newCFString(browser->toPlainText()));
        if (textDidChange_)
            textDidChange_();
    });
}
