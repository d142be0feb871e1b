#include "core/files/dictionary_files.h"

#include "tests/core/files_test_folder.h"
#include "platform/cf/string.h"

#include <sys/stat.h>

#include <fstream>

namespace {

using namespace files_test;

CFRef<CFURLRef> folderURL(const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, true));
}

CFRef<CFDictionaryRef> paths(CFStringRef value)
{
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(dictionary.get(), CFSTR("paths"), value);
    return CFRef<CFDictionaryRef>::adopt(dictionary.release());
}

std::string pathsValue(CFURLRef folder, CFStringRef name)
{
    CFDictionaryRef read = reinterpret_cast<CFDictionaryRef>(1);
    EXPECT_EQ(FILE__DICTIONARY__Read_from_file(folder, name, &read), 0);
    const auto owned = CFRef<CFDictionaryRef>::adopt(read);
    const void* value = owned ? CFDictionaryGetValue(owned.get(), CFSTR("paths")) : nullptr;
    return value ? CFStringToUTF8(static_cast<CFStringRef>(value)) : "-";
}

TEST(DictionaryFiles, NamesWithSpacesAndAccentsRoundTripAndReplaceKeepsPermissions)
{
    TemporaryFolder temp;
    const auto folder = folderURL(temp.path());
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("stack shares é ü.plist"));
    EXPECT_EQ(FILE__DICTIONARY__Write_to_file(folder.get(), name.get(), paths(CFSTR("first")).get()), 0);
    EXPECT_TRUE(fs::exists(temp.path() / "stack shares é ü.plist"));
    EXPECT_EQ(pathsValue(folder.get(), name.get()), "first");

    fs::permissions(temp.path() / "stack shares é ü.plist", fs::perms(0640));
    EXPECT_EQ(FILE__DICTIONARY__Write_to_file(folder.get(), name.get(), paths(CFSTR("second")).get()), 0);
    EXPECT_EQ(pathsValue(folder.get(), name.get()), "second");
    EXPECT_EQ(fs::status(temp.path() / "stack shares é ü.plist").permissions() & fs::perms::all, fs::perms(0640));
}

TEST(DictionaryFiles, MissingDamagedOrNonDictionaryFilesReadAsNull)
{
    TemporaryFolder temp;
    const auto folder = folderURL(temp.path());
    std::ofstream(temp.path() / "damaged.plist") << "<?xml version=\"1.0\"?><plist><dict><key>";
    std::ofstream(temp.path() / "array.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>";
    for (CFStringRef name : {CFSTR("absent.plist"), CFSTR("damaged.plist"), CFSTR("array.plist")})
        EXPECT_EQ(pathsValue(folder.get(), name), "-") << CFStringToUTF8(name);
}

TEST(DictionaryFiles, MissingArgumentsAndNamesOutsideTheFolderAreRefused)
{
    TemporaryFolder temp;
    fs::create_directory(temp.path() / "inner");
    const auto inner = folderURL(temp.path() / "inner");
    const auto dictionary = paths(CFSTR("x"));
    EXPECT_EQ(FILE__DICTIONARY__Write_to_file(nullptr, CFSTR("a.plist"), dictionary.get()), -1);
    EXPECT_EQ(FILE__DICTIONARY__Write_to_file(inner.get(), nullptr, dictionary.get()), -1);
    EXPECT_EQ(FILE__DICTIONARY__Write_to_file(inner.get(), CFSTR("a.plist"), nullptr), -1);
    for (CFStringRef name : {CFSTR(""), CFSTR(".."), CFSTR("../escaped.plist")}) {
        EXPECT_EQ(FILE__DICTIONARY__Write_to_file(inner.get(), name, dictionary.get()), -1);
        CFDictionaryRef read = reinterpret_cast<CFDictionaryRef>(1);
        EXPECT_EQ(FILE__DICTIONARY__Read_from_file(inner.get(), name, &read), -1);
        EXPECT_EQ(read, nullptr);
    }
    EXPECT_FALSE(fs::exists(temp.path() / "escaped.plist"));
    EXPECT_EQ(FILE__DICTIONARY__Read_from_file(inner.get(), CFSTR("a.plist"), nullptr), -1);
}

}  // namespace
