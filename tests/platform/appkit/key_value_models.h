// Small observable models shared by the observing, binding and array controller tests.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/string.h"

#include <string>
#include <vector>

namespace kvotest {

// A button with a width and a title; its setters announce their changes themselves.
class Button : public NSObject, public NSKeyValueCoding {
public:
    CFTypeID typeID() const override { return 0x4B42544E; }   // 'KBTN'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys()
                                               .property("p_width", &Button::width, &Button::setWidth)
                                               .property("title", &Button::title, &Button::setTitle)
                                               .property("enabled", &Button::enabled, &Button::setEnabled)
                                               .property("label", &Button::label)
                                               .affectedBy("label", {"title", "p_width"});
        return keys;
    }

    double width() const { return width_; }
    void setWidth(double width)
    {
        const NSKeyValueChangeScope change(this, CFSTR("p_width"));
        width_ = width;
    }
    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title)
    {
        const NSKeyValueChangeScope change(this, CFSTR("title"));
        title_ = CFRef<CFStringRef>::retain(title);
    }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }   // announced only through key-value coding
    // "<title> <width>"; follows both.
    CFStringRef label() const
    {
        const std::string text = (title_ ? CFStringToUTF8(title_) : std::string()) + " " + std::to_string(int(width_));
        label_ = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        return label_.get();
    }

private:
    double width_ = 0;
    CFRef<CFStringRef> title_;
    bool enabled_ = false;
    mutable CFRef<CFStringRef> label_;
};

// Holds a button, retained or only pointed at, and announces a change of it.
class Holder : public NSObject, public NSKeyValueCoding {
public:
    explicit Holder(bool retains = true) : retains_(retains) {}
    ~Holder() override
    {
        if (retains_ && button_)
            button_->release();
    }
    CFTypeID typeID() const override { return 0x4B484C44; }   // 'KHLD'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys()
                                               .property("fromButton", &Holder::fromButton, &Holder::setFromButton)
                                               .affectedBy("buttonWidth", {"fromButton.p_width"})
                                               .property("buttonWidth", &Holder::buttonWidth);
        return keys;
    }
    Button* fromButton() const { return button_; }
    void setFromButton(Button* button)
    {
        const NSKeyValueChangeScope change(this, CFSTR("fromButton"));
        if (retains_ && button)
            button->retain();
        if (retains_ && button_)
            button_->release();
        button_ = button;
    }
    double buttonWidth() const { return button_ ? button_->width() : -1; }

private:
    bool retains_;
    Button* button_ = nullptr;
};

// Records every notice it gets as text: "<key path>[ prior][ old=<v>][ new=<v>]".
class Recorder : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change,
                                                       void* context) override;
    void observedObjectWasFreed(const NSObject*) override { ++freedNotices; }
    std::vector<std::string> notices;
    std::vector<void*> contexts;
    int freedNotices = 0;
};

// A value as short text: numbers as integers, strings as they are, "null" for the null object.
std::string text(CFTypeRef value);

// A button of the given width and title, owned.
inline CFRef<Button*> makeButton(double width, CFStringRef title = CFSTR("OK"))
{
    auto button = CFRef<Button*>::adopt(new Button);
    button->setWidth(width);
    button->setTitle(title);
    return button;
}

}  // namespace kvotest
