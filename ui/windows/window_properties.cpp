// The registry's window properties: 'OUR_', 'TY_B' and 'TY_F' hold 32-bit values, 'POIN' the object
// pointer at its full width.
#include "ui/windows/window_registry.h"

#include <cstdint>

namespace {

constexpr PropertyCreator kCreator = 0x594C4944;   // 'YLID'
constexpr PropertyTag kOurWindow = 0x4F55525F;     // 'OUR_'
constexpr PropertyTag kTypeBase = 0x54595F42;      // 'TY_B'
constexpr PropertyTag kTypeFull = 0x54595F46;      // 'TY_F'
constexpr PropertyTag kObject = 0x504F494E;        // 'POIN'

template <typename Value>
void write(WindowRef window, PropertyTag tag, Value value)
{
    std::ignore = SetWindowProperty(window, kCreator, tag, sizeof value, &value);
}

template <typename Value>
Value read(WindowRef window, PropertyTag tag)
{
    Value value{};
    ByteCount size = 0;
    if (GetWindowProperty(window, kCreator, tag, sizeof value, &size, &value) != noErr || size != sizeof value)
        return Value{};
    return value;
}

}  // namespace

void Set_Window_Property__OUR_WINDOW(WindowRef window)
{
    write(window, kOurWindow, SInt32{1});
}

SInt32 Set_Window_Property__TYPE_BASE(WindowRef window, long baseType)
{
    write(window, kTypeBase, static_cast<SInt32>(baseType));
    return 0;
}

SInt32 Set_Window_Property__TYPE_FULL(WindowRef window, long fullType)
{
    write(window, kTypeFull, static_cast<SInt32>(fullType));
    return 0;
}

SInt32 Set_Window_Property__CLASS_PTR(WindowRef window, void* object)
{
    write(window, kObject, reinterpret_cast<std::uintptr_t>(object));
    return 0;
}

SInt32 Our_Window(WindowRef window)
{
    return read<SInt32>(window, kOurWindow);
}

SInt32 Get_Window_Property__TYPE_FULL(WindowRef window)
{
    return read<SInt32>(window, kTypeFull);
}
