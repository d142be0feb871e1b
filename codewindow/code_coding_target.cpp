// CodeCodingTarget_XB: turning ended codes into instances on the timeline being coded.
#include "codewindow/code_coding_target.h"
#include "ui/preferences/preference_store.h"

#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "codewindow/coding_graph.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "core/cocoa_support.h"
#include "core/console.h"
#include "core/flags.h"
#include "movie/playing.h"
#include "movie/movie_handles.h"
#include "objects/older_timeline.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "core/logging.h"

#include <algorithm>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kCodeCodingTargetTypeID = 0x43435447;   // 'CCTG'
// The Command key in the modifier flags of a click: the code it ends is discarded.
constexpr UInt32 kCommandKeyModifierFlag = 1u << 20;

bool isNonEmptyText(CFStringRef text)
{
    return text && CFStringGetLength(text) > 0;
}

// The label a Label button applies (autoreleased); reported and null when it cannot be made.
KQInstanceLabel* labelOfButton(const CWButton* labelButton)
{
    KQInstanceLabel* label = KQInstanceLabel::labelWithName_group(labelButton->p_primaryName(),
                                                                  labelButton->p_secondaryName());
    if (!label)
        assertionFailed("label != nil");
    return label;
}

bool restrictedOut(const CWButtonSet* exclusive, const CWButton* button)
{
    return exclusive && !exclusive->empty() && !exclusive->contains(button);
}

// Enters the instance that each ended code made into the effects, by button.
void enterCreatedInstances(const CodeCodingTarget_XB::AfterTheFactList& ended, MutableCodingEffects_XB* effects)
{
    for (const auto& record : ended) {
        if (record->createdInstance())
            effects->p_mutableCreatedInstancesByButton().insert_or_assign(
                CFRef<CWButton*>::retain(record->p_button()),
                CFRef<KQTimelinePersistentInstance*>::retain(record->createdInstance()));
    }
}

}  // namespace

// The collections as they were at the start of the last step, made of copied records.
struct CodeCodingTarget_XB::RememberedState {
    CWButtonMap<CFRef<ActiveCodeRecord_XB*>> activeRecords;
    std::optional<AfterTheFactList> afterTheFactRecords;
    std::optional<RecordList> lastDownRecords;
};

// What the last step wrote to a timeline: the instances it made and those it labelled.
struct CodeCodingTarget_XB::StepUndo {
    std::vector<CFRef<KQTimelinePersistentInstance*>> createdInstances;
    std::vector<CFRef<KQTimelinePersistentInstance*>> labelledInstances;
};

CodeCodingTarget_XB::CodeCodingTarget_XB() = default;
CodeCodingTarget_XB::~CodeCodingTarget_XB() = default;

CodeCodingTarget_XB* CodeCodingTarget_XB::init()
{
    return new CodeCodingTarget_XB;
}

// ---- Clocks ----

KQTimelineWrapper* CodeCodingTarget_XB::prv_timelineBeingCoded() const
{
    if (!m_delegate)
        return KQTimelineWrapper::frontVisibleTimeline();
    Timeline_XB* timeline = m_delegate->f_timelineBeingCoded();
    Time_Line__* underlying = timeline ? timeline->p_underlyingTimeline() : nullptr;
    return underlying ? KQTimelineWrapper::wrap(underlying) : nullptr;
}

namespace {

double captureTimeForEventTime(double eventTime, double now)
{
    if (g_CAPTURING_HD) {
        const double total = CAPTURE_HD__Get_Total_Capture_Time();
        return total < 0 ? kCaptureTimeNotYetKnown : total - (now - eventTime);
    }
    if (g_CAPTURING) {
        const double time = platform::clock().uptimeSeconds() - g_SecondsN_start_time_of_first_movie_part -
                            g_SecondsN_total_gap_between_captured_Movie_parts - (now - eventTime);
        if (time < 0) {
            assertionFailed("currentCapturetime >= 0.0");
            return 0;
        }
        return time;
    }
    XBLogWarning("can't get capture time becase g_CAPTURING_HD and g_CAPTURING are both false.");
    return 0;
}

}  // namespace

double CodeCodingTarget_XB::prv_codingTimeForEventTime(double eventTime, const KQTimelineWrapper* timeline) const
{
    if (!timeline)
        return eventTime;
    const double now = GetCurrentEventTime();
    if (m_useCaptureTime)
        return captureTimeForEventTime(eventTime, now);
    if (g_FULL_SCREEN__MOVIES_ON)
        return KQFrontFullScreenMovieTime();
    const double playHead = timeline->currentPlayheadTime();
    return timeline->isPlaying() ? playHead - (now - eventTime) : playHead;
}

double CodeCodingTarget_XB::prv_leadTimeForButton(const CWButton* button) const
{
    if (button->p_hasCustomLeadTime())
        return button->p_customLeadTime();
    return m_delegate ? m_delegate->f_defaultLeadTimeForCoding() : 0;
}

// ---- Undo ----

void CodeCodingTarget_XB::prv_rememberState()
{
    auto state = std::make_unique<RememberedState>();
    for (const auto& [button, record] : m_activeCodeRecordsByButton)
        state->activeRecords.emplace(button, CFRef<ActiveCodeRecord_XB*>::adopt(record->copyWholeRecord()));
    if (m_lastDownActiveCodeRecords) {
        // The last-down copies are the very copies of the active records, so that they are found
        // among them again after a restore.
        RecordList copies;
        for (const auto& record : *m_lastDownActiveCodeRecords) {
            auto copy = state->activeRecords.find(record->p_button());
            const bool sameRecord = copy != state->activeRecords.end() &&
                                    activeRecordForButton(record->p_button()) == record.get();
            copies.push_back(sameRecord ? copy->second
                                        : CFRef<ActiveCodeRecord_XB*>::adopt(record->copyWholeRecord()));
        }
        state->lastDownRecords = std::move(copies);
    }
    if (m_afterTheFactRecords) {
        AfterTheFactList copies;
        for (const auto& record : *m_afterTheFactRecords)
            copies.push_back(CFRef<AfterTheFactRecord_XB*>::adopt(record->copyWithZone()));
        state->afterTheFactRecords = std::move(copies);
    }
    m_rememberedState = std::move(state);
}

bool CodeCodingTarget_XB::prv_removeWhatLastStepWrote()
{
    if (m_lastEffectTime == 0 || !m_lastStepUndo)
        return false;
    bool removed = false;
    for (const auto& reference : m_lastStepUndo->createdInstances) {
        KQTimelineInstanceWrapper* instance = reference->getInstance();
        if (!instance || instance->instance()->is_deleted())
            continue;
        instance->makeDeleted();
        removed = true;
    }
    for (const auto& reference : m_lastStepUndo->labelledInstances) {
        KQTimelineInstanceWrapper* instance = reference->getInstance();
        if (!instance || instance->instance()->is_deleted())
            continue;
        NSArray* labels = instance->labels();
        for (CFIndex index = CFArrayGetCount(labels) - 1; index >= 0; --index) {
            const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, index));
            if (label->eventTime() != m_lastEffectTime)
                continue;
            instance->removeLabelWithIndex(static_cast<NSUInteger>(index));
            removed = true;
        }
    }
    m_lastStepUndo.reset();
    return removed;
}

CodingEffects_XB* CodeCodingTarget_XB::f_undoLastEffectsProcessed()
{
    const bool removed = prv_removeWhatLastStepWrote();
    m_lastEffectTime = 0;
    if (removed || !m_rememberedState)
        return nullptr;
    MutableCodingEffects_XB* effects = autoreleased(MutableCodingEffects_XB::init());
    for (const auto& [button, record] : m_activeCodeRecordsByButton) {
        if (!m_rememberedState->activeRecords.contains(button.get()))
            CWButtonSetAdd(effects->p_mutableDeactivatedButtons(), button.get());
    }
    m_activeCodeRecordsByButton = std::move(m_rememberedState->activeRecords);
    m_afterTheFactRecords = std::move(m_rememberedState->afterTheFactRecords);
    m_lastDownActiveCodeRecords = std::move(m_rememberedState->lastDownRecords);
    m_rememberedState.reset();
    return effects;
}

// ---- Ending codes ----

KQTimelineInstanceWrapper* CodeCodingTarget_XB::prv_createInstance(const ActiveCodeRecord_XB* record, double codingTime,
                                                                   KQTimelineWrapper* timeline, double eventTime,
                                                                   bool strict)
{
    if (!record) {
        assertionFailed("activeRecord != nil");
        return nullptr;
    }
    if (!timeline)
        return nullptr;
    if (record->p_initialActivationTime() >= kCaptureTimeNotYetKnown || codingTime >= kCaptureTimeNotYetKnown) {
        XBLogWarning("No instance made: the recording had no time yet");
        return nullptr;
    }
    CWButton* button = record->p_button();
    const double start = std::max(0.0, record->p_initialActivationTime() - prv_leadTimeForButton(button));
    double end = codingTime;
    if (button->p_hasLagTime()) {
        if (record->p_timeHeldDown() > button->p_lagTime()) {
            end = record->p_mostRecentActivationTime() + record->p_timeHeldDown();
        } else {
            end = record->p_mostRecentActivationTime() + button->p_lagTime();
            if (!strict)
                end = std::min(end, codingTime);
        }
    }
    if (end == start) {
        Show_cStr("end==start", 1);
        XBLogWarning("end==start");
        if (m_delegate)
            m_delegate->f_codeEndedWithoutInstance(button, CFSTR("end==start"));
        return nullptr;
    }

    KQTimelineRowWrapper* row = timeline->rowWithName(button->p_primaryName());
    const bool rowCreated = row == nullptr;
    if (rowCreated) {
        m_step.rememberRowsAdded(timeline->timeline());
        row = timeline->appendRow();
        if (row)
            row->setName(button->p_primaryName());
    }
    if (!row) {
        assertionFailed("timelineRow");
        return nullptr;
    }
    const SInt32 added = m_step.addInstance(timeline->timeline(), row->rowNum(), std::min(start, end),
                                            std::max(start, end), !m_mergeOverlappingInstances, prv_codingState());
    row->setColor(button->p_backgroundNSColor());
    if (added <= 0) {
        assertionFailed("createdInstance");
        return nullptr;
    }
    KQTimelineInstanceWrapper* instance = row->instanceAtIndex(static_cast<NSUInteger>(added - 1));
    for (const auto& label : record->allLabels())
        instance->appendLabel(label.get());
    if (isNonEmptyText(record->p_liveTranscription()))
        instance->setTranscription(record->p_liveTranscription());
    instance->setEventTime(eventTime);
    // The rows are sorted once the step's instances are made, so that this one's row stays as bound.
    if (rowCreated && Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("sort_new_timeline_rows_during_coding")))
        m_step.sortRowsWhenFinished(timeline->timeline());
    else
        timeline->timeline()->Scroll_Row_into_View_as_required(row->rowNum());
    if (m_lastStepUndo)
        m_lastStepUndo->createdInstances.push_back(
            CFRef<KQTimelinePersistentInstance*>::adopt(KQTimelinePersistentInstance::initWithTimelineInstance(instance)));
    return instance;
}

CFRef<AfterTheFactRecord_XB*> CodeCodingTarget_XB::prv_deactivateButton(CWButton* button, double codingTime,
                                                                        KQTimelineWrapper* timeline, double eventTime,
                                                                        bool strict)
{
    auto found = m_activeCodeRecordsByButton.find(button);
    if (found == m_activeCodeRecordsByButton.end())
        return {};
    const CFRef<ActiveCodeRecord_XB*> record = found->second;
    m_activeCodeRecordsByButton.erase(found);
    if (m_modifierFlags & kCommandKeyModifierFlag)
        return {};
    KQTimelineInstanceWrapper* instance = prv_createInstance(record.get(), codingTime, timeline, eventTime, strict);
    return CFRef<AfterTheFactRecord_XB*>::adopt(AfterTheFactRecord_XB::initWithButton_andTimelineInstance(button, instance));
}

CodeCodingTarget_XB::AfterTheFactList CodeCodingTarget_XB::prv_deactivateButtons(const CWButtonSet& buttons,
                                                                                  double codingTime,
                                                                                  KQTimelineWrapper* timeline,
                                                                                  double eventTime, bool strict)
{
    AfterTheFactList ended;
    for (const auto& button : buttons) {
        if (auto record = prv_deactivateButton(button.get(), codingTime, timeline, eventTime, strict))
            ended.push_back(std::move(record));
    }
    return ended;
}

void CodeCodingTarget_XB::prv_updateRecordsAfterDeactivating(const AfterTheFactList& ended,
                                                             std::optional<CWButtonSet>* afterTheFactButtons)
{
    if (!m_activeCodeRecordsByButton.empty()) {
        UInt32 highest = 0;
        for (const auto& entry : m_activeCodeRecordsByButton)
            highest = std::max(highest, entry.second->actionCounter());
        RecordList lastDown;
        for (const auto& entry : m_activeCodeRecordsByButton) {
            if (entry.second->actionCounter() == highest)
                lastDown.push_back(entry.second);
        }
        m_lastDownActiveCodeRecords = std::move(lastDown);
        m_afterTheFactRecords.reset();
    } else {
        m_lastDownActiveCodeRecords.reset();
        if (!ended.empty())
            m_afterTheFactRecords = ended;
    }
    if (!afterTheFactButtons)
        return;
    if (!m_afterTheFactRecords || m_afterTheFactRecords->empty()) {
        afterTheFactButtons->reset();
        return;
    }
    CWButtonSet buttons;
    for (const auto& record : *m_afterTheFactRecords)
        CWButtonSetAdd(buttons, record->p_button());
    *afterTheFactButtons = std::move(buttons);
}

void CodeCodingTarget_XB::prv_activateButtons(const CWButtonSet& buttons, double codingTime)
{
    for (const auto& button : buttons) {
        if (ActiveCodeRecord_XB* record = activeRecordForButton(button.get())) {
            if (button->p_lagTimeIsReactive())
                record->f_reactivateAtTime(codingTime);
            else
                assertionFailed("activatedButton.p_lagTimeIsReactive");
            continue;
        }
        auto record = CFRef<ActiveCodeRecord_XB*>::adopt(
            ActiveCodeRecord_XB::initWithActivationTime_codeButton_actionCounter(codingTime, button.get(),
                                                                                 _actionCounter));
        if (record)
            m_activeCodeRecordsByButton.emplace(button, std::move(record));
    }
}

bool CodeCodingTarget_XB::prv_deactivateImmediately(const CWButtonSet& buttons, MutableCodingEffects_XB* effects,
                                                    double codingTime, double eventTime, KQTimelineWrapper* timeline,
                                                    std::optional<CWButtonSet>* afterTheFactButtons,
                                                    AfterTheFactList& ended)
{
    // While the movie runs on (or capture records), a lag button ends later; paused, at once.
    const bool timeRunsOn = !timeline || m_useCaptureTime || timeline->isPlaying();
    CWButtonSet kept;
    for (const auto& button : buttons) {
        if (button->p_hasLagTime() && (!timeRunsOn || button->p_lagTime() <= 0))
            CWButtonSetAdd(kept, button.get());
    }
    if (kept.empty())
        return false;
    ended = prv_deactivateButtons(kept, codingTime, timeline, eventTime, true);
    enterCreatedInstances(ended, effects);
    prv_updateRecordsAfterDeactivating(ended, afterTheFactButtons);
    for (const auto& button : kept)
        CWButtonSetAdd(effects->p_mutableImmediatelyDeactivatedButtons(), button.get());
    return true;
}

// ---- Labels ----

bool CodeCodingTarget_XB::prv_isLastDown(const ActiveCodeRecord_XB* record) const
{
    return m_lastDownActiveCodeRecords &&
           std::ranges::any_of(*m_lastDownActiveCodeRecords,
                               [record](const CFRef<ActiveCodeRecord_XB*>& held) { return held.get() == record; });
}

bool CodeCodingTarget_XB::prv_applyLabelButtonToActiveRecords(const CWButton* labelButton, const CodingGraph_XB* graph,
                                                              CFStringRef identifier)
{
    KQInstanceLabel* label = labelOfButton(labelButton);
    if (!label)
        return false;
    const CWButtonSet* exclusive = graph ? graph->f_buttonsExclusivelyLinkedToButton(labelButton) : nullptr;
    bool applied = false;
    for (const auto& [button, record] : m_activeCodeRecordsByButton) {
        if (restrictedOut(exclusive, button.get()))
            continue;
        if (button->p_blockLabels() && (!button->p_blockLabelsUnlessLastDown() || !prv_isLastDown(record.get())))
            continue;
        if (identifier) {
            applied = record->f_addLabel_withIdentifier(label, identifier) || applied;
        } else {
            record->f_addLabel(label);
            applied = true;
        }
    }
    return applied;
}

bool CodeCodingTarget_XB::prv_applyLabelButtonAfterTheFact(const CWButton* labelButton, const CodingGraph_XB* graph,
                                                           double eventTime)
{
    if (!m_afterTheFactRecords || m_afterTheFactRecords->empty() || !isNonEmptyText(labelButton->p_primaryName()))
        return false;
    KQInstanceLabel* label = labelOfButton(labelButton);
    if (!label)
        return false;
    const CWButtonSet* exclusive = graph ? graph->f_buttonsExclusivelyLinkedToButton(labelButton) : nullptr;
    bool applied = false;
    for (const auto& record : *m_afterTheFactRecords) {
        const CWButton* button = record->p_button();
        if (restrictedOut(exclusive, button))
            continue;
        if (button->p_blockLabels() && !button->p_blockLabelsUnlessLastDown())
            continue;
        KQTimelineInstanceWrapper* instance = record->f_getInstanceIfStillExists();
        if (!instance)
            continue;
        m_step.rememberRow(instance->timeline(), instance->rowNum());
        auto appended = CFRef<KQInstanceLabel*>::adopt(label->copyWithZone());
        instance->appendLabel_eventTime(appended.get(), eventTime);
        if (m_lastStepUndo)
            m_lastStepUndo->labelledInstances.push_back(CFRef<KQTimelinePersistentInstance*>::retain(record->createdInstance()));
        applied = true;
    }
    return applied;
}

void CodeCodingTarget_XB::prv_applyLabelButtons(const CWButtonSet& labelButtons, const CodingGraph_XB* graph,
                                                double eventTime, bool beforeDeactivations, CFStringRef identifier)
{
    const bool noTarget = !identifier && m_activeCodeRecordsByButton.empty();
    if (noTarget && (!m_afterTheFactRecords || m_afterTheFactRecords->empty()))
        return;
    for (const auto& button : labelButtons) {
        if (button->p_applyLabelBeforeDeactivations() != beforeDeactivations)
            continue;
        if (noTarget)
            prv_applyLabelButtonAfterTheFact(button.get(), graph, eventTime);
        else
            prv_applyLabelButtonToActiveRecords(button.get(), graph, identifier);
    }
}

void CodeCodingTarget_XB::prv_applyButtonSpecificLabels(const CodingEffects_XB* effects)
{
    for (const auto& [button, label] : effects->addedLabelsByButton()) {
        if (ActiveCodeRecord_XB* record = activeRecordForButton(button.get()))
            record->f_addLabel(label.get());
        else
            assertionFailed("KQAssertNeverExecuted was executed");
    }
    for (const auto& [button, label] : effects->removedLabelsByButton()) {
        if (ActiveCodeRecord_XB* record = activeRecordForButton(button.get()))
            record->removeLabel(label.get());
        else
            assertionFailed("KQAssertNeverExecuted was executed");
    }
}

// ---- Steps ----

TimelineCodingState CodeCodingTarget_XB::prv_codingState() const
{
    return {.older_capture_recording = g_CAPTURING != 0, .capture_coding = KQIsCapturingAndInCaptureMode()};
}

CodingEffects_XB* CodeCodingTarget_XB::f_processEffects_inGraph_atEventTime_afterTheFactButtons(
    const CodingEffects_XB* effects, const CodingGraph_XB* graph, double eventTime,
    std::optional<CWButtonSet>* afterTheFactButtons)
{
    if (!effects) {
        assertionFailed("effects");
        return autoreleased(MutableCodingEffects_XB::init());
    }
    ++_actionCounter;
    KQTimelineWrapper* timeline = prv_timelineBeingCoded();
    m_step.begin(timeline ? timeline->timeline() : nullptr);
    prv_rememberState();
    m_lastEffectTime = eventTime;
    m_lastStepUndo = std::make_unique<StepUndo>();
    const double codingTime = prv_codingTimeForEventTime(eventTime, timeline);

    prv_applyLabelButtons(effects->p_activatedLabelButtons(), graph, eventTime, true, effects->p_labelIdentifier());

    // Pressing an active button with a lag that is not reactive ends its code and starts a new one.
    CWButtonSet ending = effects->p_deactivatedButtons();
    for (const auto& button : effects->p_activatedCodeButtons()) {
        if (button->p_hasLagTime() && !button->p_lagTimeIsReactive() && activeRecordForButton(button.get()))
            CWButtonSetAdd(ending, button.get());
    }
    AfterTheFactList ended =
        prv_deactivateButtons(ending, codingTime, timeline, eventTime, !effects->p_cutLagTimesShort());
    prv_activateButtons(effects->p_activatedCodeButtons(), codingTime);
    prv_updateRecordsAfterDeactivating(ended, afterTheFactButtons);

    prv_applyLabelButtons(effects->p_activatedLabelButtons(), graph, eventTime, false, effects->p_labelIdentifier());
    prv_applyButtonSpecificLabels(effects);

    MutableCodingEffects_XB* actual = autoreleased(effects->mutableCopy());
    enterCreatedInstances(ended, actual);
    AfterTheFactList endedAtOnce;
    if (prv_deactivateImmediately(effects->p_activatedCodeButtons(), actual, codingTime, eventTime, timeline,
                                  afterTheFactButtons, endedAtOnce))
        ended = std::move(endedAtOnce);
    m_step.finish(!ended.empty());
    return actual;
}

// ---- The rest of the protocol ----

void CodeCodingTarget_XB::f_button_wasHeldDownForTimeInterval(CWButton* button, double seconds)
{
    if (ActiveCodeRecord_XB* record = activeRecordForButton(button))
        record->setP_timeHeldDown(seconds);
}

void CodeCodingTarget_XB::f_setLiveTransciption_forButton(CFStringRef transcription, CWButton* button)
{
    if (ActiveCodeRecord_XB* record = activeRecordForButton(button))
        record->setP_liveTranscription(transcription);
}

void CodeCodingTarget_XB::f_clearActivatedButtons()
{
    m_activeCodeRecordsByButton.clear();
}

void CodeCodingTarget_XB::f_beginCodingWithButtons(CFArrayRef buttons)
{
    KQTimelineWrapper* timeline = prv_timelineBeingCoded();
    if (!timeline)
        return;
    _actionCounter = 0;
    for (CFIndex index = 0; buttons && index < CFArrayGetCount(buttons); ++index) {
        const auto* button = dynamic_cast<const CWButton*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(buttons, index)));
        if (!button || button->p_codeButtonType() != CWButtonType_Code || !button->p_populateTimeline())
            continue;
        KQTimelineRowWrapper* row = timeline->rowWithName(button->p_primaryName());
        if (!row) {
            row = timeline->appendRow();
            if (!row)
                continue;
            row->setName(button->p_primaryName());
        }
        if (button->p_backgroundCGColor())
            row->setColor(button->p_backgroundNSColor());
    }
}

ActiveCodeRecord_XB* CodeCodingTarget_XB::activeRecordForButton(const CWButton* button) const
{
    auto found = m_activeCodeRecordsByButton.find(button);
    return found == m_activeCodeRecordsByButton.end() ? nullptr : found->second.get();
}

const CodeCodingTarget_XB::AfterTheFactList* CodeCodingTarget_XB::afterTheFactRecords() const
{
    return m_afterTheFactRecords ? &*m_afterTheFactRecords : nullptr;
}

CFTypeID CodeCodingTarget_XB::typeID() const
{
    return kCodeCodingTargetTypeID;
}
