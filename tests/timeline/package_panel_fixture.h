// Tests that make packages through save and open panels: a temporary folder that the panels offer
// first, scripted panel answers, a fixed screen; every timeline still open is closed at the end.
#pragma once

#include "core/files_test_folder.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "timeline/open_timelines.h"

#include <gtest/gtest.h>

#include <string>

class PackagePanelTest : public testing::Test {
protected:
    PackagePanelTest()
    {
        platform::setScreenService(&screens_);
        prompts().reset();
        NSUserDefaults::standardUserDefaults()->setObject_forKey(files_test::cf(folder_.path().string()).get(),
                                                                CFSTR("NSNavLastRootDirectory"));
    }
    ~PackagePanelTest() override
    {
        EXPECT_EQ(prompts().unexpectedCount(), 0);
        for (Time_Line__* timeline : Open_Timelines())
            delete timeline;
        platform::setScreenService(nullptr);
        prompts().reset();
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }

    // The next save panel's answer: the name in the folder, or cancel for an empty name.
    void answerPanel(const std::string& name, bool checkbox = false)
    {
        platform::SavePanelAnswer answer;
        answer.confirmed = !name.empty();
        answer.path = name.empty() ? std::string() : (folder_.path() / name).string();
        answer.checkboxState = checkbox;
        prompts().queueSavePanelAnswer(answer);
    }

    files_test::TemporaryFolder folder_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
};
