// A file and a package saved through the durable-save mechanism and killed after each step in
// turn: the target is always the old document or the new one, whole, and the next save clears
// what the killed one left.
#include "platform/saving/commit_journal.h"
#include "platform/saving/replacement_file.h"
#include "platform/saving/replacement_package.h"

#include "core/files_test_folder.h"
#include "support/kill_at_steps.h"

namespace {

using namespace files_test;
using platform::saving::ReplacementFile;
using platform::saving::ReplacementPackage;
using testsupport::treeOf;

using Tree = std::map<std::string, std::string>;

// Saves are killed at every step; after each, the target is old or new once a reader has put back
// what the save left aside, and after the whole save it is new with nothing else beside it.
template <typename Save>
unsigned expectWholeAfterEveryKill(const fs::path& target, const Tree& old, const Tree& saved, Save save)
{
    return testsupport::killAtEveryStep(save, [&](unsigned killedAt) {
        platform::saving::restoreInterruptedPackage(target.string());
        const Tree now = treeOf(target);
        EXPECT_TRUE(now == old || now == saved) << "a damaged document";
        if (killedAt == 0) {
            EXPECT_EQ(now, saved);
            EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{target.filename().string()});
        }
    });
}

TEST(SaveKilled, AFileIsOldOrNewAfterAKillAtEveryStep)
{
    TemporaryFolder temp;
    const fs::path target = temp.file("saved/Match.TLcodes", "old content");
    const unsigned steps = expectWholeAfterEveryKill(target, {{"", "old content"}}, {{"", "new content"}}, [&] {
        ReplacementFile file(target.string());
        return file.write("new ") && file.write("content") && file.commit();
    });
    EXPECT_GE(steps, 4u);
}

// Two files committed together, killed at every step: once a reader of either has rolled back what
// the kill interrupted, both are old or both are new; strays are the next save's to remove.
TEST(SaveKilled, FilesCommittedTogetherAreAllOldOrAllNewAfterAKillAtEveryStep)
{
    struct Case {
        const char* what;
        const char* reader;   // the file that the reader opens
        bool copyExisted;
    };
    const Case cases[] = {
        {"both replaced, the timeline read", "Match.TLcodes", true},
        {"both replaced, the copy read", "Match.TLcodes.plist", true},
        {"the copy new", "Match.TLcodes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder temp;
        const fs::path timeline = temp.file("Match.GZpkg/Match.TLcodes", "old");
        const fs::path copy = timeline.string() + ".plist";
        if (c.copyExisted)
            temp.file("Match.GZpkg/Match.TLcodes.plist", "old");
        const auto pair = [&] {
            Tree files = treeOf(timeline.parent_path());
            std::erase_if(files, [](const auto& file) { return file.first.starts_with('.'); });
            return files;
        };
        const Tree old = pair();
        const Tree saved = {{"Match.TLcodes", "new"}, {"Match.TLcodes.plist", "new"}};
        const unsigned steps = testsupport::killAtEveryStep(
            [&] {
                ReplacementFile first(timeline.string());
                ReplacementFile second(copy.string());
                const std::vector<ReplacementFile*> both{&first, &second};
                return first.write("new") && second.write("new") && platform::saving::commitTogether(both);
            },
            [&](unsigned killedAt) {
                platform::saving::restoreInterruptedCommit((timeline.parent_path() / c.reader).string());
                const Tree now = pair();
                EXPECT_TRUE(now == old || now == saved) << "one file changed without the other";
                if (killedAt == 0)
                    EXPECT_EQ(treeOf(timeline.parent_path()), saved) << "strays left";
            });
        EXPECT_GE(steps, 10u);
        std::printf("%-35s %u steps\n", c.what, steps);
    }
}

TEST(SaveKilled, APackageIsOldOrNewAfterAKillAtEveryStep)
{
    struct Case {
        const char* what;
        bool existed;
        bool exchangeRefused;   // a file system that cannot exchange names: the old package goes aside
        unsigned steps;
    };
    const Case cases[] = {
        {"replacing a package", true, false, 8},
        {"a new package", false, false, 6},
        {"replacing a package, put aside", true, true, 9},
        {"a new package, without exchanges", false, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::saving::refuseNameExchange(c.exchangeRefused);
        TemporaryFolder temp;
        const fs::path target = temp.path() / "saved" / "Sheet.MCtxt";
        fs::create_directories(target.parent_path());
        if (c.existed) {
            temp.file("saved/Sheet.MCtxt/index", "old index");
            temp.file("saved/Sheet.MCtxt/texts", "old texts");
            temp.file("saved/Sheet.MCtxt/kept/one", "kept one");
        }
        const Tree old = treeOf(target);
        Tree saved = {{"index", "new index"}, {"scripts", "new scripts"}};
        if (c.existed)
            saved.insert({{"kept/", ""}, {"kept/one", "kept one"}});
        const unsigned steps = expectWholeAfterEveryKill(target, old, saved, [&] {
            ReplacementPackage package(target.string());
            const bool kept = !c.existed || package.keep((target / "kept").string(), "kept");
            return kept && package.write("index", "new index") && package.write("scripts", "new scripts") &&
                   package.commit();
        });
        EXPECT_GE(steps, c.steps);
        std::printf("%-35s %u steps\n", c.what, steps);
    }
    platform::saving::refuseNameExchange(false);
}

// Saved through a link from another folder, killed at every step: the file or package it leads to
// is old or new once a reader (given the link) has put back what the save left aside, the link
// stays the link, and nothing is left beside either.
TEST(SaveKilled, ASaveThroughALinkLeavesItsTargetWholeAndTheLinkALink)
{
    struct Case {
        const char* what;
        bool package;
        bool exchangeRefused;
    };
    const Case cases[] = {
        {"a file", false, false},
        {"a package", true, false},
        {"a package, put aside", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::saving::refuseNameExchange(c.exchangeRefused);
        TemporaryFolder temp;
        const fs::path end = temp.path() / "kept" / "Match.MCtxt";
        if (c.package)
            temp.file("kept/Match.MCtxt/index", "old index");
        else
            temp.file("kept/Match.MCtxt", "old content");
        const fs::path link = temp.folder("saved") / "Match.MCtxt";
        fs::create_symlink("../kept/Match.MCtxt", link);
        const Tree old = treeOf(end);
        const Tree saved = c.package ? Tree{{"index", "new index"}} : Tree{{"", "new content"}};
        const unsigned steps = testsupport::killAtEveryStep(
            [&] {
                if (c.package) {
                    ReplacementPackage package(link.string());
                    return package.write("index", "new index") && package.commit();
                }
                ReplacementFile file(link.string());
                return file.write("new content") && file.commit();
            },
            [&](unsigned killedAt) {
                platform::saving::restoreInterruptedPackage(link.string());
                platform::saving::restoreInterruptedCommit(link.string());
                const Tree now = treeOf(end);
                EXPECT_TRUE(now == old || now == saved) << "a damaged document";
                EXPECT_EQ(fs::read_symlink(link), "../kept/Match.MCtxt");
                EXPECT_EQ(namesIn(link.parent_path()), std::vector<std::string>{"Match.MCtxt"});
                if (killedAt == 0) {
                    EXPECT_EQ(now, saved);
                    EXPECT_EQ(namesIn(end.parent_path()), std::vector<std::string>{"Match.MCtxt"});
                }
            });
        EXPECT_GE(steps, 4u);
        std::printf("%-35s %u steps\n", c.what, steps);
    }
    platform::saving::refuseNameExchange(false);
}

TEST(SaveKilled, AReaderPutsBackAPackageLeftAsideByAKilledSave)
{
    TemporaryFolder temp;
    const std::string aside = ".Sheet.MCtxt." + std::to_string(endedProcessId()) + ".4.old";
    temp.file(aside + "/index", "old index");
    temp.file(".Sheet.MCtxt." + std::to_string(endedProcessId()) + ".5.part/index", "new index");
    platform::saving::restoreInterruptedPackage((temp.path() / "Sheet.MCtxt").string());
    EXPECT_EQ(contentsOf(temp.path() / "Sheet.MCtxt" / "index"), "old index");

    ReplacementPackage package((temp.path() / "Sheet.MCtxt").string());
    ASSERT_TRUE(package.write("index", "newer index") && package.commit());
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"Sheet.MCtxt"});
}

}  // namespace
