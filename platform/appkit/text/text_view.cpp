#include "platform/appkit/text/text_view.h"

#include "platform/appkit/color_qt.h"
#include "platform/appkit/image_qt.h"
#include "platform/cf/string_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

QFont lineNumberFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(10);
    return font;
}

// Lines of the text: each terminated line, and a last one without a terminator.
int lineCount(const QString& text)
{
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\n' || text[i] == u'\r' || text[i] == QChar::ParagraphSeparator)
            ++lines;
    }
    const bool openLast = !text.isEmpty() && text.back() != u'\n' && text.back() != u'\r';
    return lines + (openLast ? 1 : 0);
}

}  // namespace

// The browser of a text view: tool tips of its range styles, the extra menu items and the
// line-number column.
class TextViewBrowser final : public QTextBrowser {
public:
    TextViewBrowser(NSTextView& view, QWidget* parent) : QTextBrowser(parent), view_(view), numbers_(new Numbers(*this))
    {
        numbers_->hide();
        connect(verticalScrollBar(), &QScrollBar::valueChanged, numbers_, [this] { numbers_->update(); });
        connect(document(), &QTextDocument::contentsChanged, numbers_, [this] { layoutNumbers(); });
    }

    void layoutNumbers()
    {
        const int width = view_.showsLineNumbers() ? static_cast<int>(view_.lineNumberColumnWidth()) : 0;
        setViewportMargins(width, 0, 0, 0);
        numbers_->setVisible(width > 0);
        numbers_->setGeometry(contentsRect().left(), contentsRect().top(), width, contentsRect().height());
        numbers_->update();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = cursorForPosition(viewport()->mapFromGlobal(help->globalPos())).position();
            if (CFStringRef tip = view_.toolTipAtIndex(index))
                QToolTip::showText(help->globalPos(), platform::toQString(tip), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QTextBrowser::event(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu(event->pos());
        if (view_.menuItems_) {
            menu->addSeparator();
            for (NSTextView::MenuItem& item : view_.menuItems_()) {
                QAction* action = menu->addAction(platform::toQString(item.title.get()));
                action->setEnabled(item.enabled);
                action->setCheckable(item.checked);
                action->setChecked(item.checked);
                connect(action, &QAction::triggered, action, [run = std::move(item.action)] {
                    if (run)
                        run();
                });
            }
        }
        menu->exec(event->globalPos());
        delete menu;
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTextBrowser::resizeEvent(event);
        layoutNumbers();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape || !view_.completionRange_ || !view_.completions_ || isReadOnly()) {
            QTextBrowser::keyPressEvent(event);
            return;
        }
        const CFRange range = view_.completionRange_();
        QMenu menu(this);
        for (const CFRef<CFStringRef>& completion : view_.completions_(range)) {
            QAction* action = menu.addAction(platform::toQString(completion.get()));
            connect(action, &QAction::triggered, this, [this, range, text = completion] { view_.replaceRange(range, text.get()); });
        }
        if (!menu.isEmpty())
            menu.exec(viewport()->mapToGlobal(cursorRect().bottomLeft()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTextBrowser::mouseReleaseEvent(event);
        const bool endsDoubleClick = std::exchange(inDoubleClick_, false);
        if (event->button() == Qt::LeftButton && !endsDoubleClick && view_.clickAtIndex_)
            view_.clickAtIndex_(cursorForPosition(event->position().toPoint()).position());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QTextBrowser::mouseDoubleClickEvent(event);
        inDoubleClick_ = event->button() == Qt::LeftButton;
        if ((event->modifiers() & Qt::AltModifier) && view_.optionDoubleClick_)
            view_.optionDoubleClick_();
    }

private:
    class Numbers final : public QWidget {
    public:
        explicit Numbers(TextViewBrowser& browser) : QWidget(&browser), browser_(browser) {}

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(255, 255, 255, 230));
            QTextDocument* document = browser_.document();
            if (document->isEmpty())
                return;
            painter.setFont(lineNumberFont());
            painter.setPen(QColor(0, 0, 255));
            const int offset = browser_.verticalScrollBar()->value();
            int number = 1;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++number) {
                const QRectF box = document->documentLayout()->blockBoundingRect(block).translated(0, -offset);
                if (box.bottom() < 0)
                    continue;
                if (box.top() > height())
                    break;
                painter.drawText(QRectF(0, box.top(), width() - 2, box.height()), Qt::AlignRight | Qt::AlignTop,
                                 QString::number(number));
            }
        }

    private:
        TextViewBrowser& browser_;
    };

    NSTextView& view_;
    Numbers* numbers_;
    bool inDoubleClick_ = false;   // the press of a double click, until its release
};

NSTextView::NSTextView(NSRect frame) : NSView(frame), string_(CFStringCopyOrEmpty(nullptr)) {}

void NSTextView::addRangeStyle(RangeStyle style)
{
    if (!isInsideText(style.range))
        return;
    rangeStyles_.push_back(std::move(style));
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_()))
        showRangeStyles_(browser);
}

void NSTextView::removeRangeStyles()
{
    rangeStyles_.clear();
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_()))
        showRangeStyles_(browser);
}

CFStringRef NSTextView::toolTipAtIndex(CFIndex index) const
{
    for (auto style = rangeStyles_.rbegin(); style != rangeStyles_.rend(); ++style)
        if (style->toolTip && index >= style->range.location && index < style->range.location + style->range.length)
            return style->toolTip.get();
    return nullptr;
}

void NSTextView::replaceRange(CFRange range, CFStringRef text)
{
    const CFIndex length = CFStringGetLength(string_.get());
    const CFIndex start = std::clamp<CFIndex>(range.location, 0, length);
    const CFIndex end = std::clamp<CFIndex>(range.location + range.length, start, length);
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser)
        return;
    QTextCursor cursor(browser->document());
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    cursor.insertText(platform::toQString(text));
    browser->setTextCursor(cursor);
}

void NSTextView::showNoteAtSelection(CFStringRef note)
{
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser || !note)
        return;
    const QRect caret = browser->cursorRect();
    QToolTip::showText(browser->viewport()->mapToGlobal(caret.bottomLeft()), platform::toQString(note), browser);
}

NSRect NSTextView::lineFragmentRectForCharacterAtIndex(CFIndex index, CGFloat* characterX) const
{
    if (characterX)
        *characterX = 0;
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser)
        return NSRect{};
    QTextDocument* document = browser->document();
    QTextCursor cursor(document);
    cursor.setPosition(std::clamp(static_cast<int>(index), 0, std::max(0, document->characterCount() - 1)));
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
    if (!line.isValid())
        return NSRect{};
    const QPointF blockOrigin = document->documentLayout()->blockBoundingRect(block).topLeft();
    const QPointF scrolled(browser->horizontalScrollBar()->value(), browser->verticalScrollBar()->value());
    const QRectF onViewport = line.rect().translated(blockOrigin - scrolled);
    const QRectF onWidget = onViewport.translated(browser->viewport()->geometry().topLeft());
    if (characterX)
        *characterX = line.cursorToX(cursor.positionInBlock()) - line.x();
    return localRectFromTopDown_(NSMakeRect(onWidget.x(), onWidget.y(), onWidget.width(), onWidget.height()));
}

void NSTextView::setShowsLineNumbers(bool shows)
{
    showsLineNumbers_ = shows;
    if (auto* browser = dynamic_cast<TextViewBrowser*>(widget_()))
        browser->layoutNumbers();
}

CGFloat NSTextView::lineNumberColumnWidth() const
{
    const QFontMetricsF metrics(lineNumberFont());
    const QString number = QString::number(lineCount(platform::toQString(string_.get())) + 1);
    return std::max<CGFloat>(14, metrics.horizontalAdvance(number)) + 4;
}

void NSTextView::showRangeStyles_(QTextBrowser* browser) const
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const RangeStyle& style : rangeStyles_) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(browser->document());
        selection.cursor.setPosition(static_cast<int>(style.range.location));
        selection.cursor.setPosition(static_cast<int>(style.range.location + style.range.length), QTextCursor::KeepAnchor);
        if (style.background)
            selection.format.setBackground(platform::toQColor(style.background.get()));
        if (style.foreground)
            selection.format.setForeground(platform::toQColor(style.foreground.get()));
        selection.format.setFontUnderline(style.underline);
        selections.push_back(selection);
    }
    browser->setExtraSelections(selections);
}

void NSTextView::setString(CFStringRef text)
{
    string_ = CFStringCopyOrEmpty(text);
    links_.clear();
    colouredRanges_.clear();
    pictures_.clear();
    rangeStyles_.clear();
    selection_ = CFRangeMake(0, 0);
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_())) {
        const QSignalBlocker quiet(browser);
        showText_(browser);
        showRangeStyles_(browser);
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

void NSTextView::setAutohidesScrollers(bool hides)
{
    autohidesScrollers_ = hides;
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_()))
        showScrollerAndFont_(browser);
}

void NSTextView::setFontSize(CGFloat points)
{
    fontSize_ = points > 0 ? points : 0;
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_()))
        showScrollerAndFont_(browser);
}

CGFloat NSTextView::verticalScrollOffset() const
{
    const auto* browser = qobject_cast<const QTextBrowser*>(widget_());
    return browser ? browser->verticalScrollBar()->value() : 0;
}

void NSTextView::setVerticalScrollOffset(CGFloat offset)
{
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_()))
        browser->verticalScrollBar()->setValue(static_cast<int>(offset));
}

void NSTextView::showScrollerAndFont_(QTextBrowser* browser) const
{
    browser->setVerticalScrollBarPolicy(autohidesScrollers_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    QFont font = browser->font();
    if (fontSize_ > 0)
        font.setPointSizeF(fontSize_);
    browser->document()->setDefaultFont(font);
}

void NSTextView::setTextColor(NSColor* color)
{
    textColor_ = CFRef<NSColor*>::retain(color);
}

void NSTextView::setTextColor_range(NSColor* color, CFRange range)
{
    if (!color || !isInsideText(range))
        return;
    colouredRanges_.push_back({range, CFRef<NSColor*>::retain(color)});
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_())) {
        const QSignalBlocker quiet(browser);
        showColour_(browser, colouredRanges_.back());
    }
}

void NSTextView::addPicture(CFIndex location, CGImageRef image)
{
    if (!image || !isInsideText(CFRangeMake(location, 1)))
        return;
    pictures_.push_back({location, std::shared_ptr<CGImage>(CGImageRetain(image), CGImageRelease)});
    if (auto* browser = qobject_cast<QTextBrowser*>(widget_())) {
        const QSignalBlocker quiet(browser);
        showPicture_(browser, pictures_.back());
    }
}

void NSTextView::showColour_(QTextBrowser* browser, const ColouredRange& coloured)
{
    QTextCursor cursor(browser->document());
    cursor.setPosition(static_cast<int>(coloured.range.location));
    cursor.setPosition(static_cast<int>(coloured.range.location + coloured.range.length), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(platform::toQColor(coloured.color.get()));
    cursor.mergeCharFormat(format);
}

void NSTextView::showPicture_(QTextBrowser* browser, const Picture& picture)
{
    const QString name = QStringLiteral("picture:%1").arg(picture.location);
    browser->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture.image->image);
    QTextCursor cursor(browser->document());
    cursor.setPosition(static_cast<int>(picture.location));
    cursor.setPosition(static_cast<int>(picture.location + 1), QTextCursor::KeepAnchor);
    QTextImageFormat format;
    format.setName(name);
    cursor.insertImage(format);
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
        if (QChar::isHighSurrogate(code) && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(units[i].unicode(), units[i + 1].unicode());
            ++i;
        }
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
    for (const ColouredRange& coloured : colouredRanges_)
        showColour_(browser, coloured);
    for (const Picture& picture : pictures_)
        showPicture_(browser, picture);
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
    auto* browser = new TextViewBrowser(*this, parent);
    browser->setOpenExternalLinks(true);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return browser;
}

void NSTextView::widgetMade_()
{
    auto* browser = qobject_cast<QTextBrowser*>(widget_());
    if (!browser)
        return;
    showScrollerAndFont_(browser);
    showText_(browser);
    showRangeStyles_(browser);
    if (auto* numbered = dynamic_cast<TextViewBrowser*>(browser))
        numbered->layoutNumbers();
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
