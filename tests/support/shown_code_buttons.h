// Code buttons taken as shown at one rectangle of the screen for the life of the object: the
// windows that keep clear of a code window's buttons keep clear of it. What the program asked
// before comes back afterwards.
#pragma once

#include "ui/services.h"

#include <vector>

class ShownCodeButtons {
public:
    explicit ShownCodeButtons(const Rect& buttons)
    {
        shown() = buttons;
        uiServices().codingAreas = [](const NSWindow*, bool) { return std::vector<Rect>{shown()}; };
    }
    ~ShownCodeButtons() { uiServices().codingAreas = former_; }
    ShownCodeButtons(const ShownCodeButtons&) = delete;
    ShownCodeButtons& operator=(const ShownCodeButtons&) = delete;

private:
    static Rect& shown()
    {
        static Rect buttons{};
        return buttons;
    }

    decltype(UiServices::codingAreas) former_ = uiServices().codingAreas;
};
