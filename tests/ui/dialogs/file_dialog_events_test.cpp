// The older file dialogs' event procedure: the custom area's size, the dialog state cleared at
// start, when the disk space is drawn, the events kept for double clicks, the kinds 3 and 5, and a
// real save panel that runs it with its custom area.
#include "ui/services.h"
#include "ui/dialogs/file_dialog_events.h"

#include "core/input_state.h"
#include "platform/appkit/image_qt.h"
#include "support/dialog_procedure_prompts.h"
#include "support/environment.h"
#include "ui/dialogs/file_dialog_utilities.h"
#include "ui/dialogs/file_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

// The drawings asked for, each with the remembered disk value it was asked with, and the events
// kept.
std::vector<double> g_drawings;
std::vector<UInt16> g_kept;

class FileDialogEvents : public testing::Test {
protected:
    void SetUp() override
    {
        g_drawings.clear();
        g_kept.clear();
        uiServices().drawDiskSpace = [](NavCBRec* callback, SInt32) -> SInt32 {
            g_drawings.push_back(g_last_vRefNum_and_size);
            return callback->context ? 0 : -1;
        };
        uiServices().keepDialogEvent = [](UInt16 what, UInt32, Point, UInt16) { g_kept.push_back(what); };
        g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
        g_Nav_Serv_do_once = 0;
        g_NavCBStarted = 0;
        g_been_here_Nav_Serv = 0;
        g_extra_custom_rect_height_Nav_Serv = 0;
        g_format_menuName_Nav_Serv.clear();
    }
    void TearDown() override
    {
        uiServices().drawDiskSpace = nullptr;
        uiServices().keepDialogEvent = nullptr;
        g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
        g_extra_custom_rect_height_Nav_Serv = 0;
        g_format_menuName_Nav_Serv.clear();
    }

    static void send(SInt32 message, NavCBRec& callback) { my_Nav_Serv_Generic_EventProc(message, &callback, nullptr); }
};

TEST_F(FileDialogEvents, TheCustomAreaIsSizedOncePerDialog)
{
    g_extra_custom_rect_height_Nav_Serv = 60;
    NavCBRec callback;
    callback.customRect = Rect{100, 10, 100, 10};
    send(kNavCBCustomize, callback);
    EXPECT_EQ(callback.customRect.top, 105);
    EXPECT_EQ(callback.customRect.bottom, 200);
    EXPECT_EQ(callback.customRect.left, 10);
    EXPECT_EQ(callback.customRect.right, 210);
    send(kNavCBCustomize, callback);
    EXPECT_EQ(callback.customRect.top, 105) << "a second customise message leaves the area alone";
    EXPECT_EQ(callback.customRect.bottom, 200);

    send(kNavCBStart, callback);   // the next dialog sizes its own area
    NavCBRec next;
    next.customRect = Rect{0, 0, 0, 0};
    send(kNavCBCustomize, next);
    EXPECT_EQ(next.customRect.top, 5);
    EXPECT_EQ(next.customRect.bottom, 100);
    EXPECT_EQ(next.customRect.right, 200);
}

TEST_F(FileDialogEvents, StartClearsTheDialogStateAndDrawsTheDiskSpace)
{
    g_continue_button_was_clicked = 1;
    g_remember_Text_Dialog_Item_Contents_A = "a";
    g_remember_Text_Dialog_Item_Contents_B = "b";
    g_remember_default_Nav_Serv_FSSpec.parID = 7;
    g_do_another_dis_able_open_button_Nav_Serv = 0;
    bool hidden = false;
    NavCBRec callback;
    callback.hideSaveFileExtension = [&] { hidden = true; };
    callback.itemUnderMouse = 2;
    send(kNavCBStart, callback);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(g_NavCBStarted, 1);
    EXPECT_EQ(g_been_here_Nav_Serv, 0);
    EXPECT_EQ(g_do_another_dis_able_open_button_Nav_Serv, 10);
    EXPECT_EQ(g_continue_button_was_clicked, 0);
    EXPECT_TRUE(g_remember_Text_Dialog_Item_Contents_A.empty());
    EXPECT_TRUE(g_remember_Text_Dialog_Item_Contents_B.empty());
    EXPECT_EQ(g_remember_default_Nav_Serv_FSSpec.parID, 0);
    EXPECT_EQ(g_drawings.size(), 1u);
    EXPECT_EQ(sg_last_custom_item_pointer_over, 2) << "the item under the mouse is remembered last";

    g_do_another_dis_able_open_button_Nav_Serv = 3;
    send(kNavCBSelectEntry, callback);
    EXPECT_EQ(g_do_another_dis_able_open_button_Nav_Serv, 10);
}

// Which messages draw, and which first make the drawing happen whatever the disk shows (the
// remembered value cleared to 0), for a started dialog in front and one behind.
TEST_F(FileDialogEvents, TheDiskSpaceIsDrawnOnTheMessagesThatMayChangeIt)
{
    struct Case {
        SInt32 message;
        UInt16 what;
        bool front;
        std::vector<double> drawings;
    } cases[] = {
        {kNavCBEvent, kNavEventNull, true, {5}},                 // the common step only
        {kNavCBEvent, kNavEventNull, false, {}},
        {kNavCBEvent, kNavEventUpdate, false, {0}},
        {kNavCBEvent, kNavEventUpdate, true, {5, 0}},
        {kNavCBEvent, kNavEventMouseUp, false, {}},
        {kNavCBNewLocation, 0, false, {5}},
        {kNavCBAdjustRect, 0, false, {0}},
        {kNavCBPopupMenuSelect, 0, false, {0}},
        {kNavCBSelectEntry, 0, false, {}},
    };
    g_NavCBStarted = 1;
    for (const Case& c : cases) {
        g_drawings.clear();
        g_last_vRefNum_and_size = 5;
        NavCBRec callback;
        callback.what = c.what;
        callback.frontWindow = c.front;
        send(c.message, callback);
        EXPECT_EQ(g_drawings, c.drawings) << c.message << " " << c.what << " " << c.front;
    }

    g_drawings.clear();
    NavCBRec gone;
    gone.window = false;
    gone.frontWindow = true;
    send(kNavCBNewLocation, gone);
    EXPECT_TRUE(g_drawings.empty()) << "a dialog without a window draws nothing";
}

TEST_F(FileDialogEvents, MouseUpsAndUpdatesBecomeTheCurrentEvent)
{
    Clear_Double_Click_Flag();
    NavCBRec callback;
    callback.what = kNavEventMouseUp;
    send(kNavCBEvent, callback);
    callback.what = kNavEventUpdate;
    send(kNavCBEvent, callback);
    callback.what = kNavEventNull;
    send(kNavCBEvent, callback);
    EXPECT_EQ(g_kept, (std::vector<UInt16>{kNavEventMouseUp, kNavEventUpdate}));
}

TEST_F(FileDialogEvents, TheKindsOfDialog)
{
    g_special_Nav_Serv_dialog = kNavServCodeMatrixOpenDialog;
    g_Nav_Serv_do_once = 1;
    NavCBRec callback;
    callback.window = false;   // the first call names the format menu even without a window
    send(kNavCBEvent, callback);
    EXPECT_EQ(g_format_menuName_Nav_Serv, "Code matrix organizer");
    EXPECT_EQ(g_Nav_Serv_do_once, 0);
    callback.window = true;
    callback.menuItemName = "Timeline";
    send(kNavCBPopupMenuSelect, callback);
    EXPECT_EQ(g_format_menuName_Nav_Serv, "Timeline");
    g_format_menuName_Nav_Serv.clear();
    send(kNavCBEvent, callback);
    EXPECT_TRUE(g_format_menuName_Nav_Serv.empty()) << "only the first call names it";

    std::vector<SInt16> gaps;
    callback.layOutTwoButtons = [&](SInt16 gap) { gaps.push_back(gap); };
    g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
    send(kNavCBStart, callback);
    EXPECT_TRUE(gaps.empty());
    g_special_Nav_Serv_dialog = kNavServFolderButtonsDialog;
    send(kNavCBStart, callback);
    EXPECT_EQ(gaps, std::vector<SInt16>{20});
}

// The older save dialog as the toolkit shows it: the custom area sized by the procedure below the
// files, the extension of the proposed name hidden as it starts and given back on saving, and a
// format choice in the accessory naming the format.
TEST_F(FileDialogEvents, ASavePanelRunsTheProcedureWithItsCustomArea)
{
    g_extra_custom_rect_height_Nav_Serv = 20;
    platform::SavePanelRequest request;
    request.directory = testing::TempDir();
    request.proposedName = "Match.TLcodes";
    request.requiredExtension = "TLcodes";
    request.accessory.resize(1);
    request.accessory[0].kind = platform::AccessoryControl::Kind::popUp;
    request.accessory[0].items = {"Timeline", "Edit list"};
    FILE_DIALOG__Start_Older_Dialog(request);
    ASSERT_TRUE(request.eventProc);
    int areaHeight = 0;
    std::string shownName;
    // The panel is answered from its own event loop once it has started (or after 5 s).
    QElapsedTimer waited;
    waited.start();
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!panel || (g_NavCBStarted != 1 && waited.elapsed() < 5000))
            return;
        answering.stop();
        if (auto* area = panel->findChild<QLabel*>("customArea"))
            areaHeight = area->height();
        if (auto* name = panel->findChild<QLineEdit*>("fileNameEdit"))
            shownName = name->text().toStdString();
        if (auto* accessory = panel->findChild<QWidget*>("accessory"))
            if (auto* popUp = accessory->findChild<QComboBox*>())
                popUp->setCurrentIndex(1);
        panel->accept();
    });
    answering.start(20);
    g_NavCBStarted = 0;
    const platform::SavePanelAnswer answer = platform::systemPrompts().runSavePanel(request);
    EXPECT_EQ(areaHeight, 20 + 40);
    EXPECT_EQ(g_NavCBStarted, 1);
    EXPECT_EQ(shownName, "Match");
    ASSERT_TRUE(answer.confirmed);
    EXPECT_EQ(std::filesystem::path(answer.path).filename(), "Match.TLcodes");
    EXPECT_TRUE(answer.extensionHidden);
    EXPECT_EQ(g_format_menuName_Nav_Serv, "Edit list");
    EXPECT_FALSE(g_drawings.empty());
}

// The older open and folder dialogs run the procedure, in the kind their opener asks for while they
// show, and in the ordinary kind afterwards; the plain folder and file choosers run none.
TEST_F(FileDialogEvents, OpenAndFolderDialogsRunTheProcedureInTheirKind)
{
    struct Case {
        const char* opener;
        std::function<void()> open;
        bool procedure;
        SInt32 kind;
        std::vector<int> gaps;
        const char* formatName;
    };
    const std::vector<Case> cases = {
        {"folder chooser", [] {
             FSRef folder{};
             UInt32 action = 0;
             FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFSTR("Folder"), &folder, &action);
         }, false, kNavServOrdinaryDialog, {}, ""},
        {"file chooser", [] {
             FSRef file{};
             UInt32 action = 0;
             FILE__Navigation_Services_Choose_FILE_FSRef_utility__808(CFSTR("File"), &file, &action);
         }, false, kNavServOrdinaryDialog, {}, ""},
        {"folder chooser laying out its buttons",
         [] { FILE_DIALOG__Run_Older_Open_Dialog({}, kNavServFolderButtonsDialog); }, true, kNavServFolderButtonsDialog,
         {20}, ""},
        {"organiser open dialog", [] { FILE_DIALOG__Run_Older_Open_Dialog({}, kNavServCodeMatrixOpenDialog); }, true,
         kNavServCodeMatrixOpenDialog, {}, "Code matrix organizer"},
    };
    for (const Case& c : cases) {
        g_format_menuName_Nav_Serv.clear();
        DialogProcedurePrompts prompts;
        c.open();
        ASSERT_EQ(prompts.panels().size(), 1u) << c.opener;
        EXPECT_EQ(prompts.panels()[0].hadProcedure, c.procedure) << c.opener;
        EXPECT_EQ(prompts.panels()[0].kind, c.kind) << c.opener;
        EXPECT_EQ(prompts.panels()[0].gaps, c.gaps) << c.opener;
        EXPECT_EQ(g_format_menuName_Nav_Serv, c.formatName) << c.opener;
        EXPECT_EQ(g_special_Nav_Serv_dialog, kNavServOrdinaryDialog) << c.opener;
        EXPECT_EQ(g_NavCBStarted, c.procedure ? 1 : 0) << c.opener;
        g_NavCBStarted = 0;
    }
}

}  // namespace
