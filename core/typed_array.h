// ARRAY_Generic: a list of typed items counted from 1, each holding its own copy of a number, a
// string, a list of strings or a styled text object; the array releases them all when it goes.
// Items are only appended. Str255_class and Set_Class_Size: a 1-based array of byte strings whose
// element 0 holds the count. Rect_class: a rectangle that starts empty. Main thread.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

#include <memory>

enum : SInt32 {
    kGArrayNumber = 2,
    kGArrayString = 3,   // a string or a list of strings
    kGArrayText = 4,
};

struct ARRAY_Generic_ITEM {
    double number = 0;
    SInt32 type = 0;
    CFMutableStringRef string = nullptr;
    TXNObject text_object = nullptr;
    CFMutableArrayRef string_list = nullptr;   // no retain callbacks: owns each string
};

class ARRAY_Generic {
public:
    ARRAY_Generic();
    ~ARRAY_Generic();
    ARRAY_Generic(const ARRAY_Generic&) = delete;
    ARRAY_Generic& operator=(const ARRAY_Generic&) = delete;

    SInt32 GArray_Nu_Items() const;
    // Each appends a copy of the value and answers its position; -1 without an index list, or for
    // a null string or list.
    SInt32 GArray_Append_Item(double number);
    SInt32 GArray_Append_Item(CFStringRef string);
    // The list's non-null elements, each as a new mutable string.
    SInt32 GArray_Append_Item(CFArrayRef strings);
    SInt32 GArray_Append_Item(TXNObject text);

    // 0 where there is no item.
    SInt32 GArray_Get_Item_Type(long position) const;
    // The item's number (0 for other kinds and missing items). 0.
    SInt32 GArray_Get_Item(long position, double& number) const;
    // Releases what string held; it becomes a new mutable copy of the item's string (the caller's),
    // or null. 0.
    SInt32 GArray_Get_Item(long position, CFMutableStringRef& string) const;
    // The item's own values, still the array's; null when the item has none.
    CFMutableStringRef GArray_Get_Item_cfStr_Ptr(long position) const;
    CFMutableArrayRef GArray_Get_Item_CFMutableArrayRef_Ptr(long position) const;
    TXNObject GArray_Get_Item_TXNObject_Ptr(long position) const;
    // Every item to the diagnostic output calls.
    void GArray_Show_All_Items() const;

private:
    ARRAY_Generic_ITEM* item(long position) const;
    SInt32 append(ARRAY_Generic_ITEM*& item);

    std::unique_ptr<INDEX_class> index_;
};

struct Str255_class {
    Str255_class() { string[0] = 0; }
    Str255 string;
    SInt32 number = 0;
};

// Resizes array to n elements after element 0 (whose number becomes n), keeping the first
// strings; a null array is created. 0; -1 (array unchanged) for n outside 0..1,000,000.
SInt32 Set_Class_Size(Str255_class*& array, long n);

struct Rect_class : Rect {
    Rect_class() : Rect{0, 0, 0, 0} {}
};
