#include "platform/toolbox/windows/controls.h"

#include "platform/cf/string_qt.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kTallest = 1e6;
constexpr double kCheckBoxMark = 18;       // the box and the gap before the title
constexpr double kButtonMargins = 2 * 14;
constexpr double kPushButtonHeight = 20;
constexpr double kPopupArrows = 2 * 10 + 16;
constexpr double kPopupHeight = 20;

std::map<WindowRef, std::unique_ptr<HIView>> gRoots;

QFontMetricsF metrics()
{
    return QFontMetricsF(QApplication::font());
}

// The size of the text wrapped at word breaks within the width.
QSizeF wrappedSize(CFStringRef text, double width)
{
    const QString shown = platform::toQString(text);
    const QFontMetricsF measure = metrics();
    if (shown.isEmpty())
        return {0, measure.height()};
    const QRectF box = measure.boundingRect(QRectF(0, 0, std::max(width, 1.0), kTallest), Qt::TextWordWrap, shown);
    return {std::ceil(box.width()), std::ceil(box.height())};
}

double lineWidth(CFStringRef text)
{
    return std::ceil(metrics().horizontalAdvance(platform::toQString(text)));
}

bool hasValue(HIViewKind kind)
{
    return kind != HIViewKind::userPane && kind != HIViewKind::staticText && kind != HIViewKind::image;
}

bool hasText(HIViewKind kind)
{
    return kind == HIViewKind::staticText || kind == HIViewKind::editText;
}

}  // namespace

HIView::HIView(HIViewKind kind, ControlID id, HIRect frame) : kind_(kind), id_(id), frame_(frame) {}

HIViewRef HIView::addSubview(HIViewKind kind, ControlID id, HIRect frame)
{
    subviews_.push_back(std::make_unique<HIView>(kind, id, frame));
    subviews_.back()->parent_ = this;
    return subviews_.back().get();
}

OSStatus HIView::setValue(SInt32 value)
{
    if (!hasValue(kind_))
        return errInvalidControlData;
    value_ = value;
    return noErr;
}

void HIView::setTitle(CFStringRef title)
{
    title_ = CFRef<CFStringRef>::retain(title);
}

OSStatus HIView::setText(CFStringRef text)
{
    if (!hasText(kind_))
        return errInvalidControlData;
    if (maximumTextLength_ >= 0 && text && CFStringGetLength(text) > maximumTextLength_)
        return errDataSizeMismatch;
    text_ = CFRef<CFStringRef>::retain(text);
    return noErr;
}

void HIView::setMenuItems(const std::vector<CFStringRef>& items)
{
    menuItems_.clear();
    for (CFStringRef item : items)
        menuItems_.push_back(CFRef<CFStringRef>::retain(item));
    maximum_ = static_cast<SInt32>(menuItems_.size());
}

CFStringRef HIView::menuItem(SInt32 index) const
{
    return index >= 1 && index <= maximum_ ? menuItems_[index - 1].get() : nullptr;
}

void HIView::setMenuItem(SInt32 index, CFStringRef text)
{
    if (index >= 1 && index <= maximum_)
        menuItems_[index - 1] = CFRef<CFStringRef>::retain(text);
}

HIRect HIView::optimalBounds() const
{
    HIRect bounds = frame_;
    switch (kind_) {
    case HIViewKind::staticText:
    case HIViewKind::editText: {
        const QSizeF size = wrappedSize(text_.get() ? text_.get() : title_.get(), frame_.width);
        bounds.height = size.height();
        break;
    }
    case HIViewKind::checkBox:
    case HIViewKind::radioButton: {
        const bool empty = !title_ || CFStringGetLength(title_.get()) == 0;
        const QSizeF size = wrappedSize(title_.get(), std::max(frame_.width - kCheckBoxMark, 1.0));
        bounds.width = empty ? frame_.width : std::min(frame_.width, kCheckBoxMark + size.width());
        bounds.height = std::max(size.height(), kCheckBoxMark);
        break;
    }
    case HIViewKind::pushButton:
    case HIViewKind::bevelButton:
        bounds.width = lineWidth(title_.get()) + kButtonMargins;
        bounds.height = kPushButtonHeight;
        break;
    case HIViewKind::popupButton: {
        double widest = 0;
        for (const CFRef<CFStringRef>& item : menuItems_)
            widest = std::max(widest, lineWidth(item.get()));
        bounds.width = widest + kPopupArrows;
        bounds.height = kPopupHeight;
        break;
    }
    case HIViewKind::radioGroup: {
        double height = 0;
        for (const std::unique_ptr<HIView>& button : subviews_)
            height = std::max(height, button->frame().y + button->frame().height);
        bounds.height = std::max(height, frame_.height);
        break;
    }
    case HIViewKind::userPane:
    case HIViewKind::image:
        break;
    }
    return bounds;
}

HIViewRef HIViewGetRoot(WindowRef window)
{
    std::unique_ptr<HIView>& root = gRoots[window];
    if (!root) {
        Rect content{};
        GetWindowPortBounds(window, &content);
        root = std::make_unique<HIView>(HIViewKind::userPane, ControlID{},
                                        HIRect{0, 0, static_cast<double>(content.right - content.left),
                                               static_cast<double>(content.bottom - content.top)});
    }
    return root.get();
}

HIViewRef HIViewExistingRoot(WindowRef window)
{
    const auto found = gRoots.find(window);
    return found == gRoots.end() ? nullptr : found->second.get();
}

void HIViewDisposeRoot(WindowRef window)
{
    gRoots.erase(window);
}

OSStatus HIViewFindByID(HIViewRef root, ControlID id, HIViewRef* view)
{
    *view = nullptr;
    if (!root)
        return errUnknownControl;
    if (root->controlID().signature == id.signature && root->controlID().id == id.id) {
        *view = root;
        return noErr;
    }
    for (const std::unique_ptr<HIView>& child : root->subviews())
        if (HIViewFindByID(child.get(), id, view) == noErr)
            return noErr;
    return errUnknownControl;
}

HIViewRef HIViewGetFirstSubview(HIViewRef view)
{
    return view && !view->subviews().empty() ? view->subviews().front().get() : nullptr;
}

HIViewRef HIViewGetNextView(HIViewRef view)
{
    const HIViewRef parent = view ? view->parent() : nullptr;
    if (!parent)
        return nullptr;
    const auto& siblings = parent->subviews();
    const auto found = std::find_if(siblings.begin(), siblings.end(), [view](const auto& sibling) { return sibling.get() == view; });
    return found != siblings.end() && found + 1 != siblings.end() ? (found + 1)->get() : nullptr;
}
