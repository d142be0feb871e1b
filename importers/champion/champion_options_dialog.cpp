#include "importers/champion/champion_options_dialog.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/cursor.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_dialogs.h"

#include <utility>

double g_PREFERENCE_champion_data_import_lead_time = 10.0;
double g_PREFERENCE_champion_data_import_lag_time = 10.0;
SInt32 g_PREFERENCE_champion_data_quarter_selected = 0;
SInt32 g_PREFERENCE_Champion_merge_overlapping_instances = 1;
SInt32 g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;
UInt8 g_SUBSTITUTE_PLAYER_IDs_button_state = 0;
UInt8 g_SUBSTITUTE_PLAY_CODES_button_state = 0;

namespace {

constexpr SInt32 kChampionTranslations = 10526;
constexpr SInt16 kChampionTextSize = 12;
constexpr double kChampionLimitSeconds = 240;
constexpr double kChampionDefaultSeconds = 10;

Dialog_Description championOptionsDescription(std::u16string title)
{
    return Dialog_Description{
        std::move(title),
        Rect{120, 120, 470, 560},
        {
            {kButtonDialogItem, Rect{310, 340, 330, 420}, u"OK"},
            {kButtonDialogItem, Rect{310, 250, 330, 330}, u"Cancel"},
            {kStaticTextDialogItem, Rect{14, 20, 32, 200}, u"Quarter:"},
            {kStaticTextDialogItem, Rect{14, 220, 32, 420}, u"Instances:"},
            {kRadioButtonDialogItem, Rect{40, 20, 60, 90}, u"Q1"},
            {kRadioButtonDialogItem, Rect{64, 20, 84, 90}, u"Q2"},
            {kRadioButtonDialogItem, Rect{88, 20, 108, 90}, u"Q3"},
            {kRadioButtonDialogItem, Rect{112, 20, 132, 90}, u"Q4"},
            {kRadioButtonDialogItem, Rect{136, 20, 156, 90}, u"ALL"},
            {kStaticTextDialogItem, Rect{42, 220, 60, 340}, u"Lead time:"},
            {kStaticTextDialogItem, Rect{70, 220, 88, 340}, u"Lag time:"},
            {kEditTextDialogItem, Rect{40, 340, 60, 400}, u""},
            {kEditTextDialogItem, Rect{68, 340, 88, 400}, u""},
            {kStaticTextDialogItem, Rect{42, 404, 60, 430}, u"s"},
            {kStaticTextDialogItem, Rect{70, 404, 88, 430}, u"s"},
            {kCheckBoxDialogItem, Rect{170, 20, 190, 420}, u"Substitute player numbers by names"},
            {kCheckBoxDialogItem, Rect{196, 20, 216, 420}, u"Substitute play codes by full descriptions"},
            {kButtonDialogItem, Rect{310, 20, 330, 120}, u"Defaults"},
            {kCheckBoxDialogItem, Rect{230, 20, 250, 420}, u"Merge overlapping instances"},
            {kCheckBoxDialogItem, Rect{256, 40, 276, 420}, u"Don't include duplicate labels when merging"},
        }};
}

void registerChampionLayouts()
{
    static const bool registered = [] {
        DIALOG__Register_Template(kChampionOptionsDialog, championOptionsDescription(u"Champion Data import"));
        DIALOG__Register_Template(kProwessOptionsDialog, championOptionsDescription(u"Prowess import"));
        DIALOG__Register_Template(kNBAStatsOptionsDialog, championOptionsDescription(u"NBA stats import"));
        return true;
    }();
    (void)registered;
}

void enableChampionDuplicateLabels(DialogRef dialog)
{
    (Is_Button_On(dialog, kChampionOptionsMerge) ? UnDim_Button_Dialog : Dim_Button_Dialog)(
        dialog, kChampionOptionsNoDuplicateLabels);
}

void setChampionButton(DialogRef dialog, SInt16 item, bool on)
{
    if (on)
        Turn_On_Button(dialog, item);
    else
        Turn_Off_Buttons(dialog, item, item);
}

void fillChampionOptions(DialogRef dialog)
{
    Put_Double_In_Dialog(dialog, kChampionOptionsLead, g_PREFERENCE_champion_data_import_lead_time, 2);
    Put_Double_In_Dialog(dialog, kChampionOptionsLag, g_PREFERENCE_champion_data_import_lag_time, 2);
    Turn_On_Button(dialog, static_cast<SInt16>(g_PREFERENCE_champion_data_quarter_selected));
    setChampionButton(dialog, kChampionOptionsPlayerNames, g_SUBSTITUTE_PLAYER_IDs_button_state == 0);
    setChampionButton(dialog, kChampionOptionsPlayCodes, g_SUBSTITUTE_PLAY_CODES_button_state == 0);
    setChampionButton(dialog, kChampionOptionsMerge, g_PREFERENCE_Champion_merge_overlapping_instances != 0);
    setChampionButton(dialog, kChampionOptionsNoDuplicateLabels,
              g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances != 0);
    enableChampionDuplicateLabels(dialog);
}

void restoreChampionDefaults(DialogRef dialog)
{
    g_PREFERENCE_champion_data_import_lead_time = kChampionDefaultSeconds;
    g_PREFERENCE_champion_data_import_lag_time = kChampionDefaultSeconds;
    g_PREFERENCE_champion_data_quarter_selected = kChampionOptionsQ1;
    g_PREFERENCE_Champion_merge_overlapping_instances = 1;
    g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;
    Turn_Off_Buttons(dialog, kChampionOptionsQ1, kChampionOptionsALL);
    for (SInt16 item : {kChampionOptionsPlayerNames, kChampionOptionsPlayCodes, kChampionOptionsMerge,
                        kChampionOptionsNoDuplicateLabels})
        Turn_On_Button(dialog, item);
    fillChampionOptions(dialog);
}

// The message of the first failing check of a time, or null when it passes.
CFStringRef championTimeRefusal(double seconds, CFStringRef below, CFStringRef above)
{
    if (seconds < -kChampionLimitSeconds)
        return below;
    if (seconds > kChampionLimitSeconds)
        return above;
    return nullptr;
}

// True when both times pass (and are stored); otherwise the message of the first failure is shown.
bool acceptChampionTimes(DialogRef dialog)
{
    double lead = 0;
    double lag = 0;
    Get_Double_From_Dialog(dialog, kChampionOptionsLead, &lead);
    Get_Double_From_Dialog(dialog, kChampionOptionsLag, &lag);
    CFStringRef refusal = championTimeRefusal(lead, CFSTR("The lead time should be more than **2** seconds."),
                                      CFSTR("The lead time should be less than **1** seconds."));
    if (!refusal)
        refusal = championTimeRefusal(lag, CFSTR("The lag time should be more than **2** seconds."),
                              CFSTR("The lag time should be less than **1** seconds."));
    if (refusal) {
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFSTR("240"));
        Set_Message_Insert(g_Msg_REPLACE_2_cfMut, CFSTR("-240"));
        Msg_cf(KQTranslate(refusal, nullptr));
        return false;
    }
    g_PREFERENCE_champion_data_import_lead_time = lead;
    g_PREFERENCE_champion_data_import_lag_time = lag;
    return true;
}

void storeChampionChoices(DialogRef dialog)
{
    for (SInt16 item = kChampionOptionsQ1; item <= kChampionOptionsALL; ++item)
        if (Is_Button_On(dialog, item))
            g_PREFERENCE_champion_data_quarter_selected = item;
    g_SUBSTITUTE_PLAYER_IDs_button_state = Is_Button_On(dialog, kChampionOptionsPlayerNames) ? 0 : 1;
    g_SUBSTITUTE_PLAY_CODES_button_state = Is_Button_On(dialog, kChampionOptionsPlayCodes) ? 0 : 1;
    g_PREFERENCE_Champion_merge_overlapping_instances = Is_Button_On(dialog, kChampionOptionsMerge) ? 1 : 0;
    g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances =
        Is_Button_On(dialog, kChampionOptionsNoDuplicateLabels) ? 1 : 0;
}

// Runs the dialog until OK passes its checks (1) or Cancel (2).
SInt32 runChampionOptions(DialogRef dialog)
{
    for (;;) {
        SInt16 item = 0;
        Modal_Dialog_GENERIC(&item, dialog);
        if (item >= kChampionOptionsQ1 && item <= kChampionOptionsALL) {
            Turn_Off_Buttons(dialog, kChampionOptionsQ1, kChampionOptionsALL);
            Turn_On_Button(dialog, item);
        } else if (item == kChampionOptionsPlayerNames || item == kChampionOptionsPlayCodes ||
                   item == kChampionOptionsMerge || item == kChampionOptionsNoDuplicateLabels) {
            enableChampionDuplicateLabels(dialog);   // the check box changed its own state
        } else if (item == kChampionOptionsDefaults) {
            restoreChampionDefaults(dialog);
        } else if (item == kChampionOptionsOK && acceptChampionTimes(dialog)) {
            storeChampionChoices(dialog);
            return 1;
        } else if (item == kChampionOptionsCancel) {
            return 2;
        }
    }
}

}  // namespace

SInt32 CHAMPTION_DATA_Import_Options_Dialog(SInt32 dialog_number)
{
    registerChampionLayouts();
    if (g_PREFERENCE_champion_data_quarter_selected <= 4)
        g_PREFERENCE_champion_data_quarter_selected = kChampionOptionsQ1;
    DialogRef dialog = nullptr;
    GrafPtr savedPort = nullptr;
    if (SetUp_Show_Dialog(static_cast<SInt16>(dialog_number), &dialog, MODAL_DIALOG_WINDOW, &savedPort,
                          g_Standard_Dlg_corner, true) != 0)
        return 2;
    Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, kChampionTranslations, kChampionTextSize);
    fillChampionOptions(dialog);
    const SInt32 result = runChampionOptions(dialog);
    FinishUp_Dialog(dialog, &g_Standard_Dlg_corner, savedPort);
    NSCursor::arrowCursor()->set();
    return result;
}
