// A shown code window whose button area is driven by injected mouse and key input, at points of
// the area (flipped view coordinates). Presses are spaced in time so that none pairs into a
// double click.
#pragma once

#include "codewindow/shown_code_window.h"

#include "platform/cf/clock.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/events.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

class CodeAreaInput : public ShownCodeWindow {
protected:
    CodeAreaInput()
    {
        platform::setClock(&clock_);
    }
    ~CodeAreaInput() override { platform::setClock(nullptr); }


    Point global(NSPoint inArea) const
    {
        const NSPoint base = area_->convertPoint_toView(inArea, nullptr);
        const NSRect content = window_->contentRectForFrameRect(window_->frame());
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + base.y)),
                     static_cast<SInt16>(content.origin.x + base.x)};
    }
    static NSPoint centre(const CWButton* button)
    {
        const CGRect f = button->p_frame();
        return NSMakePoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2);
    }

    // Press at the first point, drag through the others, release at the last.
    void drag(std::initializer_list<NSPoint> points, UInt32 modifiers = 0, bool secondary = false)
    {
        clock_.advance(2);
        const NSPoint* it = points.begin();
        ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, global(*it), modifiers, secondary));
        for (++it; it != points.end(); ++it)
            ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, global(*it), modifiers, secondary));
        ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, global(*(points.end() - 1)), modifiers, secondary));
    }
    void click(NSPoint point, UInt32 modifiers = 0, bool secondary = false) { drag({point}, modifiers, secondary); }

    std::vector<const NSObject*> selection() const
    {
        std::vector<const NSObject*> selected;
        const CFRef<CFArrayRef> objects = area_->prv_allSelectedObjects();
        for (const void* object : objects->values())
            selected.push_back(static_cast<const NSObject*>(object));
        std::sort(selected.begin(), selected.end());
        return selected;
    }
    static std::vector<const NSObject*> sorted(std::vector<const NSObject*> objects)
    {
        std::sort(objects.begin(), objects.end());
        return objects;
    }

    // Each window's clock starts later than the last one's, so that no press pairs with a press
    // of an earlier test.
    static double laterUptime()
    {
        static double uptime = 1000;
        return uptime += 1000;
    }
    platform::FakeClock clock_{laterUptime()};
};
