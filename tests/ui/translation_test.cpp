#include "ui/translation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool sameBytes(ConstStr255Param a, ConstStr255Param b)
{
    return std::memcmp(a, b, a[0] + 1) == 0;
}

TEST(Translation, ThreeArgumentListHonoursSkipCount)
{
    Str255 destination = "\x03old";
    g_dont_Translate_LIST = 2;
    EXPECT_EQ(Translate_LIST(7, PSTR("Goals"), destination), 0);
    EXPECT_EQ(g_dont_Translate_LIST, 1);
    EXPECT_EQ(Translate_LIST(7, PSTR("Goals"), destination), 0);
    EXPECT_EQ(g_dont_Translate_LIST, 0);
    EXPECT_TRUE(sameBytes(destination, PSTR("old")));

    EXPECT_EQ(Translate_LIST(7, PSTR("Goals"), destination), 0);
    EXPECT_EQ(g_dont_Translate_LIST, 0);
    EXPECT_TRUE(sameBytes(destination, PSTR("Goals")));
}

TEST(Translation, CreateFormsHandOverNewReferences)
{
    CFRef<CFStringRef> english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Save"));
    CFIndex before = CFGetRetainCount(english);

    CFStringRef message = TRANSLATE_v2__MESSAGE(english);
    CFStringRef menu = TRANSLATE_v2__MENU(english);
    CFStringRef table = TRANSLATE_v2__cfStr(english, PSTR("TRANS_MAIN"));
    for (CFStringRef created : {message, menu, table}) {
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(CFEqual(created, english));
        CFRelease(created);
    }
    EXPECT_EQ(CFGetRetainCount(english), before);

    EXPECT_EQ(TRANSLATE_NSString(english), english.get());
    EXPECT_EQ(KQTranslate(english, CFSTR("1 hour")), english.get());
    EXPECT_EQ(CFGetRetainCount(english), before);

    EXPECT_EQ(TRANSLATE_v2__MESSAGE(static_cast<CFStringRef>(nullptr)), nullptr);
    EXPECT_EQ(TRANSLATE_v2__cfStr(nullptr, PSTR("TRANS_MAIN")), nullptr);

    CFRef<CFStringRef> fromBytes = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(PSTR("Save")));
    EXPECT_TRUE(CFEqual(fromBytes, english));
}

TEST(Translation, MultibyteLanguages)
{
    const SInt32 saved = gLANGUAGE;
    for (SInt32 language : {kLanguageJapanese, kLanguageThai, kLanguageRussian, kLanguageKorean,
                            kLanguageChineseSimplified}) {
        gLANGUAGE = language;
        EXPECT_TRUE(TRANSLATE_v2__Is_Language_MULTIBYTE()) << language;
    }
    for (SInt32 language : {kLanguageEnglish, kLanguageGerman, kLanguageGreek, kLanguageArabic}) {
        gLANGUAGE = language;
        EXPECT_FALSE(TRANSLATE_v2__Is_Language_MULTIBYTE()) << language;
    }
    gLANGUAGE = saved;
}

}  // namespace
