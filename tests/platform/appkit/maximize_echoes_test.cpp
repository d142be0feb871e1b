// Reports of the window system told apart from the window manager's own changes of the
// maximised state, whatever their delay and whether some were merged away.
#include "platform/appkit/maximize_echoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<bool> requests;
    std::vector<bool> reports;
    std::vector<bool> answered;   // per report
    bool settledAfter;
};

TEST(MaximizeEchoes, ReportsAnswerRequestsInOrderAndMergedReportsAnswerTheRequestsBefore)
{
    const std::vector<Case> cases = {
        {"each request reported", {true, false}, {true, false}, {true, true}, true},
        {"the first report merged away", {true, false}, {false}, {true}, true},
        {"the last request still to be reported", {true, false}, {true}, {true}, false},
        {"nothing asked: the zoom button", {}, {true}, {false}, true},
        {"the user restores after an answered zoom", {false}, {false, false}, {true, false}, true},
        {"a late report of the first request", {true, false, true}, {true, false, true}, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        platform::MaximizeEchoes echoes;
        for (const bool maximized : c.requests)
            echoes.requested(maximized);
        for (std::size_t i = 0; i < c.reports.size(); ++i)
            EXPECT_EQ(echoes.answers(c.reports[i]), c.answered[i]) << c.name << ", report " << i;
        EXPECT_EQ(echoes.settled(), c.settledAfter) << c.name;
    }
}

}  // namespace
