// The messages the window layer shows for the problems the timeline model answers.
#include "support/environment.h"
#include "timeline/window/timeline_edit_messages.h"

#include <gtest/gtest.h>

#include <string>

TEST(TimelineEditMessages, EachProblemShowsItsTextOnce)
{
    const struct {
        TimelineEditProblem problem;
        std::string text;
    } cases[] = {
        {TimelineEditProblem::noInstances, "No instances."},
        {TimelineEditProblem::noStartInstance, "Could not find start instance."},
        {TimelineEditProblem::notOneInstanceSelected, "Please select a single instance."},
        {TimelineEditProblem::missingDataNotInserted, "Could not correctly insert missing data."},
        {TimelineEditProblem::rowUndoFailed, "Error with row undo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(0);
        Show_Timeline_Edit_Problem(c.problem);
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, c.text);
    }
}

TEST(TimelineEditMessages, NoProblemShowsNothing)
{
    testsupport::scriptedPrompts().reset();
    Show_Timeline_Edit_Problem(TimelineEditProblem::none);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}
