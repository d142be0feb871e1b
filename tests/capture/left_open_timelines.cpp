// A capture test closes the timelines it opens: one left open keeps its movie window, its player
// thread and the package's files until the program ends. The tests that left timelines open are
// named when the run ends, which then fails; their timelines are closed there.
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "support/timeline_documents.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::ptrdiff_t openTimelineWindows()
{
    const std::vector<NSWindow*> windows = NSWindow::windows();
    return std::count_if(windows.begin(), windows.end(),
                         [](NSWindow* window) { return windowType_FB(window) == TIMELINE_WINDOW; });
}

std::vector<std::string>& testsThatLeftTimelines()
{
    static std::vector<std::string> names;
    return names;
}

class TimelinesLeftOpen : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = openTimelineWindows(); }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (openTimelineWindows() > before_)
            testsThatLeftTimelines().push_back(std::string(test.test_suite_name()) + "." + test.name());
    }
    std::ptrdiff_t before_ = 0;
};

class NoTimelineLeftAtTheEnd : public testing::Environment {
    void TearDown() override
    {
        for (const std::string& name : testsThatLeftTimelines())
            ADD_FAILURE() << name << " left a timeline open";
        testsupport::closeTimelines();
    }
};

const bool watching = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TimelinesLeftOpen);
    testing::AddGlobalTestEnvironment(new NoTimelineLeftAtTheEnd);
    return true;
}();

}  // namespace
