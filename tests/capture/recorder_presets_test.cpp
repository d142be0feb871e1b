// The recorder panel's settings: the movie segments kept in the Capture preferences, the export
// presets list (selection after a removal, undo, pasteboard, files, second export, the index
// repaired), and the compression choices offered for the selected record.
#include "capture/recorder_panel.h"

#include "capture/export_audio.h"
#include "capture/export_settings.h"
#include "capture/recorder_manager.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const CFStringRef kIndexKey = CFSTR("KQExportSettingsIndex");
const CFStringRef kSecondIndexKey = CFSTR("KQExport2SettingsIndex");
const CFStringRef kIntervalKey = CFSTR("KQRecorderInspectorSegmentIntervalKey");

CFRef<CFArrayRef> presetListPlist(const std::string& xml)
{
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    return CFRef<CFArrayRef>::adopt(static_cast<CFArrayRef>(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr)));
}

// A stored list of the analyst's own records, named in order.
std::string ownPresetRecords(const std::vector<std::string>& names)
{
    std::string xml = "<plist><array>";
    for (const std::string& name : names)
        xml += "<dict><key>Name</key><string>" + name + "</string><key>Video</key><dict/><key>Audio</key><dict/></dict>";
    return xml + "</array></plist>";
}

double storedPresetNumber(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double number = -1;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
}

void storePresetNumber(CFStringRef key, double value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

double segmentPreference(CFStringRef key)
{
    return Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), key);
}

class RecorderSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::scriptedPrompts().reset();
        for (CFStringRef key : {kIndexKey, kSecondIndexKey, kIntervalKey, KQRecorderSettingsKey})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }
    void TearDown() override
    {
        for (CFStringRef key : {kIndexKey, kSecondIndexKey, kIntervalKey, KQRecorderSettingsKey})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
        ZBRecorderManager::defaultManager().setAudioExportSettings(nullptr, 0);
        testsupport::scriptedPrompts().reset();
    }
    // An inspector over the analyst's records with the names given, after one shipped preset.
    std::unique_ptr<KQRecorderInspector> inspector(const std::vector<std::string>& names, bool withPreset = false)
    {
        NSUserDefaults::standardUserDefaults()->setObject_forKey(presetListPlist(ownPresetRecords(names)).get(), KQRecorderSettingsKey);
        const std::string defaults = withPreset ? "<plist><array><dict><key>Name</key><string>iPhone</string><key>ID</key>"
                                                  "<string>iPhone</string></dict></array></plist>"
                                                : "<plist><array/></plist>";
        exports_.reset();
        return std::make_unique<KQRecorderInspector>(ZBRecorderManager::defaultManager(), [this, defaults]() -> KQExportManager& {
            exports_ = std::make_unique<KQExportManager>(presetListPlist(defaults).get());
            return *exports_;
        });
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const auto& record : exports_->values())
            list.push_back(record->name);
        return list;
    }

    ScopedPreference longest_{CFSTR("Capture"), CFSTR("max_update_time")};
    ScopedPreference shortest_{CFSTR("Capture"), CFSTR("min_update_time")};
    std::unique_ptr<KQExportManager> exports_;
};

TEST_F(RecorderSettingsTest, TheSegmentIntervalShowsTheNextLargerChoice)
{
    const auto made = inspector({"A"});
    struct Case {
        double seconds;
        UInt32 index;
        bool single;
    };
    for (const Case& c : {Case{100, 5, false}, Case{0, 0, true}, Case{1000, 9, false}, Case{-5, 0, false}, Case{10, 0, false},
                          Case{11, 1, false}, Case{600, 9, false}}) {
        longest_.setDouble(c.seconds);
        EXPECT_EQ(made->movieSegmentIndex(), c.index) << c.seconds;
        EXPECT_EQ(made->singleMovieSegment(), c.single) << c.seconds;
    }
}

TEST_F(RecorderSettingsTest, ChoosingAnIntervalIsRememberedForLeavingASingleMovie)
{
    const auto made = inspector({"A"});
    made->setSingleMovieSegment(false);   // nothing chosen yet: 10 s
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 10);

    made->setMovieSegmentIndex(4);
    EXPECT_EQ(storedPresetNumber(kIntervalKey), 90);
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 90);
    made->setSingleMovieSegment(true);
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 0);
    made->setSingleMovieSegment(false);
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 90);

    made->setMovieSegmentIndex(12);   // reported, and taken as 10 s
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 10);
}

TEST_F(RecorderSettingsTest, TheSegmentDescriptionsSayNoneForASingleMovie)
{
    const auto made = inspector({"A"});
    shortest_.setDouble(20);
    longest_.setDouble(0);
    EXPECT_EQ(made->movieMinimumIntervalDescription(), "Minimum movie segments (None)");
    EXPECT_EQ(made->movieSegmentIntervalDescription(), "Movie segments (None)");
    longest_.setDouble(90);
    EXPECT_EQ(made->movieMinimumIntervalDescription(), "Minimum movie segments (20 seconds)");
    EXPECT_EQ(made->movieSegmentIntervalDescription(), "Movie segments (1 minute 30 seconds)");
    made->setMovieMinimumSegment(45);
    EXPECT_EQ(segmentPreference(CFSTR("min_update_time")), 45);
    shortest_.setDouble(12.9);
    EXPECT_EQ(made->movieMinimumSegment(), 12u);
}

TEST_F(RecorderSettingsTest, TheSegmentsPanelFollowsChangesMadeElsewhere)
{
    const auto made = inspector({"A"});
    ASSERT_NE(made->view(), nullptr);
    longest_.setDouble(240);
    EXPECT_EQ(made->segmentIntervalPopUp()->indexOfSelectedItem(), 7);
    EXPECT_EQ(made->singleSegmentButton()->state(), NSControlStateValueOff);
    longest_.setDouble(0);
    EXPECT_EQ(made->singleSegmentButton()->state(), NSControlStateValueOn);
    EXPECT_FALSE(made->segmentIntervalPopUp()->isEnabled());

    made->singleSegmentButton()->setState(NSControlStateValueOff);
    static_cast<NSResponder*>(made.get())->tryToPerform_with(CFSTR("toggleSingleSegment:"), made->singleSegmentButton());
    EXPECT_EQ(segmentPreference(CFSTR("max_update_time")), 10);
}

TEST_F(RecorderSettingsTest, RemovingARecordSelectsTheOneThatTakesItsPlace)
{
    struct Case {
        std::vector<std::string> records;
        size_t removed;
        std::vector<std::string> left;
        size_t selected;
    };
    for (const Case& c : {Case{{"A", "B", "C"}, 1, {"A", "C"}, 1}, Case{{"A", "B", "C"}, 2, {"A", "B"}, 1},
                          Case{{"A", "B"}, 1, {"A"}, 0}, Case{{"A"}, 0, {}, 0}}) {
        const auto made = inspector(c.records);
        made->setSelectionIndex(c.removed);
        made->removePreset(nullptr);
        EXPECT_EQ(names(), c.left) << c.removed;
        EXPECT_EQ(storedPresetNumber(kIndexKey), static_cast<double>(c.selected)) << c.removed;
    }
}

TEST_F(RecorderSettingsTest, AShippedPresetIsNeitherRemovedNorCut)
{
    const auto made = inspector({"A"}, true);
    ASSERT_EQ(names(), (std::vector<std::string>{"iPhone", "A"}));
    made->setSelectionIndex(0);
    made->removePreset(nullptr);
    EXPECT_FALSE(made->tableViewCutPreset());
    EXPECT_EQ(names(), (std::vector<std::string>{"iPhone", "A"}));

    made->duplicatePreset(nullptr);   // its copy is the analyst's own
    ASSERT_EQ(exports_->values().size(), 3u);
    EXPECT_TRUE(exports_->values()[2]->isEditable());
    EXPECT_NE(exports_->values()[2]->name, "iPhone");
    EXPECT_EQ(storedPresetNumber(kIndexKey), 2);
}

TEST_F(RecorderSettingsTest, AddingAndRemovingAreUndone)
{
    const auto made = inspector({"A", "B", "C"});
    made->setSelectionIndex(0);
    made->addPreset(nullptr);
    ASSERT_EQ(exports_->values().size(), 4u);
    made->undoManager()->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));

    made->setSelectionIndex(1);
    made->removePreset(nullptr);
    made->setSelectionIndex(0);
    made->undoManager()->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(storedPresetNumber(kIndexKey), 1);
    EXPECT_TRUE(exports_->values()[1]->isEditable());

    // The stored list follows every change.
    const CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(KQRecorderSettingsKey);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(CFArrayGetCount(stored), 3);
}

TEST_F(RecorderSettingsTest, APastedRecordGetsAFreeNameAfterTheSelectedOne)
{
    const auto made = inspector({"A", "B", "C"});
    made->setSelectionIndex(0);
    ASSERT_TRUE(made->tableViewCopyPreset());
    ASSERT_TRUE(made->tableViewPastePreset());
    ASSERT_EQ(exports_->values().size(), 4u);
    EXPECT_EQ(exports_->values()[1]->name, "A copy");
    EXPECT_TRUE(exports_->values()[1]->isEditable());
    EXPECT_EQ(storedPresetNumber(kIndexKey), 1);

    // Cut takes it out again; a pasteboard without a record pastes nothing.
    ASSERT_TRUE(made->tableViewCutPreset());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    NSPasteboard::generalPasteboard()->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks)).get(),
                                                        nullptr);
    EXPECT_FALSE(made->tableViewPastePreset());
    EXPECT_EQ(exports_->values().size(), 3u);
}

TEST_F(RecorderSettingsTest, TheArrowKeysMoveTheSelectionNotTheRecords)
{
    const auto made = inspector({"A", "B", "C"});
    ASSERT_NE(made->view(), nullptr);
    made->setSelectionIndex(0);
    made->tableViewUpPreset();
    EXPECT_EQ(storedPresetNumber(kIndexKey), 0);
    made->presetsTable()->tryToPerform_with(CFSTR("moveDown:"), nullptr);
    made->presetsTable()->tryToPerform_with(CFSTR("moveDown:"), nullptr);
    made->presetsTable()->tryToPerform_with(CFSTR("moveDown:"), nullptr);
    EXPECT_EQ(storedPresetNumber(kIndexKey), 2);
    EXPECT_EQ(made->presetsTable()->selectedRow(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RecorderSettingsTest, TheSecondExportIsChosenByItsPopUpItem)
{
    const auto made = inspector({"A", "B"});
    ASSERT_NE(made->view(), nullptr);
    NSPopUpButton* popUp = made->secondExportPopUp();
    ASSERT_EQ(popUp->numberOfItems(), 3);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    popUp->selectItemAtIndex(1);
    made->secondExport(popUp);
    EXPECT_EQ(storedPresetNumber(kSecondIndexKey), 0);
    EXPECT_EQ(made->secondExportPresetName(), "A");
    popUp->selectItemAtIndex(0);
    made->secondExport(popUp);
    EXPECT_EQ(storedPresetNumber(kSecondIndexKey), 1000000);
    EXPECT_EQ(made->secondExportPresetName(), std::nullopt);
}

TEST_F(RecorderSettingsTest, AStoredIndexPastTheEndIsRepairedToTheLastRecord)
{
    const auto made = inspector({"A", "B", "C", "D", "E"});
    storePresetNumber(kIndexKey, 7);
    EXPECT_EQ(made->exportPresetName(), "E");
    EXPECT_EQ(storedPresetNumber(kIndexKey), 4);
    const auto empty = inspector({});
    EXPECT_EQ(empty->exportPresetName(), std::nullopt);
}

TEST_F(RecorderSettingsTest, ARecordTravelsThroughAFileAndBadFilesAreTold)
{
    const auto made = inspector({"A"});
    const fs::path folder = fs::temp_directory_path() / ("recorder_presets_" + std::to_string(getpid()));
    fs::create_directories(folder);
    made->setSelectionIndex(0);
    ASSERT_TRUE(made->exportSelectedPresetToPath((folder / "A").string()));
    ASSERT_TRUE(made->importPresetFromPath((folder / "A").string()));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "A copy"}));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 0u);

    std::ofstream(folder / "notes.txt") << "not a preset";
    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    testsupport::scriptedPrompts().queueAnswer(0);
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_FALSE(made->importPresetFromPath((folder / "notes.txt").string()));
    const bool writable = access(locked.c_str(), W_OK) == 0;   // as root every folder is
    if (!writable)
        EXPECT_FALSE(made->exportSelectedPresetToPath((locked / "A").string()));
    ASSERT_GE(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Import failed");
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.informativeText, "Only import settings generated by export");
    if (!writable) {
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[1].alert.messageText, "Export failed");
    }
    EXPECT_EQ(exports_->values().size(), 2u);
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(folder);
}

TEST_F(RecorderSettingsTest, TheRecordUsedForRecordingReachesTheRecorder)
{
    const auto made = inspector({"A", "B"});
    exports_->values()[1]->audioFormatID = kAudioFormatMPEG4AAC;
    exports_->values()[1]->audioEncoderBitRate = 96000;
    made->setSelectionIndex(1);
    const CFDictionaryRef audio = ZBRecorderManager::defaultManager().audioExportSettings(0);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(ZBRecorderManager::defaultManager().compression().audioBitRate, 96000);
}

TEST_F(RecorderSettingsTest, DimensionsMatchTheSelectedRecord)
{
    const auto made = inspector({"A"});
    made->setSelectionIndex(0);
    KQExportSettings* record = exports_->values()[0].get();
    struct Case {
        UInt32 width, height;
        size_t entry;
    };
    const auto& dimensions = KQRecorderInspector::videoDimensions();
    ASSERT_EQ(dimensions.size(), 17u);
    for (const Case& c : {Case{1280, 720, 10}, Case{1280, 0, 0}, Case{1000, 700, 16}, Case{0, 0, 0}, Case{720, 486, 13}}) {
        record->videoWidth = c.width;
        record->videoHeight = c.height;
        EXPECT_EQ(made->selectedVideoDimension(), dimensions[c.entry]) << c.width << " x " << c.height;
    }

    record->videoWidth = 1000;
    record->videoHeight = 700;
    made->setSelectedVideoDimension(dimensions.back());
    EXPECT_EQ(record->videoWidth, 1000u);
    EXPECT_EQ(record->videoHeight, 700u);
    made->setSelectedVideoDimension(dimensions.front());
    EXPECT_EQ(record->videoWidth, 0u);
    EXPECT_EQ(record->videoHeight, 0u);
    made->setSelectedVideoDimension(dimensions[7]);
    EXPECT_EQ(record->videoWidth, 640u);
    EXPECT_EQ(record->videoHeight, 480u);
}

TEST_F(RecorderSettingsTest, SampleRatesComeFromTheDeviceRateWithoutACodec)
{
    const auto made = inspector({"A"});
    made->setSelectionIndex(0);
    ASSERT_EQ(exports_->values()[0]->audioFormatID, 0);
    EXPECT_EQ(made->audioFormatInformation(), nullptr);
    EXPECT_EQ(made->availableChannels(), std::nullopt);
    EXPECT_EQ(made->availableAudioEncodeBitRates(), std::nullopt);
    struct Case {
        double device;
        size_t count;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{48000, 21, "8.000 kHz", "48.000 kHz"}, Case{44100, 20, "8.000 kHz", "44.100 kHz"},
                          Case{6000, 1, "6.000 kHz", "6.000 kHz"}, Case{0, 1, "0.002 kHz", "0.002 kHz"}}) {
        const double rate = c.device;
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &rate));
        const void* keys[] = {AVSampleRateKey};
        const void* values[] = {number.get()};
        const auto settings = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        ZBRecorderManager::defaultManager().setAudioExportSettings(settings.get(), 0);
        const std::vector<ZBExportAudioRate> rates = made->availableSampleRates();
        ASSERT_EQ(rates.size(), c.count) << c.device;
        EXPECT_EQ(rates.front().description, c.first) << c.device;
        EXPECT_EQ(rates.back().description, c.last) << c.device;
    }
    const std::vector<ZBExportAudioRate> rates = made->availableSampleRates();
    EXPECT_EQ(rates.back().averageRate, 2.0);
}

TEST_F(RecorderSettingsTest, ACodecBringsItsOwnChoices)
{
    const auto made = inspector({"A"});
    made->setSelectionIndex(0);
    exports_->values()[0]->setAudioCodec(kAudioFormatMPEG4AAC);
    exports_->values()[0]->audioNumberOfChannels = 2;
    const ZBExportAudioCodec* codec = made->audioFormatInformation();
    ASSERT_NE(codec, nullptr);   // this machine's FFmpeg encodes AAC
    EXPECT_EQ(codec->formatID, kAudioFormatMPEG4AAC);
    EXPECT_EQ(made->availableChannels().has_value(), codec->channels.has_value());
    ASSERT_TRUE(made->availableAudioEncodeBitRates().has_value());   // the bit-rate table of AAC
    EXPECT_EQ(made->availableAudioEncodeBitRates()->size(), codec->encodeBitRates->size());
    EXPECT_TRUE(made->availableAudioChannelLayouts().has_value());
    exports_->values()[0]->audioNumberOfChannels = 0;
    EXPECT_EQ(made->availableAudioChannelLayouts(), std::nullopt);
}

}  // namespace

namespace {

TEST_F(RecorderSettingsTest, ThePicturePanelEditsTheAnalystsRecordsOnly)
{
    const auto made = inspector({"A"}, true);
    ASSERT_NE(made->view(), nullptr);
    made->setSelectionIndex(1);
    NSPopUpButton* dimensions = made->videoDimensionPopUp();
    ASSERT_TRUE(dimensions->isEnabled());
    exports_->values()[1]->videoCodec = CFStringToUTF8(AVVideoCodecH264);
    dimensions->selectItemAtIndex(10);
    static_cast<NSResponder*>(made.get())->tryToPerform_with(CFSTR("chooseVideoDimension:"), dimensions);
    EXPECT_EQ(exports_->values()[1]->videoWidth, 1280u);
    EXPECT_EQ(exports_->values()[1]->videoHeight, 720u);
    // The stored list has the edit at once.
    const CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(KQRecorderSettingsKey);
    ASSERT_NE(stored, nullptr);
    const auto edited = KQExportSettings::withUserSettings(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(stored, 1)));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->videoWidth, 1280u);

    made->setSelectionIndex(0);   // the shipped preset
    EXPECT_FALSE(dimensions->isEnabled());
    EXPECT_FALSE(made->sampleRatePopUp()->isEnabled());
}

}  // namespace
