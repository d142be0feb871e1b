// Files replaced whole: permissions kept or taken from the umask, several files replaced as one,
// and fresh files left by killed processes removed.
#include "platform/saving/replacement_file.h"

#include "platform/saving/commit_journal.h"
#include "platform/saving/replacement_package.h"

#include "core/files_test_folder.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace files_test;
using platform::saving::ReplacementFile;

bool replace(const fs::path& target, const std::string& bytes)
{
    ReplacementFile file(target.string());
    return file.write(bytes) && file.commit();
}

TEST(ReplacementFile, PermissionsOfTheReplacedFileOrFromTheUmask)
{
    struct Case {
        const char* what;
        int before;   // -1: no file yet
        mode_t mask;
        mode_t after;
    };
    const Case cases[] = {
        {"private file stays private", 0600, 022, 0600},
        {"group-readable stays so", 0640, 077, 0640},
        {"executable stays so", 0755, 077, 0755},
        {"new file under 022", -1, 022, 0644},
        {"new file under 077", -1, 077, 0600},
    };
    TemporaryFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = temp.path() / c.what;
        if (c.before >= 0) {
            temp.file(c.what, "old");
            ASSERT_EQ(chmod(target.c_str(), static_cast<mode_t>(c.before)), 0);
        }
        ScopedUmask mask(c.mask);
        ASSERT_TRUE(replace(target, "new"));
        EXPECT_EQ(contentsOf(target), "new");
        EXPECT_EQ(permissionsOf(target), c.after);
    }
}

TEST(ReplacementFile, ACopyTakesTheContentAndPermissionsOfItsSource)
{
    TemporaryFolder temp;
    const fs::path source = temp.file("source", std::string(200'000, 'x') + "end");
    chmod(source.c_str(), 0600);
    ScopedUmask mask(022);
    {
        ReplacementFile copy((temp.path() / "copy").string());
        ASSERT_TRUE(copy.copyFrom(source.string()));
        ASSERT_TRUE(copy.commit());
    }
    EXPECT_EQ(contentsOf(temp.path() / "copy"), contentsOf(source));
    EXPECT_EQ(permissionsOf(temp.path() / "copy"), 0600u);

    {
        ReplacementFile missing((temp.path() / "other").string());
        EXPECT_FALSE(missing.copyFrom((temp.path() / "missing").string()));
    }
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"copy", "source"}));
}

// A move that keeps the target: into a free name the file arrives whole and the source goes; onto a
// taken name nothing moves and nothing is left beside the target. Across file systems (the shared
// memory folder, where it is another one) the same holds for the copy.
TEST(ReplacementFile, AMoveNeverReplacesAFileOfTheTargetName)
{
    TemporaryFolder here;
    std::string pattern = "/dev/shm/quillmatch-move-XXXXXX";
    struct stat hereStatus {}, shmStatus {};
    const bool otherFileSystem = stat(here.path().c_str(), &hereStatus) == 0 && mkdtemp(pattern.data()) &&
                                 stat(pattern.c_str(), &shmStatus) == 0 && shmStatus.st_dev != hereStatus.st_dev;
    std::vector<fs::path> folders{here.path() / "target"};
    fs::create_directories(folders[0]);
    if (otherFileSystem)
        folders.push_back(pattern);
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        const fs::path source = here.file("movie.m4v", "the movie");
        ASSERT_TRUE(platform::saving::moveFileKeepingTarget(source.string(), (folder / "movie.m4v").string()));
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(contentsOf(folder / "movie.m4v"), "the movie");

        const fs::path again = here.file("movie.m4v", "another movie");
        errno = 0;
        EXPECT_FALSE(platform::saving::moveFileKeepingTarget(again.string(), (folder / "movie.m4v").string()));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(contentsOf(again), "another movie");
        EXPECT_EQ(contentsOf(folder / "movie.m4v"), "the movie");
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"movie.m4v"}));
        fs::remove(again);
    }
    if (otherFileSystem)
        fs::remove_all(pattern);
    else
        std::printf("The shared memory folder is on the same file system: the copy across file systems is not tried.\n");
}

// A first write is in place, whole, when its commit returns, its synchronisation left to the
// background; a write over an existing file replaces it whole. The background work copes with a
// file removed before its turn.
TEST(ReplacementFile, ANewFileIsInPlaceAtOnceAndFlushedLater)
{
    using platform::saving::Durability;
    TemporaryFolder temp;
    const fs::path target = temp.path() / "settings";
    const fs::path removed = temp.path() / "removed";
    for (int round = 0; round < 2; ++round) {
        ReplacementFile file(target.string());
        ASSERT_TRUE(file.write("round " + std::to_string(round)));
        ASSERT_TRUE(file.commit(Durability::newFileFlushedLater));
        EXPECT_EQ(contentsOf(target), "round " + std::to_string(round));
    }
    {
        ReplacementFile file(removed.string());
        ASSERT_TRUE(file.write("gone"));
        ASSERT_TRUE(file.commit(Durability::newFileFlushedLater));
    }
    fs::remove(removed);
    platform::saving::waitForBackgroundFlushes();
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"settings"}));
}

// Writes "new <name>" to both targets and commits them together.
bool replaceBoth(const fs::path& first, const fs::path& second)
{
    ReplacementFile a(first.string());
    ReplacementFile b(second.string());
    if (!a.write("new " + first.filename().string()) || !b.write("new " + second.filename().string()))
        return false;
    const std::vector<ReplacementFile*> both{&a, &b};
    return platform::saving::commitTogether(both);
}

TEST(ReplacementFile, FilesCommittedTogetherAllChangeOrNone)
{
    TemporaryFolder temp;
    const fs::path first = temp.file("first", "old first");
    const fs::path second = temp.file("second", "old second");
    ASSERT_TRUE(replaceBoth(first, second));
    EXPECT_EQ(contentsOf(first), "new first");
    EXPECT_EQ(contentsOf(second), "new second");

    // The last rename fails (a folder is in the way): the first file gets its previous content back.
    temp.file("first", "old first");
    chmod(first.c_str(), 0600);
    const fs::path blocked = temp.folder("blocked");
    temp.file("blocked/inside", "x");
    EXPECT_FALSE(replaceBoth(first, blocked));
    EXPECT_EQ(contentsOf(first), "old first");
    EXPECT_EQ(permissionsOf(first), 0600u);

    // A first file that did not exist is removed again.
    EXPECT_FALSE(replaceBoth(temp.path() / "fresh", blocked));
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"blocked", "first", "second"}));

    // Targets in two folders are not committed together.
    const fs::path elsewhere = temp.file("other/second", "old second");
    EXPECT_FALSE(replaceBoth(first, elsewhere));
    EXPECT_EQ(contentsOf(first), "old first");
    EXPECT_EQ(contentsOf(elsewhere), "old second");
}

TEST(ReplacementFile, FreshFilesOfGoneProcessesAreRemovedAtTheNextSaveOfTheirTarget)
{
    TemporaryFolder temp;
    const std::string gone = std::to_string(endedProcessId());
    const std::vector<std::string> kept = {
        ".Match.TLcodes.1.0.part",                      // a live process
        ".Other.TLcodes." + gone + ".0.part",           // another target
        "Match.TLcodes." + gone + ".0.part",            // not hidden
        ".Match.TLcodes." + gone + ".x.part",           // not a number
        ".Match.TLcodes." + gone + "..part",            // no number
        ".Match.TLcodes." + gone + ".0.part.keep",      // another ending
        ".Match.TLcodes." + gone + ".0",                // no ending
        ".Match." + gone + ".0.part",                   // a shorter name
    };
    for (const std::string& name : kept)
        temp.file(name, "x");
    temp.file(".Match.TLcodes." + gone + ".0.part", "stale");
    temp.file(".Match.TLcodes." + gone + ".17.part", "stale");
    temp.folder(".Match.TLcodes." + gone + ".2.part");   // not a file

    ASSERT_TRUE(replace(temp.path() / "Match.TLcodes", "saved"));

    std::vector<std::string> expected = kept;
    expected.push_back("Match.TLcodes");
    expected.push_back(".Match.TLcodes." + gone + ".2.part");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(temp.path()), expected);

    // Every name: the others of gone processes go too.
    platform::saving::removeStaleReplacements(temp.path().string(), "");
    EXPECT_FALSE(fs::exists(temp.path() / (".Other.TLcodes." + gone + ".0.part")));
    EXPECT_FALSE(fs::exists(temp.path() / (".Match." + gone + ".0.part")));
    EXPECT_TRUE(fs::exists(temp.path() / ".Match.TLcodes.1.0.part"));
}

// A journal beside a document is rolled back only when an ended process wrote it and it names only
// that process's own fresh files of plain names in the folder; another of an ended process goes
// without a roll-back (it can only be one killed while being written).
TEST(ReplacementFile, OnlyAJournalOfAnEndedSaveIsRolledBack)
{
    using platform::saving::CommittedFile;
    const std::string gone = std::to_string(endedProcessId());
    const std::string fresh = ".Match.TLcodes." + gone + ".0.part";
    const std::string held = ".Match.TLcodes." + gone + ".1.part";
    const auto journal = [](std::vector<CommittedFile> files) { return platform::saving::journalContent(files); };
    struct Case {
        const char* what;
        std::string owner;   // the process in the journal's name
        std::string content;
        bool rolledBack;
        bool journalKept;
    };
    const Case cases[] = {
        {"an ended save", gone, journal({{"Match.TLcodes", fresh, held}}), true, false},
        {"a live save", "1", journal({{"Match.TLcodes", ".Match.TLcodes.1.0.part", ".Match.TLcodes.1.1.part"}}), false, true},
        {"a target outside the folder", gone, journal({{"../Match.TLcodes", fresh, held}}), false, false},
        {"a held file of another process", gone, journal({{"Match.TLcodes", fresh, ".Match.TLcodes.1.1.part"}}), false, false},
        {"a held file of another target", gone, journal({{"Match.TLcodes", fresh, ".Other." + gone + ".1.part"}}), false, false},
        {"a journal written in part", gone, journal({{"Match.TLcodes", fresh, held}}).substr(0, 20), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder temp;
        const fs::path target = temp.file("Match.TLcodes", "new");
        temp.file(held, "old");
        temp.file(".Match.TLcodes.1.1.part", "old");
        temp.file(".Other." + gone + ".1.part", "old");
        const fs::path journalFile = temp.file(".Match.TLcodes." + c.owner + ".2.commit", c.content);
        platform::saving::restoreInterruptedCommit(target.string());
        EXPECT_EQ(contentsOf(target), c.rolledBack ? "old" : "new");
        EXPECT_EQ(fs::exists(journalFile), c.journalKept);
    }
}

// A save through symbolic links replaces the file or package at the end of their chain, written
// beside it; each link stays the link it was, and nothing is left beside the links.
TEST(ReplacementFile, ASaveThroughLinksReplacesWhatTheyLeadTo)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;   // name in "saved", where it leads
        const char* end;                                          // relative to the folder
        bool package;
    };
    const Case cases[] = {
        {"a file, a relative link", {{"Match.TLcodes", "../kept/Match.TLcodes"}}, "kept/Match.TLcodes", false},
        {"a file, a chain of two", {{"Match.TLcodes", "Hop"}, {"Hop", "../kept/Real.TLcodes"}}, "kept/Real.TLcodes", false},
        {"a file, an absolute link", {{"Match.TLcodes", ""}}, "kept/Match.TLcodes", false},
        {"a package, a relative link", {{"Sheet.MCtxt", "../kept/Sheet.MCtxt"}}, "kept/Sheet.MCtxt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder temp;
        const fs::path end = c.package ? temp.file(std::string(c.end) + "/index", "old") : temp.file(c.end, "old");
        const fs::path saved = temp.folder("saved");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(*to ? fs::path(to) : temp.path() / c.end, saved / name);
        const fs::path target = saved / c.links.front().first;
        if (c.package) {
            platform::saving::ReplacementPackage package(target.string());
            ASSERT_TRUE(package.write("index", "new") && package.commit());
            EXPECT_EQ(contentsOf(temp.path() / c.end / "index"), "new");
        } else {
            ASSERT_TRUE(replace(target, "new"));
            EXPECT_EQ(contentsOf(temp.path() / c.end), "new");
            EXPECT_EQ(contentsOf(target), "new");
        }
        for (const auto& [name, to] : c.links) {
            ASSERT_TRUE(fs::is_symlink(saved / name)) << name;
            EXPECT_EQ(fs::read_symlink(saved / name), *to ? fs::path(to) : temp.path() / c.end);
        }
        EXPECT_EQ(namesIn(temp.path() / "kept"), std::vector<std::string>{fs::path(c.end).filename().string()});
        EXPECT_EQ(namesIn(saved).size(), c.links.size());
    }
}

// A link that leads to nothing or goes round is no file to replace: the save fails, saying why,
// and leaves the links as they were; so does a link into a folder that cannot be written.
TEST(ReplacementFile, ALinkThatCannotBeFollowedFailsTheSave)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;
        int error;
    };
    const Case cases[] = {
        {"leading to nothing", {{"Match.TLcodes", "../kept/Gone.TLcodes"}}, ENOENT},
        {"into a missing folder", {{"Match.TLcodes", "../gone/Match.TLcodes"}}, ENOENT},
        {"to itself", {{"Match.TLcodes", "Match.TLcodes"}}, ELOOP},
        {"round two links", {{"Match.TLcodes", "Hop"}, {"Hop", "Match.TLcodes"}}, ELOOP},
        {"into a folder that cannot be written", {{"Match.TLcodes", "../locked/Match.TLcodes"}}, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.error == EACCES && geteuid() == 0)
            continue;   // the super-user writes every folder
        TemporaryFolder temp;
        temp.file("kept/Other", "other");
        const fs::path locked = temp.file("locked/Match.TLcodes", "old").parent_path();
        chmod(locked.c_str(), 0500);
        const fs::path saved = temp.folder("saved");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, saved / name);
        const fs::path target = saved / c.links.front().first;
        for (bool package : {false, true}) {
            errno = 0;
            if (package) {
                platform::saving::ReplacementPackage fresh(target.string());
                EXPECT_FALSE(fresh.valid());
            } else {
                ReplacementFile fresh(target.string());
                EXPECT_FALSE(fresh.valid());
            }
            EXPECT_EQ(errno, c.error);
            EXPECT_FALSE(platform::saving::moveFileReplacing(temp.file("moved", "moved").string(), target.string()));
        }
        for (const auto& [name, to] : c.links)
            EXPECT_EQ(fs::read_symlink(saved / name), fs::path(to));
        EXPECT_EQ(namesIn(saved).size(), c.links.size());
        EXPECT_EQ(namesIn(temp.path() / "kept"), std::vector<std::string>{"Other"});
        EXPECT_EQ(contentsOf(locked / "Match.TLcodes"), "old");
        chmod(locked.c_str(), 0700);
    }
}

}  // namespace
