#include "platform/appkit/prompt.h"

#include "support/environment.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using platform::Alert;

TEST(ScriptedPrompts, AnswersFromTheQueueAndRecordsWhatWasShown)
{
    platform::ScriptedPrompts& scripted = testsupport::scriptedPrompts();
    ASSERT_EQ(&platform::prompts(), &scripted);
    scripted.queueAnswer(1);

    const Alert save{"Save changes?", "They are lost otherwise.", {"Save", "Cancel", "Don't Save"}};
    EXPECT_EQ(platform::prompts().runAlert(save), 1);
    EXPECT_EQ(platform::prompts().runAlert({"Done.", "", {}}), 0);

    ASSERT_EQ(scripted.shown().size(), 2u);
    EXPECT_EQ(scripted.shown()[0].alert.messageText, "Save changes?");
    EXPECT_EQ(scripted.shown()[0].alert.informativeText, "They are lost otherwise.");
    EXPECT_TRUE(scripted.shown()[0].expected);
    EXPECT_EQ(scripted.shown()[1].alert.messageText, "Done.");
    EXPECT_FALSE(scripted.shown()[1].expected);
    EXPECT_EQ(scripted.unexpectedCount(), 1);
    EXPECT_EQ(scripted.pendingAnswers(), 0u);
}

TEST(PromptService, NullRestoresTheSystemPrompts)
{
    platform::setPrompts(nullptr);
    EXPECT_EQ(&platform::prompts(), &platform::systemPrompts());
    platform::setPrompts(&testsupport::scriptedPrompts());
}

// The message box answers with the position of the button pressed, whatever order the toolkit
// lays the buttons out in, and shows at most three buttons.
TEST(PromptService, MessageBoxAnswersWithTheButtonPressed)
{
    const Alert alert{"Replace the file?", "", {"Replace", "Cancel", "Keep Both", "Ignored"}};
    for (int wanted = 0; wanted < 3; ++wanted) {
        int shownButtons = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text().toStdString(), alert.messageText);
            shownButtons = static_cast<int>(box->buttons().size());
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().toStdString() == alert.buttons[static_cast<std::size_t>(wanted)])
                    button->click();
            }
        });
        EXPECT_EQ(platform::systemPrompts().runAlert(alert), wanted);
        EXPECT_EQ(shownButtons, 3);
    }
}

TEST(PromptService, ClosingTheMessageBoxChoosesCancel)
{
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    EXPECT_EQ(platform::systemPrompts().runAlert({"Save changes?", "", {"Save", "Cancel", "Don't Save"}}), 1);
}
