#include "ui/windows/window_titles.h"

#include "tests/ui/fake_windows.h"

namespace {

std::string utf8(CFStringRef s)
{
    return CFStringToUTF8(s);
}

}  // namespace

TEST_F(FakeWindows, TitlesAreMadeUniqueWithTheFirstFreeNumber)
{
    NSWindow* court = shown(0);
    std::ignore = SetWindowTitleWithCFString(court->windowRef_(), CFSTR("Court"));
    WindowRef second = carbon(0);
    std::ignore = SetWindowTitleWithCFString(second, CFSTR("Court [2]"));

    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("Court")), 1);
    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("court")), 0);   // case counts
    EXPECT_EQ(Does_a_Window_Have_this_Name(CFStringRef{}), 0);

    CFStringRef title = CFStringCreateCopy(nullptr, CFSTR("Court"));
    Create_Unique_Window_Name(title);
    EXPECT_EQ(utf8(title), "Court [3]");   // the hidden window's title is taken too
    CFRelease(title);

    title = CFStringCreateCopy(nullptr, CFSTR("Pitch"));
    Create_Unique_Window_Name(title);
    EXPECT_EQ(utf8(title), "Pitch");
    CFRelease(title);
}

TEST_F(FakeWindows, NoTitleIsTakenWhileNoWindowIsVisible)
{
    WindowRef hidden = carbon(0);
    std::ignore = SetWindowTitleWithCFString(hidden, CFSTR("Court"));
    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("Court")), 0);
}

namespace {

std::string bytes(ConstStr255Param s)
{
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

void setBytes(StringPtr out, const std::string& text)
{
    out[0] = static_cast<UInt8>(text.size());
    std::copy(text.begin(), text.end(), out + 1);
}

}  // namespace

TEST_F(FakeWindows, ByteStringTitlesAreMadeUniqueIgnoringCaseAndCutTo31)
{
    std::ignore = SetWindowTitleWithCFString(shown(TIMELINE_WINDOW)->windowRef_(), CFSTR("Court"));
    std::ignore = SetWindowTitleWithCFString(shown(OUTPUT_WINDOW)->windowRef_(), CFSTR("Court [2]"));
    // A 40-character title clashes once cut to 31 characters.
    const std::string forty(40, 'a');
    const std::string cut(31, 'a');
    const auto cutTitle = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, cut.c_str(), kCFStringEncodingUTF8));
    std::ignore = SetWindowTitleWithCFString(shown(OUTPUT_WINDOW)->windowRef_(), cutTitle.get());
    std::ignore = SetWindowTitleWithCFString(carbon(0), CFSTR("Stranger"));   // not the program's own

    struct Case {
        std::string title;
        std::string unique;
    } const cases[] = {
        {"court", "court [3]"},                              // loose: Court and Court [2] are taken
        {"Pitch", "Pitch"},                                  // free: unchanged
        {"Stranger", "Stranger"},                            // only program windows count
        {forty, std::string(26, 'a') + " [2]"},              // a clash cuts the stem to 26
        {std::string(35, 'b'), std::string(31, 'b')},        // no clash, still cut to 31
    };
    for (const Case& c : cases) {
        Str255 title{};
        setBytes(title, c.title);
        Create_Unique_Window_Name(title);
        EXPECT_EQ(bytes(title), c.unique) << c.title;
    }
    EXPECT_EQ(Does_a_Window_Have_this_Name(PSTR("COURT")), 1) << "case ignored";
}

TEST_F(FakeWindows, DocumentNamesCountUpAndTitlesChangeOnlyWhenDifferent)
{
    Str255 first{};
    Str255 second{};
    Create_Unique_Window_Document_Name(first);
    Create_Unique_Window_Document_Name(second);
    ASSERT_EQ(bytes(first).rfind("Document  ", 0), 0u) << bytes(first);
    EXPECT_EQ(std::stoi(bytes(second).substr(10)), std::stoi(bytes(first).substr(10)) + 1);

    NSWindow* window = shown(TIMELINE_WINDOW);
    SetWTitle_if_different(window->windowRef_(), PSTR("Match"));
    EXPECT_EQ(utf8(window->title()), "Match");
    WINDOW__SetWTitle_if_different(nullptr, window->windowRef_(), PSTR("match"));
    EXPECT_EQ(utf8(window->title()), "match") << "case counts as a difference";
    WINDOW__SetWTitle_if_different(window, nullptr, PSTR("Final"));
    EXPECT_EQ(utf8(window->title()), "Final");
}
