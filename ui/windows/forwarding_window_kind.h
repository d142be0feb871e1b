// A window kind that hands each member on to the object of the window, so that a kind states only
// what differs. The kind names how its windows' objects are found (a function of the window; by
// default T::of); each member below forwards when T has the member of its known name, found at
// compile time, and keeps WindowKind's default when T has none:
//   contentClick  Handle_Click_In_Content(where, modifiers, clicks), (where, modifiers) or (where),
//                 with the click made local (WINDOW__Local_Click); true, with or without an object;
//   keyDown       Do_Key_Down(character, keyCode, modifiers), (character) or ();
//   selectAll     Select_All();
//   updateWindow  Update_window();
//   ribbonButtons &buttons (an INDEX_class), null without an object;
//   ribbonColour  ribbon_colour, else window_colour; false (colour untouched) without an object;
//   movieViewObject movieViewObject(), null without an object.
// Without an object the void members do nothing. A kind overrides any member whose work differs,
// finding the object with object(window). Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <concepts>

namespace forwarding_window_kind {

template <class T>
concept ClickWithCount = requires(T& object, Point where, UInt32 modifiers, UInt32 clicks) {
    object.Handle_Click_In_Content(where, modifiers, clicks);
};
template <class T>
concept ClickWithModifiers = requires(T& object, Point where, UInt32 modifiers) {
    object.Handle_Click_In_Content(where, modifiers);
};
template <class T>
concept ClickAt = requires(T& object, Point where) { object.Handle_Click_In_Content(where); };
template <class T>
concept TakesClicks = ClickWithCount<T> || ClickWithModifiers<T> || ClickAt<T>;

template <class T>
concept KeyWithCodeAndModifiers = requires(T& object, UInt8 character, UInt16 keyCode, UInt32 modifiers) {
    object.Do_Key_Down(character, keyCode, modifiers);
};
template <class T>
concept KeyCharacter = requires(T& object, UInt8 character) { object.Do_Key_Down(character); };
template <class T>
concept KeyAlone = requires(T& object) { object.Do_Key_Down(); };
template <class T>
concept TakesKeys = KeyWithCodeAndModifiers<T> || KeyCharacter<T> || KeyAlone<T>;

template <class T>
concept SelectsAll = requires(T& object) { object.Select_All(); };
template <class T>
concept Updates = requires(T& object) { object.Update_window(); };
template <class T>
concept HasButtons = requires(T& object) {
    { &object.buttons } -> std::same_as<INDEX_class*>;
};
template <class T>
concept HasRibbonColour = requires(T& object) {
    { &object.ribbon_colour } -> std::same_as<RGBColor*>;
};
template <class T>
concept HasWindowColour = requires(T& object) {
    { &object.window_colour } -> std::same_as<RGBColor*>;
};
template <class T>
concept HasMovieView = requires(T& object) {
    { object.movieViewObject() } -> std::convertible_to<MovieViewWindowObject*>;
};

}  // namespace forwarding_window_kind

// The object of a window found by its full type (Object_Ptr) or its base type (Object_Ptr_BASE), for
// classes without a lookup of their own.
template <class T, long fullType>
T* windowObjectOfFullType(WindowRef window)
{
    return static_cast<T*>(Object_Ptr(window, fullType));
}
template <class T, long baseType>
T* windowObjectOfBaseType(WindowRef window)
{
    return static_cast<T*>(Object_Ptr_BASE(window, baseType));
}

template <class T, T* (*objectOf)(WindowRef) = &T::of>
class ForwardingWindowKind : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        using namespace forwarding_window_kind;
        if constexpr (TakesClicks<T>) {
            if (T* found = objectOf(window)) {
                const WindowKindClick click = WINDOW__Local_Click(window, where, modifiers);
                if constexpr (ClickWithCount<T>)
                    found->Handle_Click_In_Content(click.where, click.modifiers, click.clicks);
                else if constexpr (ClickWithModifiers<T>)
                    found->Handle_Click_In_Content(click.where, click.modifiers);
                else
                    found->Handle_Click_In_Content(click.where);
            }
            return true;
        } else {
            return WindowKind::contentClick(window, where, modifiers);
        }
    }
    void keyDown(WindowRef window, UInt8 character, UInt16 keyCode, UInt32 modifiers) override
    {
        using namespace forwarding_window_kind;
        if constexpr (TakesKeys<T>) {
            if (T* found = objectOf(window)) {
                if constexpr (KeyWithCodeAndModifiers<T>)
                    found->Do_Key_Down(character, keyCode, modifiers);
                else if constexpr (KeyCharacter<T>)
                    found->Do_Key_Down(character);
                else
                    found->Do_Key_Down();
            }
        } else {
            WindowKind::keyDown(window, character, keyCode, modifiers);
        }
    }
    void selectAll(WindowRef window) override
    {
        if constexpr (forwarding_window_kind::SelectsAll<T>) {
            if (T* found = objectOf(window))
                found->Select_All();
        } else {
            WindowKind::selectAll(window);
        }
    }
    void updateWindow(WindowRef window) override
    {
        if constexpr (forwarding_window_kind::Updates<T>) {
            if (T* found = objectOf(window))
                found->Update_window();
        } else {
            WindowKind::updateWindow(window);
        }
    }
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        if constexpr (forwarding_window_kind::HasButtons<T>) {
            T* found = objectOf(window);
            return found ? &found->buttons : nullptr;
        } else {
            return WindowKind::ribbonButtons(window);
        }
    }
    bool ribbonColour(WindowRef window, RGBColor& colour) override
    {
        using namespace forwarding_window_kind;
        if constexpr (HasRibbonColour<T> || HasWindowColour<T>) {
            T* found = objectOf(window);
            if (!found)
                return false;
            if constexpr (HasRibbonColour<T>)
                colour = found->ribbon_colour;
            else
                colour = found->window_colour;
            return true;
        } else {
            return WindowKind::ribbonColour(window, colour);
        }
    }
    MovieViewWindowObject* movieViewObject(NSWindow* window) override
    {
        if constexpr (forwarding_window_kind::HasMovieView<T>) {
            T* found = objectOf(window->windowRef_());
            return found ? found->movieViewObject() : nullptr;
        } else {
            return WindowKind::movieViewObject(window);
        }
    }

protected:
    static T* object(WindowRef window) { return objectOf(window); }
};
