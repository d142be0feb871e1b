#include "platform/appkit/controls/prompt.h"

#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/package_folders.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include "support/environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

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

// As on the platform, a message of the default (warning) or informational style shows the plain
// icon, and only a critical one the caution icon.
TEST(PromptService, OnlyCriticalAlertsShowTheCautionIcon)
{
    using platform::AlertStyle;
    struct Case {
        AlertStyle style;
        QMessageBox::Icon icon;
    };
    for (const Case& c : {Case{AlertStyle::warning, QMessageBox::Information}, Case{AlertStyle::informational, QMessageBox::Information},
                          Case{AlertStyle::critical, QMessageBox::Warning}}) {
        Alert alert{"The movie was saved.", "", {"OK"}};
        alert.style = c.style;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            box->buttons().front()->click();
        });
        platform::systemPrompts().runAlert(alert);
        EXPECT_EQ(shown, c.icon) << static_cast<int>(c.style);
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

// A prompt asked from the key window belongs to that window, and stays on top while a floating
// panel does: a floating panel that is key would otherwise hide the question it asked.
TEST(PromptService, AlertsComeInFrontOfTheKeyWindow)
{
    struct Case {
        NSInteger level;
        bool accessory;
        bool onTop;
    };
    const Case cases[] = {
        {NSFloatingWindowLevel, false, true},
        {NSFloatingWindowLevel, true, true},
        {NSNormalWindowLevel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.accessory ? ", accessory" : ""));
        auto* asker = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        asker->setLevel(c.level);
        asker->makeKeyAndOrderFront();
        ASSERT_NE(platform::hostWidgetOf(asker), nullptr);
        const QWindow* askerWindow = platform::hostWidgetOf(asker)->windowHandle();
        const QWindow* transientParent = nullptr;
        bool staysOnTop = !c.onTop;
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            ASSERT_NE(prompt, nullptr);
            transientParent = prompt->windowHandle()->transientParent();
            staysOnTop = prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            prompt->close();
        });
        Alert alert{"Replace all?", "", {"Replace", "Cancel"}};
        if (c.accessory)
            alert.accessory = {{platform::AccessoryControl::Kind::checkBox, "In every sheet"}};
        platform::systemPrompts().runAlertWithAccessory(alert);
        EXPECT_EQ(transientParent, askerWindow);
        EXPECT_EQ(staysOnTop, c.onTop);
        asker->close();
    }
}

TEST(AccessoryView, Utf8PrefixEndsOnACharacterBoundary)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xC3\xA9", 2, "a"},                    // é would be cut in half
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},   // €€
        {"\xF0\x9F\x98\x80x", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Utf8Prefix(c.text, c.maxBytes), c.expected) << c.text;
}

TEST(AccessoryView, ScriptedPanelsAnswerTheRequestValuesUnlessScriptedOtherwise)
{
    platform::ScriptedPrompts& scripted = testsupport::scriptedPrompts();
    platform::OpenPanelRequest request;
    request.accessory.resize(2);
    request.accessory[0].kind = platform::AccessoryControl::Kind::popUp;
    request.accessory[0].items = {"one", "two"};
    request.accessory[1].kind = platform::AccessoryControl::Kind::textField;
    request.accessory[1].text = "kept";
    request.accessory[1].maxBytes = 4;

    scripted.queueOpenPanelAnswer({true, "/tmp"});
    EXPECT_EQ(platform::prompts().runOpenPanel(request).accessory[1].text, "kept");

    platform::AccessoryView typed = request.accessory;
    typed[0].choice = 7;
    typed[1].text = "longer";
    scripted.queueOpenPanelAnswer({true, "/tmp", typed});
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    EXPECT_EQ(answer.accessory[0].choice, 1) << "a choice stays among the entries";
    EXPECT_EQ(answer.accessory[1].text, "long") << "a field holds no more than its limit";
}

// The toolkit's alert shows the controls; a check box follows the pop-up it depends on, and text
// typed past a field's limit is cut back.
TEST(AccessoryView, AlertShowsTheControlsAndAnswersTheirValues)
{
    Alert alert{"Options", "", {"Create", "Cancel"}};
    alert.accessory.resize(3);
    alert.accessory[0].kind = platform::AccessoryControl::Kind::popUp;
    alert.accessory[0].items = {"instance", "row"};
    alert.accessory[1].kind = platform::AccessoryControl::Kind::checkBox;
    alert.accessory[1].label = "Labels";
    alert.accessory[1].choice = 1;
    alert.accessory[1].enabledBy = 0;
    alert.accessory[2].kind = platform::AccessoryControl::Kind::textField;
    alert.accessory[2].maxBytes = 3;
    bool checkBoxFollowed = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* popUp = dialog->findChild<QComboBox*>();
        auto* box = dialog->findChild<QCheckBox*>();
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(popUp && box && field);
        EXPECT_TRUE(box->isEnabled());
        popUp->setCurrentIndex(1);
        checkBoxFollowed = !box->isEnabled();
        field->setText("abcdef");
        emit field->textEdited("abcdef");
        EXPECT_EQ(field->text().toStdString(), "abc");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Create")
                button->click();
    });
    const platform::AlertAnswer answer = platform::systemPrompts().runAlertWithAccessory(alert);
    EXPECT_EQ(answer.button, 0);
    EXPECT_TRUE(checkBoxFollowed);
    ASSERT_EQ(answer.accessory.size(), 3u);
    EXPECT_EQ(answer.accessory[0].choice, 1);
    EXPECT_EQ(answer.accessory[1].choice, 1) << "a disabled check box keeps its state";
    EXPECT_EQ(answer.accessory[2].text, "abc");
}

// A button of the accessory runs its action each time it is pressed, the alert staying up; in a
// scripted answer its choice is how often it is pressed.
TEST(AccessoryView, AButtonRunsItsActionWhilePressed)
{
    int pressed = 0;
    Alert alert{"Export", "", {"OK", "Cancel"}};
    alert.accessory.resize(1);
    alert.accessory[0].kind = platform::AccessoryControl::Kind::button;
    alert.accessory[0].label = "Settings";
    alert.accessory[0].action = [&pressed] { ++pressed; };
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QPushButton* settings = nullptr;
        QPushButton* ok = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Settings")
                settings = button;
            if (button->text() == "OK")
                ok = button;
        }
        ASSERT_TRUE(settings && ok);
        settings->click();
        settings->click();
        EXPECT_TRUE(dialog->isVisible());
        ok->click();
    });
    EXPECT_EQ(platform::systemPrompts().runAlertWithAccessory(alert).button, 0);
    EXPECT_EQ(pressed, 2);

    platform::ScriptedPrompts scripted;
    scripted.queueAnswer(0);
    platform::AccessoryView values(1);
    values[0].choice = 3;
    scripted.queueAccessoryValues(values);
    EXPECT_EQ(scripted.runAlertWithAccessory(alert).accessory[0].choice, 0);
    EXPECT_EQ(pressed, 5);
}

// An accessory of many fields scrolls inside the alert, which then fits the screen with its buttons.
TEST(AccessoryView, ATallAccessoryScrollsSoThatTheAlertFitsTheScreen)
{
    Alert alert{"Times", "", {"OK", "Cancel"}};
    alert.accessory.resize(40);
    for (std::size_t n = 0; n < alert.accessory.size(); ++n) {
        alert.accessory[n].kind = platform::AccessoryControl::Kind::textField;
        alert.accessory[n].label = "Field " + std::to_string(n);
        alert.accessory[n].text = std::to_string(n);
    }
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(dialog->sizeHint().height(), screen.height());
        EXPECT_NE(dialog->findChild<QWidget*>("accessory area"), nullptr);
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 40);
        fields.back()->setText("changed");
        emit fields.back()->textEdited("changed");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "OK")
                button->click();
    });
    const platform::AlertAnswer answer = platform::systemPrompts().runAlertWithAccessory(alert);
    EXPECT_EQ(answer.button, 0);
    ASSERT_EQ(answer.accessory.size(), 40u);
    EXPECT_EQ(answer.accessory.back().text, "changed");
}

// The folder panel shows the accessory controls inside it and answers their values.
TEST(AccessoryView, OpenPanelShowsTheControlsInsideIt)
{
    platform::OpenPanelRequest request;
    request.chooseFolder = true;
    request.accessory.resize(2);
    request.accessory[0].kind = platform::AccessoryControl::Kind::radioGroup;
    request.accessory[0].label = "Per:";
    request.accessory[0].items = {"instance", "row"};
    request.accessory[1].kind = platform::AccessoryControl::Kind::checkBox;
    request.accessory[1].label = "Labels";
    request.accessory[1].enabledBy = 0;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        auto* accessory = panel->findChild<QWidget*>("accessory");
        ASSERT_NE(accessory, nullptr);
        const QList<QRadioButton*> radios = accessory->findChildren<QRadioButton*>();
        auto* box = accessory->findChild<QCheckBox*>();
        ASSERT_EQ(radios.size(), 2);
        ASSERT_NE(box, nullptr);
        shown = accessory->isVisible() && box->isEnabled();
        radios[1]->click();
        EXPECT_FALSE(box->isEnabled());
        panel->close();
    });
    const platform::OpenPanelAnswer answer = platform::systemPrompts().runOpenPanel(request);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(answer.confirmed);
    ASSERT_EQ(answer.accessory.size(), 2u);
    EXPECT_EQ(answer.accessory[0].choice, 1);
}

// A radio group that chooses the required extension changes it while the save panel is open: the
// typed name takes the new extension, and so does the answer.
TEST(AccessoryView, SavePanelExtensionFollowsTheChosenEntry)
{
    const std::string folder = testing::TempDir();
    platform::SavePanelRequest request;
    request.directory = folder;
    request.proposedName = "Match.WQmov";
    request.requiredExtension = "WQmov";
    request.accessory.resize(1);
    request.accessory[0].kind = platform::AccessoryControl::Kind::radioGroup;
    request.accessory[0].items = {"own", "player"};
    request.accessory[0].extensions = {"WQmov", "mov"};
    std::string typed;
    QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        const QList<QRadioButton*> radios = panel->findChild<QWidget*>("accessory")->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 2);
        radios[1]->click();
        auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        typed = name->text().toStdString();
        panel->accept();
    });
    const platform::SavePanelAnswer answer = platform::systemPrompts().runSavePanel(request);
    EXPECT_EQ(typed, "Match.mov");
    ASSERT_TRUE(answer.confirmed);
    EXPECT_EQ(std::filesystem::path(answer.path).filename(), "Match.mov");
    EXPECT_EQ(answer.accessory.at(0).choice, 1);
}

// A panel's long message wraps beside the browser instead of widening its label column, so the
// name field and the folder menu keep a usable width.
TEST(FilePanels, LongMessageLeavesTheNameFieldItsWidth)
{
    const std::string message =
        "Select timelines or folder with timelines, click 'Add selection' for each and then 'Combine'";
    struct Case {
        const char* panel;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"save", [&] {
             platform::SavePanelRequest request;
             request.directory = testing::TempDir();
             request.message = message;
             platform::systemPrompts().runSavePanel(request);
         }},
        {"open", [&] {
             platform::OpenPanelRequest request;
             request.directory = testing::TempDir();
             request.message = message;
             platform::systemPrompts().runOpenPanel(request);
         }},
    };
    for (const Case& c : cases) {
        int nameWidth = 0, labelWidth = 0;
        bool wholeMessage = false;
        QTimer::singleShot(0, [&] {
            auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(panel, nullptr);
            panel->resize(640, 450);
            panel->layout()->activate();
            auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            nameWidth = name->width();
            for (const QLabel* label : panel->findChildren<QLabel*>()) {
                if (label->text().toStdString() == message) {
                    labelWidth = label->width();
                    wholeMessage = label->wordWrap() && label->heightForWidth(label->width()) <= label->height();
                }
            }
            panel->reject();
        });
        c.run();
        EXPECT_GE(nameWidth, 300) << c.panel;
        EXPECT_GT(labelWidth, 0) << c.panel << ": the message is shown";
        EXPECT_LE(labelWidth, 240) << c.panel;
        EXPECT_TRUE(wholeMessage) << c.panel;
    }
}

// Return on a typed folder path: a package folder is chosen as the document, unless packages are
// to be entered; any other folder is entered.
TEST(OpenPanel, ReturnOnATypedPackagePathChoosesThePackage)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qm_open_panel_" + std::to_string(getpid()));
    fs::create_directories(root / "Game.WQpkg");
    fs::create_directories(root / "Games");
    platform::setPackageFolderExtensions({"WQpkg"});
    struct Case {
        const char* typed;
        bool packagesAsFolders;
        bool chosen;
        fs::path shownAfter;
    };
    const Case cases[] = {
        {"Game.WQpkg", false, true, root},
        {"Game.WQpkg", true, false, root / "Game.WQpkg"},
        {"Games", false, false, root / "Games"},
    };
    for (const Case& c : cases) {
        platform::OpenPanelRequest request;
        request.directory = root.string();
        request.packagesAsFolders = c.packagesAsFolders;
        request.accessory.resize(1);
        request.accessory[0].kind = platform::AccessoryControl::Kind::checkBox;
        request.accessory[0].label = "Labels";
        QTimer::singleShot(0, [&] {
            QWidget* panel = QApplication::activeModalWidget();
            ASSERT_NE(panel, nullptr);
            auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->setText(QString::fromStdString((root / c.typed).string()));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &press);
            if (panel->isVisible())
                panel->close();
        });
        const platform::OpenPanelAnswer answer = platform::systemPrompts().runOpenPanel(request);
        EXPECT_EQ(answer.confirmed, c.chosen) << c.typed;
        if (c.chosen)
            EXPECT_EQ(answer.path, (root / c.typed).string());
        EXPECT_EQ(answer.directory, c.shownAfter.string()) << c.typed;
    }
    platform::setPackageFolderExtensions({});
    fs::remove_all(root);
}

// A panel without a folder opens in the one the last panel showed, whatever its kind or button; a
// panel keeping a folder of its own leaves that shared folder alone; with no last folder left,
// the Documents folder, else the home folder, never the working folder.
TEST(FilePanels, APanelWithoutAFolderOpensInTheLastOne)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qm_last_folder_" + std::to_string(getpid()));
    const fs::path first = root / "first", second = root / "second", own = root / "own";
    for (const fs::path& folder : {first, second, own})
        fs::create_directories(folder);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQ folder of its own"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::string fallback = (QFileInfo(documents).isDir() ? documents : QDir::homePath()).toStdString();
    struct Case {
        const char* step;
        bool save;
        fs::path requested;   // empty: none
        fs::path movedTo;     // where the user goes before cancelling; empty: nowhere
        std::string shown;    // where the panel opens
        bool ownKey = false;
    };
    const Case cases[] = {
        {"a save panel in a folder", true, first, {}, first.string()},
        {"an open panel then opens there", false, {}, second, first.string()},
        {"a save panel where the last one ended", true, {}, {}, second.string()},
        {"a panel with a folder of its own", false, own, root, own.string(), true},
        {"the shared folder is left as it was", false, {}, {}, second.string()},
    };
    auto run = [](const Case& c) {
        std::string shown;
        QTimer::singleShot(0, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(panel, nullptr);
            shown = panel->directory().absolutePath().toStdString();
            if (!c.movedTo.empty())
                panel->setDirectory(QString::fromStdString(c.movedTo.string()));
            panel->reject();
        });
        if (c.save) {
            platform::SavePanelRequest request;
            request.directory = c.requested.string();
            platform::systemPrompts().runSavePanel(request);
        } else {
            platform::OpenPanelRequest request;
            request.directory = c.requested.string();
            if (c.ownKey)
                platform::kq_useLocalNavigationWithKey(request, CFSTR("KQ folder of its own"));
            const platform::OpenPanelAnswer answer = platform::systemPrompts().runOpenPanel(request);
            if (c.ownKey)
                platform::kq_setLocalNavigationWithKey(answer, CFSTR("KQ folder of its own"));
        }
        return shown;
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c), c.shown) << c.step;

    fs::remove_all(root);
    EXPECT_EQ(run({"no last folder left", true, {}, {}, {}}), fallback);
    EXPECT_NE(fallback, fs::current_path().string());
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQ folder of its own"));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSNavLastRootDirectory"));
}
