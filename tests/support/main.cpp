// Test entry: a headless environment (offscreen platform, private XDG folders, the application,
// scripted prompts) for every test program.
#include "support/environment.h"
#include "support/shown_windows.h"

#include "app/hooks.h"
#include "app/start_window.h"
#include "app/startup.h"
#include "core/flags.h"
#include "moviemaking/export/export_list_window.h"
#include "drawing/sketchwork/tool.h"
#include "drawing/sketchwork/tool_kit.h"
#include "objects/self_disposing_notice.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/base.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Points the XDG folders and HOME into a new temporary folder; returns it (empty on failure).
std::filesystem::path usePrivateFolders()
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "quillmatch-test-XXXXXX").string();
    const char* root = mkdtemp(pattern.data());
    if (!root)
        return {};
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
        fs::path folder = fs::path(root) / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        setenv(name, folder.c_str(), 1);
    }
    return root;
}

// The user-defaults keys of the drawing tools' stored settings.
const std::vector<CFRef<CFStringRef>>& drawingToolSettingsKeys()
{
    static const std::vector<CFRef<CFStringRef>> keys = [] {
        const auto kit = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());
        std::vector<CFRef<CFStringRef>> all;
        for (int slot = 0; slot < ZBDrawingToolKit::slotCount; ++slot)
            all.push_back(kit->tool(static_cast<ZBDrawingToolKit::Slot>(slot))->toolModelObjectKey());
        return all;
    }();
    return keys;
}

// Each test starts with no answers queued, no key or button held and the program not quitting:
// injected input records the keys it presses as held, and no real release follows it; a test whose
// command quits leaves the quit flag set. Its drawing tools start from their
// own settings: the tool palette seeds the user defaults with the application's.
class FreshInputBeforeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        testsupport::scriptedPrompts().reset();
        platform::releaseAllInput();
        g_Done_so_QUIT = 0;
        for (const CFRef<CFStringRef>& key : drawingToolSettingsKeys())
            NSUserDefaults::standardUserDefaults()->setObject_forKey(nullptr, key.get());
    }
};

// Each test runs in an autorelease pool of its own, drained when the test ends, as the run loop
// drains one after each event: what a test autoreleases (a movie with its player and decoders) is
// freed before the next test starts instead of living until the program ends.
class PoolOfEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { pool_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { pool_.reset(); }

    std::optional<NSAutoreleasePool> pool_;
};

// Each test closes the windows it showed: what one test leaves on the screen (a window a command
// opened, a developer test window) would take the front, the key window or a window count from the
// tests after it, in whatever order they run. A self-disposing notice the test made goes with it:
// it would show itself at its next tick, over the next test's windows (closing an open menu).
// The export list shows itself a moment after an export joins it: that moment comes in the test
// that exported, not in a later one, where the list would take the key window.
class WindowsOfEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { windows_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (KQExportListWindowController* list = KQExportListWindowController::existingSharedManager();
            list && list->appearanceDue())
            testsupport::runUntil([list] { return !list->appearanceDue(); }, 5);
        while (INSTANCE_FLAGGING__Display_and_self_dispose_class__* notice =
                   INSTANCE_FLAGGING__Display_and_self_dispose_class__::lastNotice()) {
            notice->disposeAsSoonAsPossible();
            notice->Timer_INSTANCE_FLAGGING__();
        }
        windows_.reset();
    }

    std::optional<testsupport::ClosesWindowsItShows> windows_;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path privateRoot = usePrivateFolders();
    testing::InitGoogleTest(&argc, argv);

    int result = 0;
    {
        NSAutoreleasePool pool;
        NSApplication::sharedApplication();
        registerHooks();
        installAppQmChHandler();
        // The start window shows itself only where a test asks: shown after one test closed its
        // last window, it would take the key window from the next test.
        KQIntroWindow::setShowsAutomatically(false);
        platform::setPrompts(&testsupport::scriptedPrompts());
        // No test waits on the print or page setup dialog: each is cancelled unless a test answers it.
        platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
        platform::setPageSetupDialog([](platform::PageSetupChoice&) { return false; });
        testing::UnitTest::GetInstance()->listeners().Append(new FreshInputBeforeEachTest);
        testing::UnitTest::GetInstance()->listeners().Append(new PoolOfEachTest);
        testing::UnitTest::GetInstance()->listeners().Append(new WindowsOfEachTest);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    if (!privateRoot.empty())
        std::filesystem::remove_all(privateRoot, ignored);
    return result;
}
