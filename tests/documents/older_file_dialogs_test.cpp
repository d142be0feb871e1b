// The older open dialogs of the importers, the documents and the organisers run the shared event
// procedure: each opener's dialog starts it, in the kind the opener asks for, and the kind is the
// ordinary one again afterwards; the organiser's relink asks through the plain file chooser, which
// runs none.
#include "documents/documents_from_disk.h"

#include "documents/file_dialog_area.h"

#include "importers/champion/champion_data_import.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/nba/nba_entertainment_import.h"
#include "importers/nba/nba_stats_import.h"
#include "importers/prowess/prowess_import.h"
#include "importers/rules/import_subclass.h"
#include "moviemaking/organiser/organiser_model.h"
#include "spreadsheet/transcriber_import.h"
#include "support/dialog_procedure_prompts.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/services.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(OlderFileDialogs, EachOpenerShowsItsDialogWithTheProcedureInItsKind)
{
    struct Case {
        const char* opener;
        std::function<void()> open;
        const char* title;
        SInt32 kind;
        const char* formatName;
        bool procedure = true;
    };
    const std::vector<Case> cases = {
        {"generic open", [] { NAVIGATION_SERVICES__Open_Get_FSSpec(nullptr, 0, PSTR("Test open"), 1); }, "Test open",
         kNavServOrdinaryDialog, ""},
        {"generic open of kind 5", [] { NAVIGATION_SERVICES__Open_Get_FSSpec(nullptr, 5, PSTR("Test open"), 1); },
         "Test open", kNavServCodeMatrixOpenDialog, "Code matrix organizer"},
        {"edit list", [] { IMPORT___Data_or_Edit_LIST(); }, "Import edit list", kNavServOrdinaryDialog, ""},
        {"Champion Data", [] { IMPORT___Champion_Data(); }, "Import Champion data", kNavServOrdinaryDialog, ""},
        {"NBA stats", [] { IMPORT___NBA_Stats(); }, "Import NBA stats", kNavServOrdinaryDialog, ""},
        {"Prowess", [] { IMPORT___Prowess_Data(); }, "Import Prowess data", kNavServOrdinaryDialog, ""},
        {"NBA entertainment", [] { NBA_ENTERTAINMENT__Import_Data(); }, "Import NBA entertainment data",
         kNavServOrdinaryDialog, ""},
        {"rule-driven XML", [] { Import_Subclass().Get_File_Location(); }, "Open", kNavServOrdinaryDialog, ""},
        {"Transcriber XML", [] { importTranscriber(); }, "Import Transcriber XML file", kNavServOrdinaryDialog, ""},
        {"organiser relink", [] {
             Movie_Organiser_Class__ organiser;
             organiser.Add_Row_Item();
             organiser.Get_Row(1)->Add_Instance();
             organiser.RELINK__all_MO_Instances_with_this_file_LINK_to_Movie_Chosen_with_Open_Dialog__808(1, 1);
         }, "Choose movie ...", kNavServOrdinaryDialog, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        g_format_menuName_Nav_Serv = "left over";
        g_NavCBStarted = 0;
        DialogProcedurePrompts prompts;
        prompts.queueOpenPanelAnswer({});   // cancelled
        c.open();
        ASSERT_EQ(prompts.panels().size(), 1u);
        const DialogProcedurePrompts::Shown& shown = prompts.panels()[0];
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.hadProcedure, c.procedure);
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(g_NavCBStarted, c.procedure ? 1 : 0);
        if (c.kind == kNavServCodeMatrixOpenDialog)
            EXPECT_EQ(shown.formatName, c.formatName);
        EXPECT_EQ(g_special_Nav_Serv_dialog, kNavServOrdinaryDialog);
    }
    g_format_menuName_Nav_Serv.clear();
    g_NavCBStarted = 0;
}

// A real open dialog of an importer shows the custom area, the disk of the folder it shows drawn
// in it.
TEST(OlderFileDialogs, AnImportersRealDialogDrawsTheDiskInItsCustomArea)
{
    uiServices().drawDiskSpace = Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect;
    g_NavCBStarted = 0;
    int areaHeight = 0;
    std::set<QRgb> colours;
    QElapsedTimer waited;
    waited.start();
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* area = panel ? panel->findChild<QLabel*>("customArea") : nullptr;
        const bool drawn = area && !area->pixmap().isNull();
        if (!panel || (!drawn && waited.elapsed() < 5000))
            return;
        answering.stop();
        if (drawn) {
            areaHeight = area->height();
            const QImage image = area->pixmap().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
        }
        panel->reject();
    });
    answering.start(20);
    platform::setPrompts(&platform::systemPrompts());
    IMPORT___NBA_Stats();
    platform::setPrompts(&testsupport::scriptedPrompts());
    uiServices().drawDiskSpace = nullptr;
    EXPECT_EQ(g_NavCBStarted, 1);
    EXPECT_EQ(areaHeight, 40);
    EXPECT_GE(colours.size(), 3u) << "the disk's name and bar are drawn";
    g_NavCBStarted = 0;
}

}  // namespace
