// Codes of legacy code buttons into the timeline: the instance of a released code button, the
// labels stored on down code buttons, and the undo of coding.
#include "codewindow/legacy/code_input_coding.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_step.h"
#include "codewindow/legacy/free_text_entry_window.h"
#include "core/console.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "model/capture/recorder_state.h"
#include "objects/instance_label.h"
#include "objects/instance_popup_menu_list.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "model/timeline/coding_step.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/interface_helpers.h"
#include "ui/preferences/preference_store.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>

double g_REMEMBER_last_real_time_a_button_was_cliked_for_UNDO = 0;

namespace {

constexpr double kShortestInstance = 1e-6;

struct StepState {
    TimelineCodingStep step;
    int depth = 0;
    bool ended = false;
    bool singleUndoArmed = false;
    Time_Line__* lastCoded = nullptr;   // the timeline the last prepared press coded, if any
    WindowRef preparedUndo = nullptr;   // the window whose press in this step prepared the undo
};
StepState& stepState()
{
    static StepState state;
    return state;
}

// The label path of a label button: its names 1 to c_nu_names_in_use that are not empty.
CFRef<CFMutableArrayRef> labelPath(const Click_Object_class__& label)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const SInt32 names = std::clamp<SInt32>(label.c_nu_names_in_use, 1, kAlternateNamesCount);
    for (SInt32 i = 0; i < names; ++i) {
        CFStringRef name = label.c_alternate_names[static_cast<size_t>(i)].c_BuGr_Name_cf.get();
        if (name && CFStringGetLength(name) > 0)
            CFArrayAppendValue(path.get(), name);
    }
    return path;
}

}  // namespace

void Store_Label_on_Button(Click_Object_class__& code, const Click_Object_class__& label, SInt32 labelNumber, double time)
{
    Object_Label_Group_class_CIW stored;
    stored.label = label.c_alternate_names[0].name;
    if (label.primaryName())
        stored.c_label_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, label.primaryName()));
    stored.c_label_time = time;
    stored.c_label_type = label.c_object_type;
    stored.c_label_window = label.c_code_window;
    stored.c_label_button = labelNumber;
    code.c_labels_index.push_back(std::move(stored));
}

namespace {

bool isDownVisibleCode(const Click_Object_class__* button)
{
    return button && button->c_visible && button->isCode() && button->c_selection_State == 1;
}

NSColor* colourOf(const RGBColor& colour)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(colour.red / 65535.0, colour.green / 65535.0,
                                                        colour.blue / 65535.0, 1.0);
}

void addStoredLabelsToInstance(const Click_Object_class__& code, KQTimelineInstanceWrapper* instance)
{
    for (const Object_Label_Group_class_CIW& stored : code.c_labels_index)
        if (const auto path = Stored_Label_Path(stored))
            instance->appendLabel(KQInstanceLabel::labelFromArray(path.get()));
}

// The free text without returns, line feeds, tabs and zero characters.
CFRef<CFStringRef> cleanedFreeText(CFStringRef text)
{
    std::u16string kept;
    for (char16_t c : text->characters())
        if (c != 13 && c != 10 && c != 9 && c != 0)
            kept.push_back(c);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(kept.data()),
                                                                  static_cast<CFIndex>(kept.size())));
}

bool mergesOverlappingInstances()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("merge_overlapping_instances"));
}

// The instance of the row that surrounds the button's last instance, or null.
KQTimelineInstanceWrapper* lastInstanceOf(const Click_Object_class__& button, KQTimelineRowWrapper* row)
{
    for (UInt32 i = 0; row && i < row->instanceCount(); ++i) {
        KQTimelineInstanceWrapper* instance = row->instanceAtIndex(i);
        if (instance && instance->startTime() <= button.c_last_instance_start + kShortestInstance &&
            instance->endTime() >= button.c_last_instance_end - kShortestInstance)
            return instance;
    }
    return nullptr;
}

SInt32 addLabelToAfterTheFactButton(Code_Input_class__& window, SInt32 labelNumber, bool onlyWhenLinked)
{
    const Click_Object_class__* label = window.button(labelNumber);
    if (!label || !label->isLabel())
        return -1;
    const SInt32 number = Get_Code_Object_flagged_as_AFTER_THE_FACT(window);
    const Click_Object_class__* code = window.button(number);
    if (!code || code->c_BLOCK_ALL_LABELS_ON || !code->primaryName())
        return 0;
    if (onlyWhenLinked && !Are_Buttons_LINKED_somehow(window, labelNumber, number))
        return 0;
    KQTimelineWrapper* timeline = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window.c_coding_mode);
    KQTimelineRowWrapper* row = timeline ? timeline->rowWithName(code->primaryName()) : nullptr;
    if (!row)
        return 0;
    KQTimelineInstanceWrapper* instance = lastInstanceOf(*code, row);
    if (!instance) {
        Show_cStr("No TL found..", 1);
        return -1;
    }
    if (TimelineCodingStep* step = CodeInputCodingStepScope::current())
        step->rememberRow(row->timeline(), row->rowNum());
    instance->appendLabel_eventTime(KQInstanceLabel::labelFromArray(labelPath(*label).get()),
                                    g_REMEMBER_last_real_time_a_button_was_cliked_for_UNDO);
    Add_string_To_Instance_Popup_Menu_list_if_unique(timeline->timeline()->window_ref(), CFStringToUTF8(label->primaryName()));
    stepState().lastCoded = row->timeline();
    CodeInputCodingStepScope::noteCodeEnded();
    return 0;
}

SInt32 undoKind18(WindowRef window)
{
    return Handle_UNDO_last_code_button_Clicked(window);
}

}  // namespace

// ---- The step of a press ----

CodeInputCodingStepScope::CodeInputCodingStepScope(const Code_Input_class__& window)
{
    StepState& state = stepState();
    if (state.depth++ > 0)
        return;
    KQTimelineWrapper* timeline = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window.c_coding_mode);
    state.step.begin(timeline ? timeline->timeline() : nullptr);
    state.ended = false;
}

CodeInputCodingStepScope::~CodeInputCodingStepScope()
{
    StepState& state = stepState();
    if (--state.depth > 0)
        return;
    state.step.finish(state.ended);
    state.singleUndoArmed = false;
    // The timeline records its own undo as it changes; the window's undo of coding takes it back
    // together with the buttons, so the record is the window's again.
    if (state.preparedUndo && Code_Input_Object(state.preparedUndo))
        Prepare_Undo(kUndoLegacyCodePress, state.preparedUndo);
    state.preparedUndo = nullptr;
}

TimelineCodingStep* CodeInputCodingStepScope::current()
{
    return stepState().depth > 0 ? &stepState().step : nullptr;
}

void CodeInputCodingStepScope::armSingleUndoForQuietReleases()
{
    stepState().singleUndoArmed = true;
}

bool CodeInputCodingStepScope::takeUndoPreparation(SInt32 quiet)
{
    if (!quiet)
        return true;
    const bool armed = stepState().singleUndoArmed;
    stepState().singleUndoArmed = false;
    return armed;
}

void CodeInputCodingStepScope::noteCodeEnded()
{
    stepState().ended = true;
}

// ---- Stored labels ----

SInt32 Add_Down_ORDERED_LABELS_to_appropriate_CODES(Code_Input_class__& window, SInt32, double time)
{
    std::vector<SInt32> labels;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__* button = window.button(i);
        if (button->c_visible && button->isLabel() && button->c_selection_State == 1 && button->c_FIRE_ORDER_Flag__f >= 1)
            labels.push_back(i);
    }
    std::ranges::sort(labels, {}, [&window](SInt32 i) { return window.button(i)->c_FIRE_ORDER_Flag__f; });
    for (SInt32 label : labels) {
        if (!window.button(label)->c_EXCLUSIVE_LINK__Buttons_List.empty()) {
            Add_this_Label_to_LINKED_DOWN_CODE_buttons(window, label, time);
            Add_this_Label_to_LINKED_AFTER_THE_FACT_code_button(window, label);
        } else {
            Add_this_Label_to_DOWN_CODE_buttons(window, label, time);
            Add_this_Label_to_AFTER_THE_FACT_code_button(window, label);
        }
    }
    return 0;
}

SInt32 Add_this_Label_to_DOWN_CODE_buttons(Code_Input_class__& window, SInt32 labelNumber, double time)
{
    const Click_Object_class__* label = window.button(labelNumber);
    if (!label || !label->isLabel())
        return -1;
    double latest = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (isDownVisibleCode(window.button(i)))
            latest = std::max(latest, window.button(i)->c_real_secondsN_FIRST_DOWN);
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* code = window.button(i);
        if (!isDownVisibleCode(code) || code->c_BLOCK_ALL_LABELS_ON)
            continue;
        if (code->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON && (latest == 0 || code->c_real_secondsN_FIRST_DOWN != latest))
            continue;
        Store_Label_on_Button(*code, *label, labelNumber, time);
    }
    return 0;
}

SInt32 Add_this_Label_to_LINKED_DOWN_CODE_buttons(Code_Input_class__& window, SInt32 labelNumber, double time)
{
    const Click_Object_class__* label = window.button(labelNumber);
    if (!label || !label->isLabel())
        return -1;
    std::vector<SInt32> reached;
    Get_List_of_direct_and_Indirect_EXCLUSIVE_LINKED_Button_Objects(window, labelNumber, reached);
    for (SInt32 i : reached)
        if (i != labelNumber && isDownVisibleCode(window.button(i)))
            Store_Label_on_Button(*window.button(i), *label, labelNumber, time);
    return 0;
}

SInt32 Add_this_Label_to_AFTER_THE_FACT_code_button(Code_Input_class__& window, SInt32 label)
{
    return addLabelToAfterTheFactButton(window, label, false);
}

SInt32 Add_this_Label_to_LINKED_AFTER_THE_FACT_code_button(Code_Input_class__& window, SInt32 label)
{
    return addLabelToAfterTheFactButton(window, label, true);
}

CFRef<CFMutableArrayRef> Stored_Label_Path(const Object_Label_Group_class_CIW& stored)
{
    const Click_Object_class__* label = Get_Ptr_to_Code_Input_object(stored.c_label_window, stored.c_label_button);
    if (!label)
        return {};
    auto path = labelPath(*label);
    return CFArrayGetCount(path.get()) > 0 ? path : CFRef<CFMutableArrayRef>{};
}

namespace {

constexpr SInt32 kCodeWindowLabelType = 14;

bool hidesMatchingLabels()
{
    const bool arrow = Left_Arrow_Key() || Right_Arrow_Key() || Up_Arrow_Key();
    return (Shift_Key() && Option_Key() && !arrow) || Escape_Key();
}

}  // namespace

SInt32 XLABEL_GROUPS__Add_xLabels_in_CODE_INPUT_click_object_to_instance(WindowRef timelineWindow, SInt32 row,
                                                                        SInt32 instance,
                                                                        const Click_Object_class__& button)
{
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    if (!timeline || !timeline->Get_instance_struct_Handle(row, instance))
        return 0;
    const bool hiding = hidesMatchingLabels();
    SInt32 changed = 0;
    for (const Object_Label_Group_class_CIW& stored : button.c_labels_index) {
        const auto path = Stored_Label_Path(stored);
        if (!path)
            continue;
        if (!hiding) {
            changed += timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, kCodeWindowLabelType, 1, path.get()) > 0;
            continue;
        }
        timeline->Delete_All_Invisible_XLabels(row, instance);
        SInt32 position = 0;
        if (timeline->XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, instance, path.get(), &position) > 0) {
            timeline->XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(position, position, row, instance);
            ++changed;
        }
    }
    return changed;
}

// ---- The instance ----

KQTimelineWrapper* CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(SInt32 codingMode)
{
    // Coding with the recording's clock goes into the recording's timeline, shown or not yet.
    const bool recordingClock = g_CAPTURING || (g_CAPTURING_HD && codingMode == kCodingModeCapture);
    if (WindowRef capture = recordingClock ? CAPTURE__Coding_Timeline_Window() : nullptr)
        if (Class_TiLi(capture))
            return KQTimelineWrapper::wrapWindowRef(capture);
    return KQTimelineWrapper::frontVisibleTimeline();
}

SInt32 ADD_CODE_OBJECT_DATA_to_Front_Timeline_window(Code_Input_class__& window, SInt32 number)
{
    Click_Object_class__* button = window.button(number);
    if (!button || !button->isCode()) {
        Show_cStr("Not a CODE object.", 1);
        return -1;
    }
    if (!button->c_visible) {
        Show_cStr("CODE object not visible.", 1);
        return -1;
    }
    if (window.c_closing)
        return 0;
    KQTimelineWrapper* timeline = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window.c_coding_mode);
    Time_Line__* model = timeline ? timeline->timeline() : nullptr;
    if (!model)
        return -1;
    CFStringRef name = button->primaryName() ? button->primaryName() : CFSTR("");
    if (CFStringCompare(name, CFSTR("capture_update"), kCFCompareCaseInsensitive) == kCFCompareEqualTo ||
        CFStringCompare(name, CFSTR("UC"), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
        return 0;

    double end = button->c_real_secondsN_UP;
    if (g_CAPTURING)
        end -= g_SecondsN_start_time_of_first_movie_part + g_SecondsN_total_gap_between_captured_Movie_parts;
    const double duration = button->c_real_secondsN_UP - button->c_real_secondsN_FIRST_DOWN;
    if (duration < 0 && !button->c_lag_time_ON) {
        Show_cStr("Negative duration of a code", 1);
        return -1;
    }
    double start = end - duration;
    if (button->c_lag_time_ON) {
        if (button->c_lag_released_by_timer)
            end += button->c_lag_time_secs;
        if (end - start < button->c_lag_time_secs)
            end = start + button->c_lag_time_secs;
    }
    start -= button->c_own_lead_time_ON ? button->c_lead_time_secs : window.Get_Default_lead_Time();
    const bool playing = !g_CAPTURING && timeline->isPlaying();

    TimelineCodingStep* step = CodeInputCodingStepScope::current();
    KQTimelineRowWrapper* row = timeline->rowWithName(name);
    const bool rowCreated = row == nullptr;
    if (rowCreated) {
        if (step)
            step->rememberRowsAdded(model);
        row = timeline->appendRow();
        if (!row)
            return -1;
        row->setName(name);
    }
    start = std::max(start, 0.0);
    if (start > end) {
        Show_cStr("START TIME too long", 1);
        NSBeep();
        return 1;
    }
    bool makeRoom = !mergesOverlappingInstances();
    if (!playing && (window.c_coding_mode == kCodingModeCode || window.c_coding_mode == kCodingModeLabel))
        makeRoom = false;
    makeRoom = makeRoom || !button->c_reactive_lag_time_flag;
    const TimelineCodingState state{.older_capture_recording = g_CAPTURING != 0,
                                    .capture_coding = KQIsCapturingAndInCaptureMode()};
    SInt32 added = 0;
    if (makeRoom ? end > start : end - start >= kShortestInstance) {
        TimelineCodingStep own;
        TimelineCodingStep& writing = step ? *step : own;
        if (!step)
            own.begin(model);
        added = writing.addInstance(model, row->rowNum(), start, end, makeRoom, state);
        if (!step)
            own.finish(true);
    }
    row->setColor(colourOf(button->c_overlay_colour));
    button->Bubble_Sort_Label_CIW_Type_to_top(kGroupLabelButtonType);
    button->Set_flags___Link_with_next_label();
    if (KQTimelineInstanceWrapper* instance = added > 0 ? row->instanceAtIndex(static_cast<NSUInteger>(added - 1)) : nullptr) {
        addStoredLabelsToInstance(*button, instance);
        FREE_TEXT__Add_text_from_ALL_OPEN_linked_free_text_editing_windows_to_CLICK_Object(*button);
        if (button->c_intance_free_text_cfStr)
            instance->setTranscription(cleanedFreeText(button->c_intance_free_text_cfStr.get()).get());
        instance->setEventTime(g_REMEMBER_last_real_time_a_button_was_cliked_for_UNDO);
        stepState().lastCoded = model;
        CodeInputCodingStepScope::noteCodeEnded();
    }
    button->c_intance_free_text_cfStr = {};
    if (window.c_closing)
        return 0;
    model->Deselect_all_instances_except_row(row->rowNum(), 0);
    if (!button->c_quiet_release || rowCreated)
        model->Scroll_Row_into_View_as_required(row->rowNum());
    button->c_last_instance_start = start;
    button->c_last_instance_end = end;
    button->c_real_secondsN_LAG_RESTART = 0;
    return 0;
}

// ---- Undo of coding ----

void Memorize_EVERYTHING_for_all_Code_input_Buttons(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->Memorise_button_details__when_coding();
}

void Prepare_Undo_while_CODING(Code_Input_class__& window, SInt32 quiet, double time)
{
    if (!CodeInputCodingStepScope::takeUndoPreparation(quiet))
        return;
    g_REMEMBER_last_real_time_a_button_was_cliked_for_UNDO = time;
    if (stepState().depth <= 1 || quiet)
        stepState().lastCoded = nullptr;
    Prepare_Undo(kUndoLegacyCodePress, window.c_window);
    stepState().preparedUndo = window.c_window;
    Memorize_EVERYTHING_for_all_Code_input_Buttons(window);
}

SInt32 Handle_UNDO_last_code_button_Clicked(WindowRef windowRef)
{
    Code_Input_class__* window = Code_Input_Object(windowRef);
    if (!window)
        return -1;
    // Only a press that coded takes a step back in the timeline, and only in the timeline it coded.
    KQTimelineWrapper* front = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window->c_coding_mode);
    if (front && stepState().lastCoded && front->timeline() == stepState().lastCoded)
        front->timeline()->UNDO_or_REDO__from_dictionary_Item(0);
    stepState().lastCoded = nullptr;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        window->button(i)->UNDO___ALL_button_details__when_coding();
    window->announceChange();
    g_LOOK_for_LAG_buttons_to_set_to_UP = 1;
    return 0;
}

Undo_Kinds CODE_INPUT__Coding_Undo_Kinds()
{
    return {{kUndoLegacyCodePress, {nullptr, undoKind18}}};
}
