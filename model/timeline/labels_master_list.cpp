#include "labels_master_list.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/text/bytestrings.h"

#include <string>

namespace {

constexpr std::size_t kLongestLine = 250;

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

void addLine(LABELS_TREE__MASTER_LIST___SClass& list, std::string& line)
{
    if (line.empty())
        return;
    if (line.size() == kLongestLine)
        line.replace(kLongestLine - 3, 3, "...");
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(line.data()),
                                static_cast<CFIndex>(line.size()), TRANSLATE_v2__Get_ENCODING(), false));
    list.ML_Add_Item(text.get());
    line.clear();
}

}  // namespace

SInt32 LABELS_TREE__MASTER_LIST___SClass::ML_Add_Item(CFStringRef text)
{
    if (!text)
        return 0;
    const SInt32 n = ML_Add_Item();
    items.back()->label = mutableCopy(text);
    return n;
}

SInt32 LABELS_TREE__MASTER_LIST___SClass::ML_Add_Item()
{
    items.push_back(std::make_unique<Labels_Master_List___ITEM_class>());
    return count();
}

SInt32 LABELS_TREE__MASTER_LIST___SClass::ML_Set_Group_for_Item(SInt32 item, SInt32 group, CFStringRef text)
{
    if (item < 1) {
        Bug(CFSTR("item value too small"));
        return -3;
    }
    if (item > count()) {
        Bug(CFSTR("item value too large"));
        return -3;
    }
    if (group < 1) {
        Bug(CFSTR("group num too small."));
        return -1;
    }
    if (group > kMasterListGroups) {
        Bug(CFSTR("group num too big."));
        return -1;
    }
    if (!text)
        return -2;
    items[item - 1]->groups[group - 1] = mutableCopy(text);
    return 0;
}

const Labels_Master_List___ITEM_class* LABELS_TREE__MASTER_LIST___SClass::item(SInt32 n) const
{
    return n >= 1 && n <= count() ? items[n - 1].get() : nullptr;
}

void LABELS_TREE__MASTER_LIST___SClass::Show_All(CFStringRef caption) const
{
    KQpcn(caption);
    KQpc(count());
    for (const auto& entry : items) {
        KQpcn(entry->label ? entry->label.get() : CFSTR(""));
        for (const auto& group : entry->groups)
            KQpc(group ? group.get() : CFSTR("-"));
    }
}

SInt32 LABELS_TREE__MASTER_LIST___Create_new_Master_List_from_OLD_format(LABELS_TREE__MASTER_LIST___SClass* list,
                                                                       Handle text)
{
    if (!list) {
        Bug(CFSTR("c_master_list - not allocated 1"));
        return -1;
    }
    if (!text || !*text)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(*text);
    const Size size = GetHandleSize(text);
    std::string line;
    for (Size i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c == '\v' || c == '\r')
            addLine(*list, line);
        else if (line.size() < kLongestLine)
            line.push_back(c);
    }
    addLine(*list, line);
    list->Show_All(CFSTR("Master list"));
    return 0;
}
