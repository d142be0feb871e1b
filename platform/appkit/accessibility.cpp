#include "platform/appkit/accessibility.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kElementTypeID = 0x41584C45;          // 'AXLE'
constexpr CFTypeID kWindowElementsTypeID = 0x4158574E;   // 'AXWN'
const char kWindowElementsKey = 0;

// What a window keeps of its elements.
class WindowElements : public NSObject {
public:
    CFTypeID typeID() const override { return kWindowElementsTypeID; }
    std::vector<CFRef<NSAccessibilityElement*>> elements;
    std::function<void(NSWindow*)> reader;
    std::vector<std::pair<const void*, std::function<void(NSWindow*)>>> keyedReaders;
    bool reading = false;
};

WindowElements* elementsOf(NSWindow* window, bool make)
{
    auto* kept = static_cast<WindowElements*>(const_cast<void*>(window->associatedObject(&kWindowElementsKey)));
    if (!kept && make) {
        const auto made = CFRef<WindowElements*>::adopt(new WindowElements);
        window->setAssociatedObject(&kWindowElementsKey, made.get());
        kept = made.get();
    }
    return kept;
}

NSWindow* windowOfHost(const QObject* object)
{
    for (NSWindow* window : NSWindow::windows())
        if (platform::hostWidgetOf(window) == object)
            return window;
    return nullptr;
}

QAccessibleInterface* interfaceOf(NSAccessibilityElement* element)
{
    return static_cast<QAccessibleInterface*>(element->toolkitInterface_());
}

template <typename Elements>
int indexIn(const Elements& elements, const QAccessibleInterface* child)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (interfaceOf(elements[i]) == child)
            return static_cast<int>(i);
    return -1;
}

// One element in the toolkit's tree; it lives as long as the element.
class ElementInterface final : public QAccessibleInterface {
public:
    explicit ElementInterface(NSAccessibilityElement* element) : element_(element) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        NSObject* parent = element_->parent();
        if (!parent)
            return nullptr;
        if (parent->typeID() == kElementTypeID)
            return interfaceOf(static_cast<NSAccessibilityElement*>(parent));
        for (NSWindow* window : NSWindow::windows())
            if (window == parent)
                return QAccessible::queryAccessibleInterface(platform::hostWidgetOf(window));
        return nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        const auto& children = element_->children();
        return index >= 0 && index < static_cast<int>(children.size()) ? interfaceOf(children[index].get()) : nullptr;
    }
    int childCount() const override { return static_cast<int>(element_->children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        std::vector<NSAccessibilityElement*> children;
        for (const auto& c : element_->children())
            children.push_back(c.get());
        return indexIn(children, child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (const auto& c : element_->children())
            if (interfaceOf(c.get())->rect().contains(x, y))
                return interfaceOf(c.get());
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return platform::toQString(element_->title());
        case QAccessible::Description:
            return platform::toQString(element_->identifier());
        case QAccessible::Value:
            return element_->value() ? QString::number(*element_->value()) : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const NSRect f = element_->frame();
        const double top = platform::mainScreenHeight() - f.origin.y - f.size.height;
        return QRect(static_cast<int>(std::lround(f.origin.x)), static_cast<int>(std::lround(top)),
                     static_cast<int>(std::lround(f.size.width)), static_cast<int>(std::lround(f.size.height)));
    }
    QAccessible::Role role() const override
    {
        switch (element_->role()) {
        case NSAccessibilityRole::group:
            return QAccessible::Grouping;
        case NSAccessibilityRole::button:
            return QAccessible::Button;
        case NSAccessibilityRole::staticText:
            return QAccessible::StaticText;
        case NSAccessibilityRole::radioButton:
            return QAccessible::RadioButton;
        case NSAccessibilityRole::textField:
            return QAccessible::EditableText;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override { return {}; }

private:
    NSAccessibilityElement* element_;
};

// A window's toolkit window: its widgets' children, then the window's elements.
class HostInterface final : public QAccessibleWidget {
public:
    explicit HostInterface(QWidget* host) : QAccessibleWidget(host, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(elements().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const auto extra = elements();
        return index - own < static_cast<int>(extra.size()) ? interfaceOf(extra[index - own]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int own = QAccessibleWidget::indexOfChild(child);
        if (own >= 0)
            return own;
        const int extra = indexIn(elements(), child);
        return extra < 0 ? -1 : QAccessibleWidget::childCount() + extra;
    }

private:
    std::vector<NSAccessibilityElement*> elements() const
    {
        NSWindow* window = windowOfHost(object());
        return window ? NSWindow_accessibilityElements(window) : std::vector<NSAccessibilityElement*>{};
    }
};

QAccessibleInterface* hostInterfaceFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow() && windowOfHost(widget) ? new HostInterface(widget) : nullptr;
}

}  // namespace

void platform::installAccessibilityFactory()
{
    QAccessible::installFactory(hostInterfaceFactory);
}

NSAccessibilityElement::NSAccessibilityElement(NSAccessibilityRole role, CFStringRef title)
    : role_(role), title_(CFStringCopyOrEmpty(title))
{
}

NSAccessibilityElement::~NSAccessibilityElement()
{
    if (toolkitId_)
        QAccessible::deleteAccessibleInterface(toolkitId_);
}

CFTypeID NSAccessibilityElement::typeID() const { return kElementTypeID; }

void NSAccessibilityElement::setIdentifier(CFStringRef identifier) { identifier_ = CFStringCopyOrEmpty(identifier); }

void NSAccessibilityElement::setChildren(const std::vector<NSAccessibilityElement*>& children)
{
    std::vector<CFRef<NSAccessibilityElement*>> kept;
    for (NSAccessibilityElement* child : children) {
        child->setParent(this);
        kept.push_back(CFRef<NSAccessibilityElement*>::retain(child));
    }
    children_ = std::move(kept);
}

void* NSAccessibilityElement::toolkitInterface_()
{
    if (!toolkitId_)
        toolkitId_ = QAccessible::registerAccessibleInterface(new ElementInterface(this));
    return QAccessible::accessibleInterface(toolkitId_);
}

void NSWindow_setAccessibilityElements(NSWindow* window, const std::vector<NSAccessibilityElement*>& elements)
{
    if (!window)
        return;
    WindowElements* kept = elementsOf(window, true);
    std::vector<CFRef<NSAccessibilityElement*>> retained;
    for (NSAccessibilityElement* element : elements) {
        element->setParent(window);
        retained.push_back(CFRef<NSAccessibilityElement*>::retain(element));
    }
    kept->elements = std::move(retained);
}

std::vector<NSAccessibilityElement*> NSWindow_accessibilityElements(NSWindow* window)
{
    WindowElements* kept = window ? elementsOf(window, false) : nullptr;
    if (!kept)
        return {};
    const auto hold = CFRef<WindowElements*>::retain(kept);
    if (!kept->reading) {
        kept->reading = true;
        if (kept->reader)
            kept->reader(window);
        const auto readers = kept->keyedReaders;
        for (const auto& [key, reader] : readers)
            reader(window);
        kept->reading = false;
    }
    std::vector<NSAccessibilityElement*> elements;
    for (const auto& element : kept->elements)
        elements.push_back(element.get());
    return elements;
}

void NSWindow_setAccessibilityElementsReader(NSWindow* window, std::function<void(NSWindow*)> reader)
{
    if (window)
        elementsOf(window, true)->reader = std::move(reader);
}

void NSWindow_setAccessibilityElementsReaderForKey(NSWindow* window, const void* key, std::function<void(NSWindow*)> reader)
{
    if (!window)
        return;
    auto& readers = elementsOf(window, true)->keyedReaders;
    const auto found = std::find_if(readers.begin(), readers.end(), [key](const auto& kept) { return kept.first == key; });
    if (!reader) {
        if (found != readers.end())
            readers.erase(found);
    } else if (found != readers.end()) {
        found->second = std::move(reader);
    } else {
        readers.emplace_back(key, std::move(reader));
    }
}
