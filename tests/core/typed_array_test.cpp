// The typed array's items and their copies, the byte-string array's resizing, and copying styled
// contents between text objects.
#include "core/text/styled_text_objects.h"
#include "core/typed_array.h"

#include "platform/appkit/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> arrayStrings(CFArrayRef list)
{
    std::vector<std::string> strings;
    for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i)
        strings.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, i))));
    return strings;
}

TEST(TypedArray, ItemsKeepTheirOwnCopiesInAppendOrder)
{
    ARRAY_Generic array;
    auto source = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Goal")));
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, nullptr));
    CFArrayAppendValue(list.get(), CFSTR("Attack"));
    CFArrayAppendValue(list.get(), nullptr);
    CFArrayAppendValue(list.get(), CFSTR("Left"));

    EXPECT_EQ(array.GArray_Append_Item(2.5), 1);
    EXPECT_EQ(array.GArray_Append_Item(source.get()), 2);
    EXPECT_EQ(array.GArray_Append_Item(list.get()), 3);
    EXPECT_EQ(array.GArray_Append_Item(static_cast<CFArrayRef>(nullptr)), -1);
    CFStringAppend(source.get(), CFSTR(" kick"));

    EXPECT_EQ(array.GArray_Nu_Items(), 3);
    const std::vector<SInt32> types{array.GArray_Get_Item_Type(1), array.GArray_Get_Item_Type(2),
                                    array.GArray_Get_Item_Type(3), array.GArray_Get_Item_Type(4),
                                    array.GArray_Get_Item_Type(0)};
    EXPECT_EQ(types, (std::vector<SInt32>{2, 3, 3, 0, 0}));
    EXPECT_EQ(CFStringToUTF8(array.GArray_Get_Item_cfStr_Ptr(2)), "Goal");
    EXPECT_EQ(arrayStrings(array.GArray_Get_Item_CFMutableArrayRef_Ptr(3)), (std::vector<std::string>{"Attack", "Left"}));
    EXPECT_EQ(array.GArray_Get_Item_cfStr_Ptr(3), nullptr);
    EXPECT_EQ(array.GArray_Get_Item_CFMutableArrayRef_Ptr(2), nullptr);

    double number = 7;
    array.GArray_Get_Item(1, number);
    EXPECT_EQ(number, 2.5);
    array.GArray_Get_Item(2, number);
    EXPECT_EQ(number, 0);
    CFMutableStringRef copy = CFStringCreateMutableCopy(nullptr, 0, CFSTR("stale"));
    array.GArray_Get_Item(2, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, array.GArray_Get_Item_cfStr_Ptr(2));
    EXPECT_EQ(CFStringToUTF8(copy), "Goal");
    array.GArray_Get_Item(3, copy);
    EXPECT_EQ(copy, nullptr);
    array.GArray_Show_All_Items();
}

TEST(TypedArray, StyledTextItemIsACopyThatTheArrayDeletes)
{
    const long live = TXNLiveObjectCount();
    TXNObject text = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &text), noErr);
    TXNSetText(text, CFSTR("Long ball"));
    {
        ARRAY_Generic array;
        EXPECT_EQ(array.GArray_Append_Item(text), 1);
        TXNSetText(text, CFSTR("changed"));
        TXNObject kept = array.GArray_Get_Item_TXNObject_Ptr(1);
        ASSERT_NE(kept, nullptr);
        EXPECT_NE(kept, text);
        EXPECT_EQ(TXNText(kept), u"Long ball");
        EXPECT_EQ(array.GArray_Get_Item_Type(1), kGArrayText);
    }
    TXNDeleteObject_(text);
    EXPECT_EQ(TXNLiveObjectCount(), live);
}

TEST(TypedArray, SetClassSizeKeepsTheFirstStrings)
{
    Str255_class* array = nullptr;
    ASSERT_EQ(Set_Class_Size(array, 3), 0);
    for (int i = 1; i <= 3; ++i) {
        array[i].string[0] = 1;
        array[i].string[1] = static_cast<unsigned char>('a' + i - 1);
    }
    auto contents = [&] {
        std::string all;
        for (int i = 1; i <= array[0].number; ++i)
            all += std::string(reinterpret_cast<const char*>(array[i].string + 1), array[i].string[0]) + "|";
        return all;
    };
    struct Case {
        long size;
        SInt32 result;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {2, 0, "a|b|"},
        {5, 0, "a|b||||"},
        {-1, -1, "a|b||||"},
        {1'000'001, -1, "a|b||||"},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set_Class_Size(array, c.size), c.result) << c.size;
        EXPECT_EQ(contents(), c.contents) << c.size;
    }
    delete[] array;
    const Rect_class empty;
    EXPECT_EQ(empty.top + empty.left + empty.bottom + empty.right, 0);
}

CFRef<CGImageRef> smallPicture()
{
    CGContextRef context = CGBitmapContextCreate(4, 4);
    auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return image;
}

// "Go fast" with "fast" bold, then a picture.
TXNObject styledSource(CGImageRef image)
{
    TXNObject source = nullptr;
    EXPECT_EQ(TXNCreateObject_(0, &source), noErr);
    TXNSetText(source, CFSTR("Go fast"));
    TXNAddRangeStyle(source, TXNRangeStyle{3, 7, false, {}, false, true});
    TXNAppendPicture(source, image);
    return source;
}

TEST(StyledTextObjects, CopyAppendsTheRangeWithItsStylesAndPictures)
{
    const auto image = smallPicture();
    TXNObject source = styledSource(image.get());
    struct Case {
        long start;
        long end;
        std::u16string text;
        long boldStart;   // -1: no bold range
        std::size_t pictures;
    };
    const std::vector<Case> cases = {
        {0, 0, u"ab: Go fast\uFFFC", 7, 1},
        {3, 0, u"ab: fast\uFFFC", 4, 1},
        {-2, 5, u"ab: Go fa", 7, 0},
        {0, 99, u"ab: Go fast\uFFFC", 7, 1},
        {0, -1, u"ab: ", -1, 0},
    };
    for (const Case& c : cases) {
        TXNObject destination = nullptr;
        EXPECT_EQ(TXNCreateObject_(0, &destination), noErr);
        TXNSetText(destination, CFSTR("ab: "));
        EXPECT_EQ(TXN_Copy_Objects(source, destination, c.start, c.end), 0);
        EXPECT_EQ(TXNText(destination), c.text) << c.start << " " << c.end;
        const auto& ranges = TXNRangeStyles(destination);
        if (c.boldStart < 0) {
            EXPECT_TRUE(ranges.empty());
        } else {
            ASSERT_EQ(ranges.size(), 1u) << c.start;
            EXPECT_TRUE(ranges[0].bold);
            EXPECT_EQ(ranges[0].start, c.boldStart);
        }
        const auto pictures = TXNPictures(destination);
        EXPECT_EQ(static_cast<std::size_t>(std::count(pictures.begin(), pictures.end(), image.get())), c.pictures);
        TXNDeleteObject_(destination);
    }
    EXPECT_EQ(TXN_Copy_Objects(source, nullptr), 0);
    TXN_Copy_Objects(source, source);
    EXPECT_EQ(TXNText(source), u"Go fast\uFFFCGo fast\uFFFC");
    TXNDeleteObject_(source);
}

}  // namespace
