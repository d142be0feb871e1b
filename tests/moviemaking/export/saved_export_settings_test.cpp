// The saved settings of the chosen movie exporter that exports through the queue hand on: only
// those of a QuickTime movie exporter, only when the engine takes them, and rewritten whole.
#include "moviemaking/export/saved_export_settings.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/atom_container.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/movie_model.h"

#include <gtest/gtest.h>

namespace {

using platform::media::fourCharCodeOf;
using platform::media::MovieExportSettings;

CFRef<CFDataRef> data(const std::vector<UInt8>& bytes)
{
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
}

// A stored exporter entry of that name and subtype with those settings.
CFRef<CFDictionaryRef> entry(const char* name, const char* subtype, const char* settingsKey, const std::vector<UInt8>& settings)
{
    SInt64 type = fourCharCodeOf(subtype);
    CFRef<CFMutableDictionaryRef> made = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(made.get(), CFSTR("name"), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get());
    CFDictionarySetValue(made.get(), CFSTR("subtype"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &type)).get());
    CFDictionarySetValue(made.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(settingsKey)).get(), data(settings).get());
    return CFRef<CFDictionaryRef>::retain(made.get());
}

class SavedExportSettingsTest : public testing::Test {
protected:
    void TearDown() override
    {
        defaults_->removeObjectForKey(CFSTR("SAVE__WX_available_components"));
        defaults_->removeObjectForKey(CFSTR("SAVE__WX_movie_export_name"));
    }

    void save(const char* chosen, std::initializer_list<CFDictionaryRef> entries)
    {
        std::vector<const void*> values(entries.begin(), entries.end());
        CFRef<CFArrayRef> list = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        defaults_->setObject_forKey(list.get(), CFSTR("SAVE__WX_available_components"));
        defaults_->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen)).get(),
                                    CFSTR("SAVE__WX_movie_export_name"));
    }

    NSUserDefaults* defaults_ = NSUserDefaults::standardUserDefaults();
};

TEST_F(SavedExportSettingsTest, OnlyUsableSettingsOfTheChosenMovieExporterTravel)
{
    MovieExportSettings jpeg;
    jpeg.videoCodec = fourCharCodeOf("jpeg");
    jpeg.width = 320;
    // The exporter's settings with fast start beside them, as a save panel keeps them.
    std::vector<UInt8> stored = platform::media::MovieExportSettingsToAtoms(jpeg);
    std::optional<QTAtomContainer> container = QTAtomContainer::fromBytes(stored.data(), stored.size());
    ASSERT_TRUE(container);
    QTAtom saveAtom = container->insertChild(kParentAtomIsContainer, fourCharCodeOf("save"), 1, std::nullopt);
    container->insertChild(saveAtom, fourCharCodeOf("fast"), 1, std::vector<UInt8>{1});
    MovieExportSettings unknown;
    unknown.videoCodec = fourCharCodeOf("xyzw");
    const std::vector<UInt8> refused = platform::media::MovieExportSettingsToAtoms(unknown);

    EXPECT_FALSE(savedMovieExportSettings());   // nothing saved
    save("QuickTime Movie", {entry("MPEG-4", "M4VP", "settings", stored).get(),
                             entry("QuickTime Movie", "MooV", "settings", container->bytes()).get()});
    EXPECT_EQ(savedMovieExportSettings(), platform::media::MovieExportSettingsToAtoms(jpeg));
    save("MPEG-4", {entry("MPEG-4", "M4VP", "settings", stored).get()});
    EXPECT_FALSE(savedMovieExportSettings());   // not a QuickTime movie exporter
    save("QuickTime Movie", {entry("QuickTime Movie", "MooV", "settings", refused).get()});
    EXPECT_FALSE(savedMovieExportSettings());   // the engine refuses them
    save("Absent", {entry("QuickTime Movie", "MooV", "settings", stored).get()});
    EXPECT_FALSE(savedMovieExportSettings());   // the chosen name is not stored
}

}  // namespace
