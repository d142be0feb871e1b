// The presentation document of a timeline's selected instances, as the companion reads it.
#include "objects/presentation_export.h"

#include "core/cocoa_extensions.h"
#include "drawing/presentation_document.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/number.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/plist.h"
#include "remote/companion_link.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text.get(), kCFURLPOSIXPathStyle, false));
}

std::string text(CFStringRef value) { return value ? CFStringToUTF8(value) : "(null)"; }

template <typename T>
T* at(CFArrayRef list, CFIndex index)
{
    return const_cast<T*>(static_cast<const T*>(CFArrayGetValueAtIndex(list, index)));
}

class PresentationExport : public WrappedTimeline {
protected:
    PresentationExport()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-presentation-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    ~PresentationExport() override { fs::remove_all(folder_); }

    // Exports to the file and reads the document back; null when nothing was written.
    KQPresentationDocument* exportAndRead(Time_Line__* timeline, const fs::path& file, bool* written = nullptr)
    {
        bool outcome = false;
        KQPresentationExportHandler::sharedHandler().exportWithTimeline_toURL_completionHandler(
            timeline, fileURL(file).get(), [&](bool done) { outcome = done; });
        if (written)
            *written = outcome;
        const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(file.string(), 1 << 20));
        return data ? KQPresentationDocument::unarchive(data.get(), nullptr) : nullptr;
    }

    void select(SInt32 rowNumber, SInt32 instanceNumber)
    {
        row(rowNumber)->instanceAtIndex(static_cast<NSUInteger>(instanceNumber - 1))->instance()->selected = 1;
    }

    NSAutoreleasePool pool_;
    fs::path folder_;
};

TEST_F(PresentationExport, OnlySelectedInstancesGoOutWithTheirTimelineNumbersLabelsAndNotes)
{
    row(1)->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0.5, 0, 1));
    for (double start : {1.0, 5.0, 9.0})
        row(1)->addInstanceWithStartTime_endTime_makeRoom(start, start + 2.5, false);
    row(2)->addInstanceWithStartTime_endTime_makeRoom(3, 4, false);
    row(3)->addInstanceWithStartTime_endTime_makeRoom(20, 21, false);
    KQTimelineInstanceWrapper* third = row(1)->instanceAtIndex(2);
    third->appendLabel(KQInstanceLabel::labelWithName_group(CFSTR("Wide"), CFSTR("Zone")));
    third->setTranscription(CFSTR("counter attack"));
    select(1, 1);
    select(1, 3);
    select(3, 1);

    KQPresentationDocument* document = exportAndRead(timeline_, folder_ / "doc.qmDoc");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->packagePath(), nullptr) << "a timeline without a file";
    EXPECT_EQ(document->avReferencePath(), nullptr);
    ASSERT_NE(document->referringMoviePathList(), nullptr) << "no movie: an empty list, not null";
    EXPECT_EQ(CFArrayGetCount(document->referringMoviePathList()), 0);
    ASSERT_EQ(CFArrayGetCount(document->rowList()), 2) << "the row without a selected instance is left out";

    auto* goal = at<KQPresentationRow>(document->rowList(), 0);
    EXPECT_EQ(goal->number(), 1);
    EXPECT_EQ(text(goal->name()), "Goal");
    ASSERT_NE(goal->color(), nullptr);
    EXPECT_NEAR(goal->color()->greenComponent(), 0.5, 1e-4);
    ASSERT_EQ(CFArrayGetCount(goal->instanceList()), 2);
    auto* first = at<KQPresentationInstance>(goal->instanceList(), 0);
    auto* last = at<KQPresentationInstance>(goal->instanceList(), 1);
    EXPECT_EQ(first->number(), 1);
    EXPECT_EQ(first->note(), nullptr);
    ASSERT_NE(first->labelList(), nullptr);
    EXPECT_EQ(CFArrayGetCount(first->labelList()), 0);
    EXPECT_EQ(last->rowNumber(), 1);
    EXPECT_EQ(last->number(), 3) << "the number in the row, unselected instances counted";
    EXPECT_DOUBLE_EQ(last->startTime(), 9);
    EXPECT_DOUBLE_EQ(last->duration(), 2.5);
    EXPECT_DOUBLE_EQ(last->endTime(), 11.5);
    EXPECT_EQ(text(last->note()), "counter attack");
    ASSERT_EQ(CFArrayGetCount(last->labelList()), 1);
    EXPECT_EQ(text(at<KQPresentationLabel>(last->labelList(), 0)->name()), "Wide");
    EXPECT_EQ(text(at<KQPresentationLabel>(last->labelList(), 0)->group()), "Zone");
    EXPECT_EQ(at<KQPresentationRow>(document->rowList(), 1)->number(), 3);
}

TEST_F(PresentationExport, TheArchiveNamesItsClassesAndWritesNumbersAsIntegersAndTimesAsReals)
{
    row(2)->addInstanceWithStartTime_endTime_makeRoom(3, 4, false);
    select(2, 1);
    ASSERT_NE(exportAndRead(timeline_, folder_ / "kinds.qmDoc"), nullptr);
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile((folder_ / "kinds.qmDoc").string(), 1 << 20));
    const auto archive = CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr)));
    const auto* objects = static_cast<CFArrayRef>(CFDictionaryGetValue(archive.get(), CFSTR("$objects")));
    std::set<std::string> classes;
    const NSNumber* startTime = nullptr;
    const NSNumber* rowNumber = nullptr;
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        const auto* object = dynamic_cast<const NSDictionary*>(at<NSObject>(objects, i));
        if (!object)
            continue;
        if (const auto* name = static_cast<CFStringRef>(CFDictionaryGetValue(object, CFSTR("$classname"))))
            classes.insert(text(name));
        if (CFDictionaryContainsKey(object, CFSTR("startTime"))) {
            startTime = static_cast<const NSNumber*>(CFDictionaryGetValue(object, CFSTR("startTime")));
            rowNumber = static_cast<const NSNumber*>(CFDictionaryGetValue(object, CFSTR("rowNumber")));
            EXPECT_TRUE(CFDictionaryContainsKey(object, CFSTR("note"))) << "an absent note is written as null";
        }
    }
    for (const char* name : {"KQPresentationDocument", "KQPresentationRow", "KQPresentationInstance", "NSColor"})
        EXPECT_TRUE(classes.count(name)) << name;
    ASSERT_NE(startTime, nullptr);
    EXPECT_EQ(startTime->kind(), NSNumber::Kind::real);
    EXPECT_EQ(rowNumber->kind(), NSNumber::Kind::integer);
}

TEST_F(PresentationExport, WithoutTimelineAllRootValuesAreNullAndEachExportIsANewPrivateFile)
{
    KQPresentationDocument* empty = exportAndRead(nullptr, folder_ / "none.qmDoc");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->packagePath(), nullptr);
    EXPECT_EQ(empty->avReferencePath(), nullptr);
    EXPECT_EQ(empty->referringMoviePathList(), nullptr);
    EXPECT_EQ(empty->rowList(), nullptr);

    KQPresentationExportHandler& handler = KQPresentationExportHandler::sharedHandler();
    const fs::path path = handler.temporaryPlaylistFilePath();
    EXPECT_NE(path, handler.temporaryPlaylistFilePath());
    EXPECT_EQ(path.extension(), ".qmDoc");
    EXPECT_EQ(path.parent_path(), fs::path(KQPrivateTemporaryFolder()) / "Quillmatch" / "Playlist");
    EXPECT_FALSE(fs::exists(path)) << "nothing is made on disk";

    // No companion here: the documents are still written, under the names given.
    handler.exportEmptyTimeline();
    handler.exportToPlaylistWithTimeline(timeline_);
    std::set<std::string> extensions;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        extensions.insert(entry.path().extension().string());
    EXPECT_EQ(extensions, (std::set<std::string>{".empty", ".qmDoc"}));
    struct stat folder {};
    ASSERT_EQ(stat(KQPrivateTemporaryFolder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0077, 0u) << "no other user can reach the documents";
}

TEST_F(PresentationExport, AFolderThatIsAPlainFileFailsTheExport)
{
    ASSERT_TRUE(platform::writeDataToFileAtomically(
        CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("x"), 1)).get(),
        (folder_ / "plain").string()));
    bool written = true;
    EXPECT_EQ(exportAndRead(timeline_, folder_ / "plain" / "doc.qmDoc", &written), nullptr);
    EXPECT_FALSE(written);
}

// At quit only the companion that the link started is asked to quit, and only while the program
// under its process id is the companion's: a companion whose process now runs a program from
// elsewhere is left running.
TEST(PresentationCompanionAtQuit, OnlyTheLinksOwnCompanionIsAskedToQuit)
{
    const fs::path resources = fs::temp_directory_path() / ("presentation_companion_" + std::to_string(::getpid()));
    const fs::path bundle = resources / "Quillmatch64.app";
    fs::create_directories(bundle);
    fs::copy_file("/bin/sleep", bundle / "sleeper", fs::copy_options::overwrite_existing);
    auto* mainBundle = new NSBundle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(resources.string())).get());
    NSBundle::setMainBundle(mainBundle);
    GZ64Proxy* proxy = GZ64Proxy::sharedInstance();
    KQPresentationExportHandler::terminatePresentationProcess();   // none started: nothing happens

    struct Case {
        const char* program;   // what the companion's process runs once started
        bool askedToQuit;
    };
    for (const Case& c : {Case{"\"$(dirname \"$0\")/sleeper\" 30", true}, Case{"/bin/sleep 30", false}}) {
        SCOPED_TRACE(c.program);
        std::ofstream(bundle / "Quillmatch64") << "#!/bin/sh\nexec " << c.program << "\n";
        fs::permissions(bundle / "Quillmatch64", fs::perms::owner_all);
        ASSERT_TRUE(proxy->launchGZ64App());
        const platform::ProcessID pid = proxy->processIdentifier();
        const auto runs = [pid](const std::string& program) {
            for (const platform::RunningApplication& running : platform::runningApplications())
                if (running.processIdentifier == pid && fs::path(running.executablePath).filename() == program)
                    return true;
            return false;
        };
        ASSERT_TRUE(testsupport::runUntil([&] { return runs("sleeper") || runs("sleep"); }));
        KQPresentationExportHandler::terminatePresentationProcess();
        const bool ended = testsupport::runUntil([&] { return !runs("sleeper") && !runs("sleep"); }, 2.0);
        EXPECT_EQ(ended, c.askedToQuit);
        platform::terminateApplication(pid);
        ASSERT_TRUE(testsupport::runUntil([&] { return !runs("sleep") && !runs("sleeper"); }));
    }
    proxy->shutdown();
    proxy->applicationDidTerminate();
    NSBundle::setMainBundle(nullptr);
    CFRelease(mainBundle);
    fs::remove_all(resources);
}

}  // namespace
