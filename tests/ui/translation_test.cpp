#include "ui/translation.h"

#include "core/text/bytestrings.h"
#include "core/text/string_conversions.h"
#include "support/environment.h"
#include "translation_support.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace translation_test;

std::string bytes(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

std::string translated(CFStringRef english) { return utf8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english))); }

TEST(Translation, TablesOfTheBundleTranslateMessages)
{
    BundleScope bundle(sourceResources());
    struct Case {
        SInt32 language;
        const char* english;
        const char* expected;
    };
    const Case cases[] = {
        {kLanguageGerman, "Cancel", "Abbrechen"},
        {kLanguageGerman, "Do you wish to save changes to '**1**'?", "Möchten Sie die Änderungen an „**1**“ sichern?"},
        {kLanguageGerman, "Not a text of the program", "Not a text of the program"},
        {kLanguageEnglish, "Cancel", "Cancel"},
        {kLanguageFrench, "Cancel", "Cancel"},   // no French table
        {kLanguageGerman, "Cancel", "Abbrechen"},   // and back
    };
    for (const Case& c : cases) {
        LanguageScope language(c.language);
        EXPECT_EQ(translated(string(c.english)), c.expected) << c.english << " in " << c.language;
    }

    LanguageScope german(kLanguageGerman);
    EXPECT_EQ(utf8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MENU(CFSTR("Edit")))), "Bearbeiten");
    EXPECT_EQ(utf8(KQTranslate(CFSTR("Notes"), CFSTR("heading"))), "Notizen");
    EXPECT_EQ(utf8(p_version(nullptr)->liveTranscriptionTitle()), "Notizen");
}

TEST(Translation, ByteStringForms)
{
    BundleScope bundle(sourceResources());
    LanguageScope german(kLanguageGerman);
    const std::string march = "M\x8Arz";   // "März" in the system encoding

    Str255 text;
    Copy_(text, PSTR("March"));
    EXPECT_EQ(TRANSLATE_v2__MESSAGE_pStr(text), 0);
    EXPECT_EQ(bytes(text), march);
    Copy_(text, PSTR("Not a text of the program"));
    TRANSLATE_v2__MENU_pStr(text);
    EXPECT_EQ(bytes(text), "Not a text of the program");

    Str255 out = "\x03old";
    EXPECT_EQ(TRANSLATE_v2__MESSAGE(PSTR("March"), out), 0);
    EXPECT_EQ(bytes(out), march);
    EXPECT_EQ(utf8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(PSTR("March")))), "März");
    EXPECT_EQ(utf8(CFRef<CFMutableStringRef>::adopt(TRANSLATE_v2__MESSAGE_mut(PSTR("Yes")))), "Ja");

    Copy_(text, PSTR("May"));
    Translate_LIST(1, text);
    EXPECT_EQ(bytes(text), "Mai");
    {
        LanguageScope english(kLanguageEnglish);
        Copy_(text, PSTR("May"));
        Translate_LIST(1, text);
        EXPECT_EQ(bytes(text), "May");
    }

    // The copying form honours the skip count, then translates.
    Str255 destination = "\x03old";
    g_dont_Translate_LIST = 2;
    Translate_LIST(7, PSTR("March"), destination);
    Translate_LIST(7, PSTR("March"), destination);
    EXPECT_EQ(g_dont_Translate_LIST, 0);
    EXPECT_EQ(bytes(destination), "old");
    Translate_LIST(7, PSTR("March"), destination);
    EXPECT_EQ(bytes(destination), march);
}

TEST(Translation, TranslationsThatCannotServeFallBackToTheEnglish)
{
    ResourceFolder resources;
    const std::string tooLong(300, 'x');
    resources.writeTable("TRANS_MAIN_German.plist", {
        {"Empty", ""},
        {"Too long", tooLong},
        {"%d files", "%d Dateien"},
        {"%d of %d", "%2$d von %1$d"},
        {"%@ in %@", "%@ in %@ (%@)"},
        {"%d clips", "%@ Clips"},
        {"%s", "%s %n"},
        {"%ld rows", "%d Zeilen"},
        {"Done 100%", "Fertig 100 %"},
        {"Width %*d", "Breite %d"},
    });
    BundleScope bundle(resources.path());
    LanguageScope german(kLanguageGerman);
    struct Case {
        const char* english;
        const char* expected;
    };
    const Case cases[] = {
        {"Empty", "Empty"},
        {"Missing", "Missing"},
        {"Too long", tooLong.c_str()},
        {"%d files", "%d Dateien"},
        {"%d of %d", "%2$d von %1$d"},
        {"%@ in %@", "%@ in %@"},       // one argument more
        {"%d clips", "%d clips"},       // an object read where a number is passed
        {"%s", "%s"},                   // a conversion added
        {"%ld rows", "%ld rows"},       // a narrower number
        {"Done 100%", "Fertig 100 %"},  // no conversion on either side
        {"Width %*d", "Width %*d"},     // the width argument dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(translated(string(c.english)), c.expected) << c.english;

    // Byte strings receive only what fits.
    Str255 out = "\x03old";
    TRANSLATE_v2__MESSAGE(PSTR("Too long"), out);
    EXPECT_EQ(bytes(out), "");
    Str255 text;
    Copy_(text, PSTR("Too long"));
    TRANSLATE_v2__MESSAGE_pStr(text);
    EXPECT_EQ(bytes(text), "Too long");

    // Formats are filled in the translation only when it reads the same arguments.
    EXPECT_EQ(utf8(f_localizedStringWithFormat_comment(CFSTR("%d files"), CFSTR(""), 3)), "3 Dateien");
    EXPECT_EQ(utf8(f_localizedStringWithFormat_comment(CFSTR("%d clips"), CFSTR(""), 3)), "3 clips");
}

TEST(Translation, DamagedTablesCountAsEmpty)
{
    const std::vector<std::string> damaged = {
        "not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>Cancel</string></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Cancel</key><integer>4</integer></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Cancel</key><string>Abbr",
        "",
    };
    LanguageScope german(kLanguageGerman);
    for (const std::string& content : damaged) {
        ResourceFolder resources;
        resources.writeFile("TRANS_MAIN_German.plist", content);
        BundleScope bundle(resources.path());
        EXPECT_EQ(translated(CFSTR("Cancel")), "Cancel") << content;
    }

    ResourceFolder resources;
    resources.writeFile("TRANS_MAIN_German.plist", "");
    std::filesystem::resize_file(resources.path() / "translations" / "TRANS_MAIN_German.plist", kStringTableMaxBytes + 1);
    BundleScope bundle(resources.path());
    EXPECT_EQ(translated(CFSTR("Cancel")), "Cancel");
}

TEST(Translation, TestLanguageMarksUntranslatedTexts)
{
    ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_Aus_English.plist", {{"Cancel", "Cancel, mate"}});
    BundleScope bundle(resources.path());
    LanguageScope test(kLanguageAustralian);
    EXPECT_EQ(translated(CFSTR("Cancel")), "Cancel, mate");
    EXPECT_EQ(translated(CFSTR("Close")), "Close---?-?-?---");
    EXPECT_EQ(translated(CFSTR("-------- rule")), "-------- rule");
    EXPECT_EQ(translated(CFSTR("Close---?-?-?---")), "Close---?-?-?---");
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = 1;
    EXPECT_EQ(translated(CFSTR("Close")), "Close");
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = 0;
}

TEST(Translation, OwnershipOfTheForms)
{
    const CFRef<CFStringRef> english = string("Save");
    const CFIndex before = CFGetRetainCount(english);
    for (CFStringRef created : {TRANSLATE_v2__MESSAGE(english), TRANSLATE_v2__MENU(english),
                                TRANSLATE_v2__cfStr(english, PSTR("TRANS_MAIN_English")), f_localizedCopy(english)}) {
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(CFEqual(created, english));
        CFRelease(created);
    }
    EXPECT_EQ(CFGetRetainCount(english), before);

    EXPECT_EQ(TRANSLATE_v2__MESSAGE(static_cast<CFStringRef>(nullptr)), nullptr);
    EXPECT_EQ(TRANSLATE_v2__MESSAGE_mut(static_cast<CFStringRef>(nullptr)), nullptr);
    EXPECT_EQ(TRANSLATE_v2__cfStr(nullptr, PSTR("TRANS_MAIN_English")), nullptr);
    EXPECT_EQ(TRANSLATE_NSString(nullptr), nullptr);
    EXPECT_EQ(f_localize(nullptr), nullptr);

    const CFRef<CFStringRef> empty = string("");
    const CFRef<CFStringRef> same = CFRef<CFStringRef>::adopt(f_localizedCopy(empty));
    EXPECT_EQ(same.get(), empty.get());
}

class EnvironmentScope {
public:
    EnvironmentScope(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~EnvironmentScope()
    {
        for (const auto& [name, value] : saved_)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Translation, InterfaceLanguageFromTheBundleAndThePreferredLanguages)
{
    struct Case {
        const char* setting;
        const char* preferred;
        SInt32 expected;
        const char* table;
    };
    const Case cases[] = {
        {"German", "", kLanguageGerman, "TRANS_MAIN_German"},
        {"gERMAN", "de_DE.UTF-8", kLanguageGerman, "TRANS_MAIN_German"},
        {"Portuguese", "", kLanguagePortuguese, "TRANS_MAIN_UNNAMED"},
        {"Australian English", "", kLanguageEnglish, "TRANS_MAIN_English"},
        {"Klingon", "", kLanguageEnglish, "TRANS_MAIN_English"},
        {"English", "ar", kLanguageArabic, "TRANS_MAIN_Arabic"},
        {"English", "ar_EG", kLanguageEnglish, "TRANS_MAIN_English"},
        {"Greek", "", kLanguageGreek, "TRANS_MAIN_Greek"},
    };
    LanguageScope restore(kLanguageEnglish);
    for (const Case& c : cases) {
        ResourceFolder resources;
        resources.writeTable("en/DEFAULT_LANGUAGE_TABLE.plist", {{"DEFAULT_LANGUAGE", c.setting}});
        BundleScope bundle(resources.path());
        EnvironmentScope environment({{"LANGUAGE", c.preferred}});
        EXPECT_EQ(LANGUAGE__setup_gLANGUAGE_for_country_code(), 0);
        EXPECT_EQ(gLANGUAGE, c.expected) << c.setting << " / " << c.preferred;
        Str255 table;
        TRANSLATE_v2__Get_File_Name_Extension_for_Language(gLANGUAGE, PSTR("TRANS_MAIN"), table);
        EXPECT_EQ(bytes(table), c.table);
    }
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, 0);   // the Greek case chose the system font
    FONT__g_PREFERENCE_Font_Type = 1024;

    EnvironmentScope environment({{"LANGUAGE", "de-AT:de"}, {"LANG", "C"}});
    const auto bundle = CFRef<NSBundle*>::adopt(new NSBundle(string(sourceResources().string())));
    EXPECT_EQ(utf8(bundle->localization()), "de");
    EXPECT_EQ(utf8(Language_string_in_Preference()), "de-AT");
}

TEST(Translation, MessageBoxesAskInTheInterfaceLanguage)
{
    BundleScope bundle(sourceResources());
    LanguageScope german(kLanguageGerman);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();

    Copy_(g_Msg_REPLACE_1, PSTR("Match.tl"));
    prompts.queueAnswer(2);
    EXPECT_EQ(MSG_YES_NO_CANCEL_trans(PSTR("Do you wish to save changes to '**1**'?")), 3);
    Copy_(g_2nd_Msg_button_str, PSTR("Discard"));
    prompts.queueAnswer(0);
    EXPECT_EQ(MSG_YES_NO_trans(PSTR("Cannot update movie resource.")), 1);
    prompts.queueAnswer(0);
    EXPECT_EQ(MSG_trans(PSTR("The file '**1**' does not look like a movie.")), 0);
    EXPECT_EQ(MSG_YES_NO_CANCEL_trans(PSTR("")), -1);
    prompts.queueAnswer(0);
    EXPECT_EQ(Msg(2.5), 0);

    struct Shown {
        std::string text;
        std::vector<std::string> buttons;
    };
    const Shown expected[] = {
        {"Möchten Sie die Änderungen an „Match.tl“ sichern?", {"Ja", "Nein", "Abbrechen"}},
        {"Die Filmressource kann nicht aktualisiert werden.", {"Ja", "Discard"}},
        {"Die Datei „**1**“ scheint kein Film zu sein.", {"OK"}},   // the slot was used up
        {"2.5", {"OK"}},
    };
    ASSERT_EQ(prompts.shown().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(prompts.shown()[i].alert.messageText, expected[i].text);
        EXPECT_EQ(prompts.shown()[i].alert.buttons, expected[i].buttons);
    }
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    EXPECT_EQ(g_2nd_Msg_button_str[0], 0);
}

TEST(Translation, NumbersTypedInMultibyteLanguages)
{
    struct Case {
        std::string typed;
        double expected;
    };
    const Case cases[] = {
        {"\x82\x50\x82\x51\x81\x44\x82\x54", 12.5},   // full-width "12.5" (full-width full stop)
        {"\x82\x50\x81\x42\x82\x54", 1.5},            // ideographic full stop
        {"-3", 3},
        {"7 kg", 7},
        {"\x82", 0},                                  // a pair cut off by the end of the text
        {"", 0},
    };
    for (const Case& c : cases) {
        Str255 text;
        text[0] = static_cast<unsigned char>(c.typed.size());
        std::copy(c.typed.begin(), c.typed.end(), text + 1);
        EXPECT_DOUBLE_EQ(pStr_to_double_MULTIBYTE_LANGUAGE(text), c.expected) << c.typed;
    }
}

TEST(Translation, MultibyteLanguages)
{
    for (SInt32 code : {kLanguageJapanese, kLanguageThai, kLanguageRussian, kLanguageKorean, kLanguageChineseSimplified}) {
        LanguageScope language(code);
        EXPECT_TRUE(TRANSLATE_v2__Is_Language_MULTIBYTE()) << code;
        EXPECT_EQ(Get_OFFSET_from_English_for_language_Translation(), code - 3);
    }
    for (SInt32 code : {kLanguageEnglish, kLanguageGerman, kLanguageGreek, kLanguageArabic}) {
        LanguageScope language(code);
        EXPECT_FALSE(TRANSLATE_v2__Is_Language_MULTIBYTE()) << code;
    }
}

}  // namespace
