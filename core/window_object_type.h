// How the objects of a window class are found in the window registry (ui/windows/window_registry.h): a
// window class states beside its declaration whether its windows are registered by full type or by
// base type, for example
//   template <> struct WindowObjectType<Time_Line__> : FullWindowType<TIMELINE_WINDOW> {};
//   template <> struct WindowObjectType<OUTPUT_Class__> : BaseWindowType<OUTPUT_WINDOW> {};
#pragma once

#include "core/window_types.h"

template <typename Object>
struct WindowObjectType;

template <long Type>
struct FullWindowType {
    static constexpr long fullType = Type;
};

// ClearsFirst: the lookup clears the object before looking, so that a wrong type also answers null.
template <long Type, bool ClearsFirst = false>
struct BaseWindowType {
    static constexpr long baseType = Type;
    static constexpr bool clearsFirst = ClearsFirst;
};
