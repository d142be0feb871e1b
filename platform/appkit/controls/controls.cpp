// Controls: their models, their sizes from the texts' sizes in the interface font, and the
// toolkit's controls that show them.
#include "platform/appkit/controls/controls.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/color_qt.h"
#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/text/text_metrics.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/number.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/events_qt.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QKeyEvent>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

// A push button whose key equivalent is Escape is clicked by Escape anywhere in its window, also
// from a text field (as a dialog's Cancel is).
void showEscapeKey(QPushButton* push, bool escape)
{
    auto* shortcut = push->findChild<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    if (!escape) {
        delete shortcut;
        return;
    }
    if (shortcut)
        return;
    shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), push);   // in the button's window
    QObject::connect(shortcut, &QShortcut::activated, push, [push] {
        if (push->isEnabled() && push->isVisible())
            push->click();
    });
}

using platform::toQColor;

constexpr CFTypeID kCellTypeID = 0x43454C4C;   // 'CELL'

constexpr CGFloat kTextInset = 2;        // around the text of a field
constexpr CGFloat kButtonMarginX = 14;   // left and right of a button's title
constexpr CGFloat kButtonMarginY = 5;    // above and below it
constexpr CGFloat kPopUpArrowWidth = 20;
constexpr CGFloat kSegmentMargin = 8;    // left and right of a segment's label

// The largest size of the texts; nothing without an application.
std::optional<NSSize> largestTextSize(const std::vector<CFStringRef>& texts)
{
    NSSize largest{};
    for (CFStringRef text : texts) {
        const std::optional<NSSize> size = platform::interfaceTextSize(text);
        if (!size)
            return std::nullopt;
        largest.width = std::max(largest.width, size->width);
        largest.height = std::max(largest.height, size->height);
    }
    return largest;
}

std::optional<NSSize> buttonSize(const std::vector<CFStringRef>& titles, CGFloat extraWidth)
{
    const std::optional<NSSize> text = largestTextSize(titles);
    if (!text)
        return std::nullopt;
    return NSMakeSize(text->width + 2 * kButtonMarginX + extraWidth, text->height + 2 * kButtonMarginY);
}

CFRef<CFTypeRef> numberValue(double value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

CFRef<CFTypeRef> numberOfInteger(NSInteger value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberNSIntegerType, &value));
}

// The shortest text of a number ("3", "0.25").
CFRef<CFStringRef> textOfNumber(double value)
{
    return CFRef<CFStringRef>::adopt(platform::newCFString(QString::number(value, 'g', 15)));
}

// The font of a field: the given one at the field's size and weight.
QFont fieldFont(QFont font, CGFloat size, bool bold)
{
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// Where the value lies between the ends, 0 to 1 (0 for an empty range).
double fractionOf(double value, double min, double max)
{
    return max > min ? std::clamp((value - min) / (max - min), 0.0, 1.0) : 0;
}

// Toolkit controls that make their view first responder when they take the keyboard focus.
template <class Widget>
class FocusReporting : public Widget {
public:
    FocusReporting(NSView* view, QWidget* parent) : Widget(parent), view_(view) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Widget::focusInEvent(event);
        platform::takeFocus(view_);
    }

private:
    NSView* view_;
};

// A button that draws its image (dimmed while pressed) and its title below an image above.
class ImageButtonWidget final : public QAbstractButton {
public:
    ImageButtonWidget(NSButton* button, QWidget* parent) : QAbstractButton(parent), button_(button)
    {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect imageArea = rect();
        const bool titled = button_->imagePosition() == NSImageAbove && CFStringGetLength(button_->title()) > 0;
        if (titled) {
            const int titleHeight = fontMetrics().height();
            imageArea.setHeight(std::max(0, height() - titleHeight));
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            painter.drawText(QRect(0, imageArea.height(), width(), titleHeight), Qt::AlignCenter,
                             platform::toQString(button_->title()));
        }
        if (NSImage* image = button_->image()) {
            platform::PaintContext context(&painter, height(), true);
            image->drawInRect(NSMakeRect(imageArea.x(), imageArea.y(), imageArea.width(), imageArea.height()),
                              isDown() || !isEnabled() ? 0.5 : 1);
        }
    }

private:
    NSButton* button_;
};

}  // namespace

// A button whose bezel its NSButton draws, with the title over it.
class BezelDrawnButtonWidget final : public QAbstractButton {
public:
    BezelDrawnButtonWidget(NSButton* button, QWidget* parent) : QAbstractButton(parent), button_(button)
    {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        {
            const platform::PaintContext context(&painter, height(), true);
            button_->drawBezel(NSMakeRect(0, 0, width(), height()), isDown());
        }
        const QColor text = button_->bezelIsDark()
                                ? QColor(Qt::white)
                                : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter, platform::toQString(button_->title()));
    }

private:
    NSButton* button_;
};

NSCell::NSCell(CFStringRef title) : title_(CFStringCopyOrEmpty(title)) {}

CFTypeID NSCell::typeID() const { return kCellTypeID; }

void NSCell::setTitle(CFStringRef title) { title_ = CFStringCopyOrEmpty(title); }

void NSCell::setImage(NSImage* image) { image_ = CFRef<NSImage*>::retain(image); }

void NSCell::setFont(NSFont* font) { font_ = CFRef<NSFont*>::retain(font); }

NSControl::NSControl(NSRect frame) : NSView(frame), stringValue_(CFStringCopyOrEmpty(nullptr)) {}

void NSControl::takeStringValue_(CFStringRef value)
{
    stringValue_ = CFStringCopyOrEmpty(value);
    doubleValue_ = CFStringGetDoubleValue(stringValue_.get());
}

void NSControl::takeDoubleValue_(double value)
{
    doubleValue_ = value;
    stringValue_ = textOfNumber(value);
}

void NSControl::setFormattedValue_(CFStringRef text, double value)
{
    stringValue_ = CFStringCopyOrEmpty(text);
    doubleValue_ = value;
    updateWidget_();
}

void NSControl::setStringValue(CFStringRef value)
{
    takeStringValue_(value);
    updateWidget_();
}

void NSControl::setDoubleValue(double value)
{
    takeDoubleValue_(value);
    updateWidget_();
}

void NSControl::setEnabled(bool enabled)
{
    enabled_ = enabled;
    updateWidget_();
}

void NSControl::setAction(CFStringRef action)
{
    action_ = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

bool NSControl::sendAction_to(CFStringRef action, NSResponder* target)
{
    if (!action)
        return false;
    if (target)
        return target->tryToPerform_with(action, this);
    if (NSWindow* shownIn = window()) {
        for (NSResponder* r = shownIn->firstResponder(); r; r = r->nextResponder())
            if (r->tryToPerform_with(action, this))
                return true;
    }
    NSResponder* fallback = NSMenu::actionResponder();
    return fallback && fallback->tryToPerform_with(action, this);
}

bool NSControl::userChangedValue_()
{
    const CFRef<NSControl*> keepAlive = CFRef<NSControl*>::retain(this);
    propagateValue_forBinding(this, bindingValue_().get(), CFSTR("value"));
    return sendAction_to(action_.get(), target_);
}

CFRef<CFTypeRef> NSControl::bindingValue_() const
{
    return CFRef<CFTypeRef>::retain(stringValue_.get());
}

bool NSControl::performClick()
{
    if (!enabled_ || isHidden() || !action_)
        return false;
    return userChangedValue_();
}

void NSControl::updateWidget_()
{
    QWidget* widget = widget_();
    if (!widget)
        return;
    widget->setEnabled(enabled_);
    widget->setToolTip(platform::toQString(toolTip()));
}

void NSControl::sizeToFit()
{
    if (const std::optional<NSSize> text = platform::interfaceTextSize(stringValue()))
        setFrameSize(NSMakeSize(text->width + 2 * kTextInset, text->height + 2 * kTextInset));
}

NSButton::NSButton(NSRect frame)
    : NSControl(frame), title_(CFStringCopyOrEmpty(nullptr)), alternateTitle_(CFStringCopyOrEmpty(nullptr)), keyEquivalent_(CFStringCopyOrEmpty(nullptr))
{
}

void NSButton::setTitle(CFStringRef title)
{
    title_ = CFStringCopyOrEmpty(title);
    updateWidget_();
}

void NSButton::setAlternateTitle(CFStringRef title)
{
    alternateTitle_ = CFStringCopyOrEmpty(title);
    updateWidget_();
}

void NSButton::setImage(NSImage* image)
{
    image_ = CFRef<NSImage*>::retain(image);
    if (image && imagePosition_ == NSNoImage)
        imagePosition_ = NSImageOnly;
    updateWidget_();
}

void NSButton::setImagePosition(NSCellImagePosition position)
{
    imagePosition_ = position;
    updateWidget_();
}

void NSButton::setState(NSInteger state)
{
    state_ = state;
    updateWidget_();
}

void NSButton::setKeyEquivalent(CFStringRef key)
{
    keyEquivalent_ = CFStringCopyOrEmpty(key);
    updateWidget_();
}

bool NSButton::keepsState() const
{
    switch (buttonType_) {
    case NSButtonTypePushOnPushOff:
    case NSButtonTypeToggle:
    case NSButtonTypeSwitch:
    case NSButtonTypeRadio:
    case NSButtonTypeOnOff:
        return true;
    default:
        return false;
    }
}

void NSButton::takeClick(NSInteger newState)
{
    state_ = newState;
    if (buttonType_ == NSButtonTypeRadio && newState == NSControlStateValueOn && superview()) {
        for (NSView* sibling : superview()->subviews()) {
            auto* radio = dynamic_cast<NSButton*>(sibling);
            if (radio && radio != this && radio->buttonType_ == NSButtonTypeRadio &&
                CFEqual(radio->action(), action()) && radio->state_ != NSControlStateValueOff)
                radio->setState(NSControlStateValueOff);
        }
    }
    updateWidget_();
}

bool NSButton::performClick()
{
    if (!isEnabled() || isHidden())
        return false;
    if (buttonType_ == NSButtonTypeRadio)
        takeClick(NSControlStateValueOn);
    else if (keepsState())
        takeClick(state_ == NSControlStateValueOn ? NSControlStateValueOff : NSControlStateValueOn);
    return userChangedValue_();
}

CFRef<CFTypeRef> NSButton::bindingValue_() const { return numberOfInteger(state_); }

QWidget* NSButton::makeWidget_(QWidget* parent)
{
    QAbstractButton* button;
    if (buttonType_ == NSButtonTypeSwitch)
        button = new FocusReporting<QCheckBox>(this, parent);
    else if (buttonType_ == NSButtonTypeRadio)
        button = new FocusReporting<QRadioButton>(this, parent);
    else if (bezelStyle_ == NSBezelStyleDisclosure) {
        auto* triangle = new FocusReporting<QToolButton>(this, parent);
        triangle->setAutoRaise(true);
        button = triangle;
    } else if (drawsOwnBezel())
        button = new BezelDrawnButtonWidget(this, parent);
    else if (image_ && !bordered_)
        button = new ImageButtonWidget(this, parent);
    else
        button = new FocusReporting<QPushButton>(this, parent);
    button->setCheckable(keepsState());
    if (buttonType_ == NSButtonTypeRadio)
        button->setAutoExclusive(false);   // the model turns the siblings off
    QObject::connect(button, &QAbstractButton::clicked, button, [this](bool checked) {
        if (buttonType_ == NSButtonTypeRadio)
            takeClick(NSControlStateValueOn);
        else if (keepsState())
            takeClick(checked ? NSControlStateValueOn : NSControlStateValueOff);
        userChangedValue_();
    });
    return button;
}

void NSButton::updateWidget_()
{
    NSControl::updateWidget_();
    auto* button = qobject_cast<QAbstractButton*>(widget_());
    if (!button)
        return;
    const QSignalBlocker quiet(button);
    const bool on = state_ == NSControlStateValueOn;
    const bool showsAlternate = on && keepsState() && CFStringGetLength(alternateTitle()) > 0;
    if (auto* triangle = qobject_cast<QToolButton*>(button))
        triangle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    else if (!dynamic_cast<ImageButtonWidget*>(button) && !dynamic_cast<BezelDrawnButtonWidget*>(button))
        // Titles have no mnemonics: an ampersand shows as itself.
        button->setText(platform::toQString(showsAlternate ? alternateTitle() : title()).replace(u'&', QStringLiteral("&&")));
    if (auto* check = qobject_cast<QCheckBox*>(button))
        check->setCheckState(state_ == NSControlStateValueMixed ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked);
    else
        button->setChecked(on);
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setFlat(!bordered_);
        push->setDefault(CFEqual(keyEquivalent(), CFSTR("\r")));
        showEscapeKey(push, CFEqual(keyEquivalent(), CFSTR("\x1b")));
    }
    button->update();
}

void NSButton::sizeToFit()
{
    if (const std::optional<NSSize> size = buttonSize({title(), alternateTitle()}, 0))
        setFrameSize(*size);
}

NSPopUpButton::NSPopUpButton(NSRect frame, bool pullsDown) : NSButton(frame), pullsDown_(pullsDown)
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
    setMenu(menu);
}

void NSPopUpButton::addItemWithTitle(CFStringRef title)
{
    if (NSMenu* items = menu())
        items->addItemWithTitle_action_keyEquivalent(title, nullptr, nullptr);
    if (selected_ < 0)
        selected_ = 0;
    updateWidget_();
}

void NSPopUpButton::removeAllItems()
{
    NSView::setMenu(CFRef<NSMenu*>::adopt(new NSMenu(nullptr)));
    selected_ = -1;
    updateWidget_();
}

void NSPopUpButton::setMenu(NSMenu* items)
{
    NSView::setMenu(items);
    selected_ = numberOfItems() > 0 ? 0 : -1;
    updateWidget_();
}

NSInteger NSPopUpButton::numberOfItems() const
{
    const NSMenu* items = menu();
    return items ? items->numberOfItems() : 0;
}

void NSPopUpButton::selectItemAtIndex(NSInteger index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    selected_ = index;
    updateWidget_();
}

bool NSPopUpButton::selectItemWithTitle(CFStringRef title)
{
    for (NSInteger i = 0; i < numberOfItems(); ++i) {
        if (CFEqual(menu()->itemAtIndex(i)->title(), title)) {
            selectItemAtIndex(i);
            return true;
        }
    }
    return false;
}

CFStringRef NSPopUpButton::titleOfSelectedItem() const
{
    return selected_ >= 0 && selected_ < numberOfItems() ? menu()->itemAtIndex(selected_)->title() : CFSTR("");
}

CFRef<CFTypeRef> NSPopUpButton::bindingValue_() const { return numberOfInteger(selected_); }

namespace {

// The list of a pop-up button: its menu's delegate is asked menuNeedsUpdate before it opens, the
// items shown anew, and told menuDidClose when it has closed.
class PopUpList final : public FocusReporting<QComboBox> {
public:
    PopUpList(NSPopUpButton* button, QWidget* parent, std::function<void()> refresh)
        : FocusReporting<QComboBox>(button, parent), button_(button), refresh_(std::move(refresh))
    {
    }

    void showPopup() override
    {
        if (NSMenu* menu = button_->menu(); menu && menu->delegate()) {
            menu->delegate()->menuNeedsUpdate(menu);
            refresh_();
        }
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (NSMenu* menu = button_->menu(); menu && menu->delegate())
            menu->delegate()->menuDidClose(menu);
    }

private:
    NSPopUpButton* button_;
    std::function<void()> refresh_;
};

}  // namespace

QWidget* NSPopUpButton::makeWidget_(QWidget* parent)
{
    auto* box = new PopUpList(this, parent, [this] { updateWidget_(); });
    QObject::connect(box, &QComboBox::activated, box, [this](int index) {
        selected_ = index;
        NSMenuItem* item = menu() ? menu()->itemAtIndex(index) : nullptr;
        if (item && item->action()) {
            item->performAction();
            return;
        }
        userChangedValue_();
    });
    return box;
}

void NSPopUpButton::updateWidget_()
{
    NSControl::updateWidget_();
    auto* box = qobject_cast<QComboBox*>(widget_());
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->clear();
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    QSize pictures;
    for (NSInteger i = 0; i < numberOfItems(); ++i) {
        const NSMenuItem* item = menu()->itemAtIndex(i);
        if (item->isSeparatorItem()) {
            box->insertSeparator(static_cast<int>(i));
            continue;
        }
        if (NSImage* image = item->image()) {
            const QPixmap picture = platform::pixmapOfImage(image);
            pictures = pictures.expandedTo(picture.size());
            box->addItem(QIcon(picture), platform::toQString(item->title()));
        } else {
            box->addItem(platform::toQString(item->title()));
        }
        if (model && !item->isEnabled())
            model->item(static_cast<int>(i))->setEnabled(false);
    }
    if (pictures.isValid())
        box->setIconSize(pictures);
    box->setCurrentIndex(static_cast<int>(selected_));
}

void NSPopUpButton::sizeToFit()
{
    std::vector<CFStringRef> titles;
    if (const NSMenu* items = menu())
        for (NSInteger i = 0; i < items->numberOfItems(); ++i)
            titles.push_back(items->itemAtIndex(i)->title());
    if (const std::optional<NSSize> size = buttonSize(titles, kPopUpArrowWidth))
        setFrameSize(*size);
}

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {}

void NSTextField::setDrawsBackground(bool draws)
{
    drawsBackground_ = draws;
    updateWidget_();
}

void NSTextField::selectText(NSObject*)
{
    if (!window() || !NSWindow_makeFirstResponder(window(), this))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()))
        edit->selectAll();
}

void NSTextField::cut(NSObject*)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()); edit && editable_)
        edit->cut();
}

void NSTextField::copy(NSObject*)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()))
        edit->copy();
}

void NSTextField::paste(NSObject*)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()); edit && editable_)
        edit->paste();
}

void NSTextField::selectAll(NSObject*)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()))
        edit->selectAll();
}

CFRange NSTextField::selectedRange() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget_())) {
        if (edit->hasSelectedText())
            return CFRangeMake(edit->selectionStart(), edit->selectionLength());
        return CFRangeMake(edit->cursorPosition(), 0);
    }
    return selection_;
}

void NSTextField::setSelectedRange(CFRange range)
{
    const CFIndex length = CFStringGetLength(stringValue());
    const CFIndex start = std::clamp<CFIndex>(range.location, 0, length);
    selection_ = CFRangeMake(start, std::clamp<CFIndex>(range.length, 0, length - start));
    if (auto* edit = qobject_cast<QLineEdit*>(widget_())) {
        ++programmaticEdit_;
        if (selection_.length > 0)
            edit->setSelection(static_cast<int>(selection_.location), static_cast<int>(selection_.length));
        else
            edit->setCursorPosition(static_cast<int>(selection_.location));
        --programmaticEdit_;
        userSelection_ = selection_;
    }
}

void NSTextField::widgetMade_()
{
    updateWidget_();
    setSelectedRange(selection_);
}

void NSTextField::setBezeled(bool bezeled)
{
    bezeled_ = bezeled;
    updateWidget_();
}

void NSTextField::setEditable(bool editable)
{
    editable_ = editable;
    remakeWidgetIfKindChanged_();
    updateWidget_();
}

void NSTextField::setSelectable(bool selectable)
{
    selectable_ = selectable;
    updateWidget_();
}

void NSTextField::remakeWidgetIfKindChanged_()
{
    QWidget* old = widget_();
    if (!old || showsAsLabel_() == (qobject_cast<QLabel*>(old) != nullptr))
        return;
    QWidget* parent = old->parentWidget();
    QWidget* above = nullptr;   // the sibling widget stacked just above, kept above the new one
    if (parent) {
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(old) + 1; i < siblings.size() && !above; ++i)
            above = qobject_cast<QWidget*>(siblings[i]);
    }
    dropWidget_();
    realizeWidget_(parent);
    if (above && widget_())
        widget_()->stackUnder(above);
}

void NSTextField::setAlignment(NSTextAlignment alignment)
{
    alignment_ = alignment;
    updateWidget_();
}

void NSTextField::setTextColor(NSColor* color)
{
    textColor_ = CFRef<NSColor*>::retain(color);
    updateWidget_();
}

void NSTextField::setBackgroundColor(NSColor* color)
{
    backgroundColor_ = CFRef<NSColor*>::retain(color);
    updateWidget_();
}

void NSTextField::setFontSize(CGFloat size)
{
    fontSize_ = size;
    updateWidget_();
}

void NSTextField::setBold(bool bold)
{
    bold_ = bold;
    updateWidget_();
}

void NSTextField::setFont(NSFont* font)
{
    font_ = CFRef<NSFont*>::retain(font);
    updateWidget_();
}

void NSTextField::sizeToFit()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QSizeF text =
        QFontMetricsF(fieldFont(QGuiApplication::font(), fontSize_, bold_)).size(0, platform::toQString(stringValue()));
    setFrameSize(NSMakeSize(std::ceil(text.width()) + 2 * kTextInset, std::ceil(text.height()) + 2 * kTextInset));
}

// Asks the field, as its field editor's delegate, about the keys the user presses in its line
// edit before the line edit acts on them.
class FieldEditorDelegation final : public QObject {
public:
    FieldEditorDelegation(NSTextField* field, QLineEdit* edit) : QObject(edit), field_(field), edit_(edit) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            return takenPress();
        if (event->type() != QEvent::KeyPress || edit_->isReadOnly())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (blockedByKeyFilter(*key))
            return true;
        if (CFStringRef selector = commandOf(*key))
            return field_->textView_doCommandBySelector(selector);
        const std::optional<std::pair<CFRange, QString>> change = changeOf(*key);
        if (!change)
            return false;
        const auto replacement = CFRef<CFStringRef>::adopt(platform::newCFString(change->second));
        return !field_->textView_shouldChangeTextInRange_replacementString(change->first, replacement.get());
    }

private:
    // The press is the current event, recorded as the application received it.
    bool takenPress() const
    {
        const EventRef current = GetCurrentEvent();
        return current && current->eventKind == kEventMouseDown &&
               field_->takesMouseDownBeforeEditing(NSEvent::eventWithEventRef(current, field_->window()));
    }

    // As a control's key filter is asked: Command keys go to the menus and Tab moves the focus
    // before the control sees them.
    bool blockedByKeyFilter(const QKeyEvent& key) const
    {
        const NSTextField::KeyFilter filter = field_->keyFilter();
        const std::optional<OpaqueEventRef> record = filter ? platform::keyEventRecord(key) : std::nullopt;
        constexpr UInt16 kTabKeyCode = 48;
        if (!record || (record->carbonModifiers & cmdKey) || record->keyCode == kTabKeyCode)
            return false;
        constexpr UInt16 kEnterKeyCode = 76;
        const UniChar character = record->keyCode == kEnterKeyCode ? 3 : record->character;
        return !filter(field_, static_cast<SInt16>(record->keyCode), static_cast<SInt16>(character),
                       record->carbonModifiers);
    }

    static CFStringRef commandOf(const QKeyEvent& key)
    {
        if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return nullptr;
        switch (key.key()) {
        case Qt::Key_Left: return CFSTR("moveLeft:");
        case Qt::Key_Right: return CFSTR("moveRight:");
        case Qt::Key_Up: return CFSTR("moveUp:");
        case Qt::Key_Down: return CFSTR("moveDown:");
        case Qt::Key_Tab: return key.modifiers() ? nullptr : CFSTR("insertTab:");
        case Qt::Key_Escape: return key.modifiers() ? nullptr : CFSTR("cancelOperation:");
        default: return nullptr;
        }
    }

    CFRange selection() const
    {
        if (edit_->hasSelectedText())
            return CFRangeMake(edit_->selectionStart(), edit_->selectionLength());
        return CFRangeMake(edit_->cursorPosition(), 0);
    }

    // The range the key replaces and its replacement; none for a key that changes no text.
    std::optional<std::pair<CFRange, QString>> changeOf(const QKeyEvent& key) const
    {
        CFRange range = selection();
        if (key.matches(QKeySequence::Paste))
            return std::pair{range, QGuiApplication::clipboard()->text()};
        if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
            if (range.length == 0) {
                const bool back = key.key() == Qt::Key_Backspace;
                if ((back && range.location == 0) || (!back && range.location >= edit_->text().size()))
                    return std::nullopt;
                range = CFRangeMake(back ? range.location - 1 : range.location, 1);
            }
            return std::pair{range, QString()};
        }
        const QString text = key.text();
        if (text.isEmpty() || !text.at(0).isPrint() || (key.modifiers() & Qt::ControlModifier))
            return std::nullopt;
        return std::pair{range, text};
    }

    NSTextField* field_;
    QLineEdit* edit_;
};

void NSTextField::userSelectionChanged_()
{
    if (programmaticEdit_ > 0)
        return;
    const CFRange proposed = selectedRange();
    const CFRange chosen = textView_willChangeSelectionFromCharacterRange_toCharacterRange(userSelection_, proposed);
    if (chosen.location != proposed.location || chosen.length != proposed.length)
        setSelectedRange(chosen);
    userSelection_ = selectedRange();
}

QWidget* NSTextField::makeWidget_(QWidget* parent)
{
    if (showsAsLabel_()) {
        auto* label = new FocusReporting<QLabel>(this, parent);
        label->setWordWrap(true);
        return label;
    }
    auto* edit = new FocusReporting<QLineEdit>(this, parent);
    edit->installEventFilter(new FieldEditorDelegation(this, edit));
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this] { userSelectionChanged_(); });
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [this] { userSelectionChanged_(); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        takeStringValue_(CFRef<CFStringRef>::adopt(platform::newCFString(text)).get());
        textDidChange();
        offerCompletions_();
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit] {
        if (edit->isModified()) {
            edit->setModified(false);
            userChangedValue_();
        }
    });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, edit] {
        if (!edit->isModified())
            userChangedValue_();
    });
    return edit;
}

CFRange NSTextField::rangeForUserCompletion() const
{
    return CFRangeMake(0, CFStringGetLength(stringValue()));
}

std::vector<std::u16string> NSTextField::completionsForPartialWordRange_indexOfSelectedItem(CFRange, NSInteger* index)
{
    if (index)
        *index = -1;
    return {};
}

namespace {
QCompleter* completerOf(QWidget* widget)
{
    return widget ? widget->findChild<QCompleter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// A press outside the shown completion list closes it and goes on to what lies under it, as a
// click outside a completion list does on the platform: the toolkit's list would take the click
// (the field it completes keeping the keyboard). The click is given again to the window under the
// point, press and release, once the list has let go of the mouse.
class ClickThroughOutsideList final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* list = static_cast<QWidget*>(watched);
        const auto* press = static_cast<const QMouseEvent*>(event);
        if (list->rect().contains(press->position().toPoint()))
            return false;
        const QPointF global = press->globalPosition();
        list->hide();
        QWidget* under = QApplication::widgetAt(global.toPoint());
        QWindow* window = under ? under->window()->windowHandle() : nullptr;
        if (!window)
            return true;
        const QPointF local = window->mapFromGlobal(global);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? press->buttons() : Qt::NoButton;
            QCoreApplication::postEvent(window, new QMouseEvent(type, local, global, press->button(), held, press->modifiers()));
        }
        return true;
    }
};

// Moves the shown list above the field when it fits there on the field's screen.
void placeListAbove(QWidget* list, const QWidget* field)
{
    const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
    const int top = fieldTop.y() - list->height();
    if (top >= field->screen()->availableGeometry().top())
        list->move(list->x(), top);
}
} // namespace

void NSTextField::offerCompletions_()
{
    auto* edit = qobject_cast<QLineEdit*>(widget_());
    if (!edit)
        return;
    NSInteger selected = -1;
    const std::vector<std::u16string> offered =
        completionsForPartialWordRange_indexOfSelectedItem(rangeForUserCompletion(), &selected);
    QCompleter* completer = completerOf(edit);
    if (offered.empty()) {
        if (completer)
            completer->popup()->hide();
        return;
    }
    if (!completer) {
        completer = new QCompleter(new QStringListModel(edit), edit);
        completer->setWidget(edit);
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        // Installed after the completer's own filter, so it sees the press first.
        completer->popup()->installEventFilter(new ClickThroughOutsideList(completer));
        QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), edit,
                         [this](const QString& text) { takeCompletion_(text.toStdU16String()); });
    }
    QStringList rows;
    for (const std::u16string& text : offered)
        rows.append(QString::fromStdU16String(text));
    static_cast<QStringListModel*>(completer->model())->setStringList(rows);
    completer->complete();
    QAbstractItemView* list = completer->popup();
    if (completionsAbove_)
        placeListAbove(list, edit);
    const QModelIndex row = completer->model()->index(static_cast<int>(selected), 0);
    list->setCurrentIndex(row);
    if (row.isValid())
        list->scrollTo(row);
}

void NSTextField::takeCompletion_(const std::u16string& completion)
{
    const CFRange range = rangeForUserCompletion();
    std::u16string text = platform::toQString(stringValue()).toStdU16String();
    const auto start = std::min<size_t>(static_cast<size_t>(std::max<CFIndex>(range.location, 0)), text.size());
    text.replace(start, std::min<size_t>(static_cast<size_t>(std::max<CFIndex>(range.length, 0)), text.size() - start),
                 completion);
    const QString shown = QString::fromStdU16String(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget_()))
        edit->setText(shown);
    takeStringValue_(CFRef<CFStringRef>::adopt(platform::newCFString(shown)).get());
    textDidChange();
}

std::vector<std::u16string> NSTextField::shownCompletions() const
{
    QCompleter* completer = completerOf(widget_());
    if (!completer || !completer->popup()->isVisible())
        return {};
    std::vector<std::u16string> shown;
    for (const QString& row : static_cast<QStringListModel*>(completer->model())->stringList())
        shown.push_back(row.toStdU16String());
    return shown;
}

NSInteger NSTextField::shownCompletionIndex() const
{
    QCompleter* completer = completerOf(widget_());
    if (!completer || !completer->popup()->isVisible())
        return -1;
    return completer->popup()->currentIndex().row();
}

bool NSTextField::chooseShownCompletion(NSInteger index)
{
    const std::vector<std::u16string> shown = shownCompletions();
    if (index < 0 || static_cast<size_t>(index) >= shown.size())
        return false;
    completerOf(widget_())->popup()->hide();
    takeCompletion_(shown[static_cast<size_t>(index)]);
    return true;
}

void NSTextField::setPlaceholderString(CFStringRef placeholder)
{
    placeholder_ = CFRef<CFStringRef>::adopt(placeholder ? CFStringCreateCopy(nullptr, placeholder) : nullptr);
    updateWidget_();
}

void NSTextField::updateWidget_()
{
    NSControl::updateWidget_();
    QWidget* widget = widget_();
    if (!widget)
        return;
    const Qt::Alignment horizontal = alignment_ == NSTextAlignmentRight    ? Qt::AlignRight
                                     : alignment_ == NSTextAlignmentCenter ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    QPalette palette = widget->palette();
    if (textColor_) {
        palette.setColor(QPalette::WindowText, toQColor(textColor_.get()));
        palette.setColor(QPalette::Text, toQColor(textColor_.get()));
    }
    palette.setColor(QPalette::Base, !drawsBackground_ ? QColor(Qt::transparent)
                                     : backgroundColor_ ? toQColor(backgroundColor_.get())
                                                        : QGuiApplication::palette().color(QPalette::Base));
    widget->setPalette(palette);
    QFont font = fieldFont(widget->font(), fontSize_, bold_);
    if (font_) {
        if (CFStringGetLength(font_->fontName()) > 0)
            font.setFamily(platform::toQString(font_->fontName()));
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font_->pointSize()))));
    }
    widget->setFont(font);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(platform::toQString(stringValue()));
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setTextInteractionFlags(selectable_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        label->setAutoFillBackground(drawsBackground_ && bezeled_);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() != platform::toQString(stringValue())) {
            ++programmaticEdit_;
            edit->setText(platform::toQString(stringValue()));
            --programmaticEdit_;
        }
        edit->setAlignment(horizontal | Qt::AlignVCenter);
        edit->setPlaceholderText(placeholder_ ? platform::toQString(placeholder_.get()) : QString());
        edit->setReadOnly(!editable_);
        edit->setFrame(bezeled_);
        edit->setEchoMode(isSecure() ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// Sliders work in whole steps of the toolkit's slider across the range.
namespace {
constexpr int kSliderSteps = 10000;
}

namespace {

// A slider whose knob its cell draws over the style's groove.
class CellDrawnSlider final : public FocusReporting<QSlider> {
public:
    CellDrawnSlider(NSSlider* slider, QWidget* parent) : FocusReporting<QSlider>(slider, parent), slider_(slider) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderGroove;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        painter.setRenderHint(QPainter::Antialiasing);
        const platform::PaintContext context(&painter, height(), true);   // flipped, as sliders are
        slider_->cell()->drawKnob(NSMakeRect(handle.x(), handle.y(), handle.width(), handle.height()));
    }

private:
    NSSlider* slider_;
};

}  // namespace

void NSSliderCell::drawKnob(NSRect knobRect)
{
    NSColor::colorWithDeviceWhite_alpha(0.9, 1)->setFill();
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextBeginPath(context);
    CGContextAddEllipseInRect(context, knobRect);
    CGContextFillPath(context);
}

NSSlider::NSSlider(NSRect frame) : NSControl(frame) {}

NSSlider::~NSSlider()
{
    if (cell_)
        cell_->controlView_ = nullptr;
}

void NSSlider::setCell(NSSliderCell* cell)
{
    if (cell_)
        cell_->controlView_ = nullptr;
    cell_ = CFRef<NSSliderCell*>::retain(cell);
    if (cell_)
        cell_->controlView_ = this;
}

void NSSlider::setMinValue(double value)
{
    min_ = value;
    updateWidget_();
}

void NSSlider::setMaxValue(double value)
{
    max_ = value;
    updateWidget_();
}

CFRef<CFTypeRef> NSSlider::bindingValue_() const { return numberValue(doubleValue()); }

QWidget* NSSlider::makeWidget_(QWidget* parent)
{
    QSlider* slider = cell_ ? new CellDrawnSlider(this, parent) : new FocusReporting<QSlider>(this, parent);
    slider->setOrientation(frame().size.width >= frame().size.height ? Qt::Horizontal : Qt::Vertical);
    slider->setRange(0, kSliderSteps);
    auto take = [this](int step) {
        takeDoubleValue_(min_ + (max_ - min_) * step / kSliderSteps);
        userChangedValue_();
    };
    QObject::connect(slider, &QSlider::valueChanged, slider, [this, slider, take](int step) {
        if (continuous_ || !slider->isSliderDown())
            take(step);
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this, slider, take] {
        if (!continuous_)
            take(slider->value());
    });
    return slider;
}

void NSSlider::updateWidget_()
{
    NSControl::updateWidget_();
    auto* slider = qobject_cast<QSlider*>(widget_());
    if (!slider)
        return;
    const QSignalBlocker quiet(slider);
    slider->setValue(static_cast<int>(std::lround(fractionOf(doubleValue(), min_, max_) * kSliderSteps)));
}

NSScroller::NSScroller(NSRect frame) : NSControl(frame) {}

void NSScroller::setKnobProportion(double proportion)
{
    knobProportion_ = std::clamp(proportion, 0.0, 1.0);
    updateWidget_();
}

bool NSScroller::performHit(NSScrollerPart part, double knobValue)
{
    hitPart_ = part;
    if (part == NSScrollerKnob || part == NSScrollerKnobSlot)
        takeDoubleValue_(std::clamp(knobValue, 0.0, 1.0));
    const bool sent = userChangedValue_();
    hitPart_ = NSScrollerNoPart;
    updateWidget_();
    return sent;
}

QWidget* NSScroller::makeWidget_(QWidget* parent)
{
    auto* bar = new FocusReporting<QScrollBar>(this, parent);
    bar->setOrientation(frame().size.width >= frame().size.height ? Qt::Horizontal : Qt::Vertical);
    bar->setRange(0, kSliderSteps);
    // The toolkit moves the knob after telling the action; the target decides the new value instead.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
        NSScrollerPart part = NSScrollerNoPart;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: part = NSScrollerIncrementLine; break;
        case QAbstractSlider::SliderSingleStepSub: part = NSScrollerDecrementLine; break;
        case QAbstractSlider::SliderPageStepAdd: part = NSScrollerIncrementPage; break;
        case QAbstractSlider::SliderPageStepSub: part = NSScrollerDecrementPage; break;
        case QAbstractSlider::SliderMove: part = NSScrollerKnob; break;
        default: return;
        }
        const double knob = static_cast<double>(bar->sliderPosition()) / kSliderSteps;
        bar->setSliderPosition(static_cast<int>(std::lround(doubleValue() * kSliderSteps)));
        performHit(part, knob);
        bar->setSliderPosition(static_cast<int>(std::lround(doubleValue() * kSliderSteps)));
    });
    return bar;
}

void NSScroller::updateWidget_()
{
    NSControl::updateWidget_();
    auto* bar = qobject_cast<QScrollBar*>(widget_());
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    // A knob of proportion p over a range of n steps takes a page of p n / (1 - p).
    const double proportion = std::min(knobProportion_, 0.99);
    bar->setPageStep(std::max(1, static_cast<int>(std::lround(proportion * kSliderSteps / (1 - proportion)))));
    bar->setSingleStep(kSliderSteps / 100);
    bar->setValue(static_cast<int>(std::lround(std::clamp(doubleValue(), 0.0, 1.0) * kSliderSteps)));
}

NSImageView::NSImageView(NSRect frame) : NSControl(frame) {}

NSImageView* NSImageView::imageViewWithImage(NSImage* image)
{
    auto* view = new NSImageView(NSZeroRect);
    view->setImage(image);
    if (image)
        view->setFrameSize(image->size());
    CFAutorelease(view);
    return view;
}

void NSImageView::setImage(NSImage* image)
{
    image_ = CFRef<NSImage*>::retain(image);
    setNeedsDisplay(true);
}

void NSImageView::drawRect(NSRect)
{
    if (!image_)
        return;
    const NSSize own = image_->size();
    const NSRect box = bounds();
    if (own.width <= 0 || own.height <= 0)
        return;
    const CGFloat scale = std::min({1.0, box.size.width / own.width, box.size.height / own.height});
    const NSSize shown{own.width * scale, own.height * scale};
    image_->drawInRect(NSMakeRect(box.origin.x + (box.size.width - shown.width) / 2,
                                  box.origin.y + (box.size.height - shown.height) / 2, shown.width, shown.height));
}

NSTextField* NSTextField::labelWithString(CFStringRef text)
{
    auto* label = new NSTextField(NSZeroRect);
    label->setStringValue(text);
    label->setDrawsBackground(false);
    label->setBezeled(false);
    label->setEditable(false);
    label->setSelectable(false);
    label->sizeToFit();
    CFAutorelease(label);
    return label;
}

NSMatrix::NSMatrix(NSRect frame, NSInteger rows, NSInteger columns)
    : NSControl(frame), rows_(std::max<NSInteger>(rows, 0)), columns_(std::max<NSInteger>(columns, 0))
{
    for (NSInteger i = 0; i < rows_ * columns_; ++i)
        cells_.push_back(CFRef<NSCell*>::adopt(new NSCell));
}

NSCell* NSMatrix::cellAtRow_column(NSInteger row, NSInteger column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return nullptr;
    return cells_[static_cast<std::size_t>(row * columns_ + column)].get();
}

void NSMatrix::sizeToFit()
{
    std::vector<CFStringRef> titles;
    for (const CFRef<NSCell*>& cell : cells_)
        titles.push_back(cell->title());
    const std::optional<NSSize> cell = buttonSize(titles, 0);
    if (!cell)
        return;
    cellSize_ = *cell;
    auto extent = [](NSInteger count, CGFloat size, CGFloat spacing) {
        return count > 0 ? count * size + (count - 1) * spacing : 0;
    };
    setFrameSize(NSMakeSize(extent(columns_, cellSize_.width, intercellSpacing_.width),
                            extent(rows_, cellSize_.height, intercellSpacing_.height)));
}

NSSegmentedControl::NSSegmentedControl(NSRect frame) : NSControl(frame) {}

void NSSegmentedControl::setSegmentCount(NSInteger count)
{
    const std::size_t before = segments_.size();
    segments_.resize(static_cast<std::size_t>(std::max<NSInteger>(count, 0)));
    for (std::size_t i = before; i < segments_.size(); ++i)
        segments_[i].label = CFStringCopyOrEmpty(nullptr);
    if (selected_ >= segmentCount())
        selected_ = -1;
    updateWidget_();
}

void NSSegmentedControl::setSelectedSegment(NSInteger segment)
{
    if (segment < -1 || segment >= segmentCount())
        return;
    selected_ = segment;
    updateWidget_();
}

CFRef<CFTypeRef> NSSegmentedControl::bindingValue_() const { return numberOfInteger(selected_); }

QWidget* NSSegmentedControl::makeWidget_(QWidget* parent)
{
    auto* bar = new FocusReporting<QTabBar>(this, parent);
    bar->setDrawBase(false);
    bar->setExpanding(true);
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this, bar](int index) {
        if (index < 0)
            return;
        selected_ = index;
        userChangedValue_();
        // The bar selects the clicked tab after this signal: show the model's choice once it has,
        // so that a refused choice does not stay selected.
        QMetaObject::invokeMethod(bar, [this] { updateWidget_(); }, Qt::QueuedConnection);
    });
    return bar;
}

void NSSegmentedControl::updateWidget_()
{
    NSControl::updateWidget_();
    auto* bar = qobject_cast<QTabBar*>(widget_());
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    while (bar->count() > segmentCount())
        bar->removeTab(bar->count() - 1);
    for (NSInteger i = 0; i < segmentCount(); ++i) {
        const QString label = platform::toQString(labelForSegment(i));
        if (i < bar->count())
            bar->setTabText(static_cast<int>(i), label);
        else
            bar->addTab(label);
    }
    if (selected_ >= 0)
        bar->setCurrentIndex(static_cast<int>(selected_));
}

CFStringRef NSSegmentedControl::labelForSegment(NSInteger segment) const
{
    if (segment < 0 || segment >= segmentCount())
        return CFSTR("");
    return segments_[static_cast<std::size_t>(segment)].label.get();
}

void NSSegmentedControl::setLabel_forSegment(CFStringRef label, NSInteger segment)
{
    if (segment >= 0 && segment < segmentCount())
        segments_[static_cast<std::size_t>(segment)].label = CFStringCopyOrEmpty(label);
    updateWidget_();
}

CGFloat NSSegmentedControl::widthForSegment(NSInteger segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments_[static_cast<std::size_t>(segment)].width : 0;
}

void NSSegmentedControl::sizeToFit()
{
    NSSize total{};
    for (Segment& segment : segments_) {
        const std::optional<NSSize> text = platform::interfaceTextSize(segment.label);
        if (!text)
            return;
        segment.width = text->width + 2 * kSegmentMargin;
        total.width += segment.width;
        total.height = std::max(total.height, text->height + 2 * kButtonMarginY);
    }
    setFrameSize(total);
}

NSProgressIndicator::NSProgressIndicator(NSRect frame) : NSView(frame) {}

void NSProgressIndicator::setDoubleValue(double value)
{
    value_ = value;
    updateWidget();
}

void NSProgressIndicator::setMinValue(double value)
{
    min_ = value;
    updateWidget();
}

void NSProgressIndicator::setMaxValue(double value)
{
    max_ = value;
    updateWidget();
}

void NSProgressIndicator::setIndeterminate(bool indeterminate)
{
    indeterminate_ = indeterminate;
    updateWidget();
}

void NSProgressIndicator::startAnimation(NSObject*)
{
    animating_ = true;
    updateWidget();
}

void NSProgressIndicator::stopAnimation(NSObject*)
{
    animating_ = false;
    updateWidget();
}

QWidget* NSProgressIndicator::makeWidget_(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    return bar;
}

// The toolkit's bar counts in whole steps: the range is shown in thousandths.
void NSProgressIndicator::updateWidget()
{
    auto* bar = qobject_cast<QProgressBar*>(widget_());
    if (!bar)
        return;
    constexpr double kSteps = 1000;
    if (indeterminate_) {
        bar->setRange(0, animating_ ? 0 : 1);
        bar->setValue(0);
        return;
    }
    bar->setRange(0, static_cast<int>(kSteps));
    bar->setValue(static_cast<int>(std::lround(fractionOf(value_, min_, max_) * kSteps)));
}
