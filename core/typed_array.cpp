#include "core/typed_array.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/text/styled_text_objects.h"
#include "core/text/words_lines.h"

#include <algorithm>

namespace {

CFMutableStringRef copyOf(CFStringRef string)
{
    return CFStringCreateMutableCopy(nullptr, 0, string);
}

void destroy(ARRAY_Generic_ITEM* item)
{
    if (item->string)
        CFRelease(item->string);
    TXNDeleteObject_(item->text_object);
    CFRelease_Array_and_contents(item->string_list);
    delete item;
}

}  // namespace

ARRAY_Generic::ARRAY_Generic() : index_(std::make_unique<INDEX_class>()) {}

ARRAY_Generic::~ARRAY_Generic()
{
    if (!index_)
        return;
    const SInt32 muted = g_Show_disabled;
    g_Show_disabled = 1;
    for (SInt32 i = 1; i <= index_->nu_items; ++i)
        destroy(item(i));
    g_Show_disabled = muted;
}

SInt32 ARRAY_Generic::GArray_Nu_Items() const
{
    return index_ ? index_->nu_items : 0;
}

ARRAY_Generic_ITEM* ARRAY_Generic::item(long position) const
{
    if (!index_ || position < 1 || position > index_->nu_items)
        return nullptr;
    return reinterpret_cast<ARRAY_Generic_ITEM*>(index_->Get_INDEX_item_Value(static_cast<SInt32>(position)));
}

SInt32 ARRAY_Generic::append(ARRAY_Generic_ITEM*& item)
{
    item = nullptr;
    if (!index_) {
        Bug(CFSTR("Index not defined."));
        return -1;
    }
    const SInt32 position = index_->Add_INDEX_item();
    if (position < 1)
        return -1;
    item = new ARRAY_Generic_ITEM;
    index_->Set_INDEX_item_Value(position, reinterpret_cast<SInt64>(item));
    return position;
}

SInt32 ARRAY_Generic::GArray_Append_Item(double number)
{
    ARRAY_Generic_ITEM* made = nullptr;
    const SInt32 position = append(made);
    if (made) {
        made->number = number;
        made->type = kGArrayNumber;
    }
    return position;
}

SInt32 ARRAY_Generic::GArray_Append_Item(CFStringRef string)
{
    if (!string)
        return -1;
    ARRAY_Generic_ITEM* made = nullptr;
    const SInt32 position = append(made);
    if (made) {
        made->string = copyOf(string);
        made->type = kGArrayString;
    }
    return position;
}

SInt32 ARRAY_Generic::GArray_Append_Item(CFArrayRef strings)
{
    if (!strings) {
        Bug(CFSTR("source_mut_array = 0"));
        return -1;
    }
    ARRAY_Generic_ITEM* made = nullptr;
    const SInt32 position = append(made);
    if (made) {
        made->string_list = CFArrayCreateMutable(nullptr, 0, nullptr);
        for (CFIndex i = 0; i < CFArrayGetCount(strings); ++i)
            if (const void* value = CFArrayGetValueAtIndex(strings, i))
                CFArrayAppendValue(made->string_list, copyOf(static_cast<CFStringRef>(value)));
        made->type = kGArrayString;
    }
    return position;
}

SInt32 ARRAY_Generic::GArray_Append_Item(TXNObject text)
{
    ARRAY_Generic_ITEM* made = nullptr;
    const SInt32 position = append(made);
    if (made) {
        std::ignore = TXNCreateObject_(0, &made->text_object);
        TXN_Copy_Objects(text, made->text_object);
        made->type = kGArrayText;
    }
    return position;
}

SInt32 ARRAY_Generic::GArray_Get_Item_Type(long position) const
{
    const ARRAY_Generic_ITEM* found = item(position);
    return found ? found->type : 0;
}

SInt32 ARRAY_Generic::GArray_Get_Item(long position, double& number) const
{
    const ARRAY_Generic_ITEM* found = item(position);
    number = found ? found->number : 0;
    return 0;
}

SInt32 ARRAY_Generic::GArray_Get_Item(long position, CFMutableStringRef& string) const
{
    if (string)
        CFRelease(string);
    string = nullptr;
    if (const ARRAY_Generic_ITEM* found = item(position); found && found->string)
        string = copyOf(found->string);
    return 0;
}

CFMutableStringRef ARRAY_Generic::GArray_Get_Item_cfStr_Ptr(long position) const
{
    const ARRAY_Generic_ITEM* found = item(position);
    return found ? found->string : nullptr;
}

CFMutableArrayRef ARRAY_Generic::GArray_Get_Item_CFMutableArrayRef_Ptr(long position) const
{
    const ARRAY_Generic_ITEM* found = item(position);
    return found ? found->string_list : nullptr;
}

TXNObject ARRAY_Generic::GArray_Get_Item_TXNObject_Ptr(long position) const
{
    const ARRAY_Generic_ITEM* found = item(position);
    return found ? found->text_object : nullptr;
}

void ARRAY_Generic::GArray_Show_All_Items() const
{
    for (SInt32 i = 1; i <= GArray_Nu_Items(); ++i) {
        const ARRAY_Generic_ITEM* shown = item(i);
        Show_cStr("◊", 0);
        Show_(i, 0);
        if (shown->type == kGArrayNumber) {
            Show_cStr("Db:", 0);
            Show(shown->number, 1);
        } else if (shown->string) {
            Show(shown->string, 1);
        } else if (shown->string_list) {
            Show_CFArray(shown->string_list);
        } else if (shown->type == kGArrayText) {
            Show_cStr("TXN:", 0);
            Show(static_cast<SInt64>(reinterpret_cast<std::intptr_t>(shown->text_object)), 1);
        }
    }
}

SInt32 Set_Class_Size(Str255_class*& array, long n)
{
    if (n < 0) {
        Bug(CFSTR("Set_Class_Size - too small"));
        return -1;
    }
    if (n > 1'000'000) {
        Bug(CFSTR("Set_Class_Size - too big 1000000+"));
        return -1;
    }
    auto* resized = new Str255_class[n + 1];
    resized[0].number = static_cast<SInt32>(n);
    if (array) {
        const long kept = std::min<long>(array[0].number, n);
        for (long i = 1; i <= kept; ++i)
            std::copy_n(array[i].string, 256, resized[i].string);
        delete[] array;
    }
    array = resized;
    return 0;
}
