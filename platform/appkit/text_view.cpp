#include "platform/appkit/text_view.h"

#include "platform/cf/string_qt.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

NSTextView::NSTextView(NSRect frame) : NSView(frame), string_(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""))) {}

void NSTextView::setString(CFStringRef text)
{
    string_ = CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
    links_.clear();
}

void NSTextView::addLink(CFRange range, CFURLRef url)
{
    const CFIndex length = CFStringGetLength(string_.get());
    if (!url || range.location < 0 || range.length <= 0 || range.location + range.length > length)
        return;
    links_.push_back({range, CFRef<CFURLRef>::retain(url)});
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
        browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: white; }"));
    }
    QTextCursor all(browser->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment_ == NSTextAlignmentCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    all.mergeBlockFormat(block);
    for (const Link& link : links_) {
        QTextCursor range(browser->document());
        range.setPosition(static_cast<int>(link.range.location));
        range.setPosition(static_cast<int>(link.range.location + link.range.length), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(platform::toQString(CFURLGetString(link.url.get())));
        format.setFontUnderline(true);
        range.mergeCharFormat(format);
    }
}
