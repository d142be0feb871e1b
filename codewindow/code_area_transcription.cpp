// The live transcription windows of a code area: which a coding step opens, relinks or closes,
// and where their texts go.
#include "codewindow/code_area_control.h"

#include "core/cocoa_support.h"
#include "core/console.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/main_queue.h"

#include <string>

namespace {

bool asksForTranscription(const CWButton* button) { return button->p_showLiveTranscription(); }
bool asksOnActivation(const CWButton* button)
{
    return button->p_showLiveTranscription() && button->p_showLiveTranscriptionOnActivation();
}

KQTimelinePersistentInstance* createdInstance(const CodingEffects_XB* effects, const CWButton* button)
{
    const auto& created = effects->p_createdInstancesByButton();
    const auto found = created.find(button);
    return found == created.end() ? nullptr : found->second.get();
}

}  // namespace

void CodeAreaControl_XB::prv_showLiveTranscriptionWindowsForEffects(const CodingEffects_XB* effects)
{
    const CWButtonSet& immediately = effects->p_immediatelyDeactivatedButtons();
    for (const CFRef<CWButton*>& button : immediately)
        if (asksForTranscription(button.get()))
            prv_showLiveTranscriptionWindowForButton_createdInstance(button.get(), createdInstance(effects, button.get()));
    for (const CFRef<CWButton*>& button : effects->p_activatedCodeButtons())
        if (asksOnActivation(button.get()) && !immediately.contains(button.get()))
            prv_showLiveTranscriptionWindowForButton_createdInstance(button.get(), nullptr);
    for (const CFRef<CWButton*>& button : effects->p_deactivatedButtons()) {
        if (immediately.contains(button.get()))
            continue;
        KQTimelinePersistentInstance* instance = createdInstance(effects, button.get());
        if (asksForTranscription(button.get()) && !asksOnActivation(button.get()))
            prv_showLiveTranscriptionWindowForButton_createdInstance(button.get(), instance);
        else if (button->p_hasLagTime())
            prv_relinkLiveTranscriptionWindowForButton_toCreatedInstance(button.get(), instance);
        else
            prv_closeLiveTranscriptionWindowForButton(button.get());
    }
}

void CodeAreaControl_XB::prv_showLiveTranscriptionWindowForButton_createdInstance(CWButton* button,
                                                                                  KQTimelinePersistentInstance* instance)
{
    prv_closeLiveTranscriptionWindowForButton(button);
    NSWindow* codeWindow = window();
    const std::string title = CFStringToUTF8(codeWindow ? codeWindow->title() : nullptr) + ": " +
                              CFStringToUTF8(button->p_primaryName());
    auto made = std::make_unique<KQLiveTranscriptionWindow>(
        button->p_identifier(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get(),
        codeWindow ? codeWindow->level() : 0, [this](KQLiveTranscriptionWindow* closing) {
            prv_liveTranscriptionWindowWillClose(closing);
        });
    made->setContext(instance ? static_cast<CFTypeRef>(instance) : static_cast<CFTypeRef>(button));
    made->showSoon();
    m_liveTranscriptionWindowsByButton[button] = std::move(made);
    KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
    _playingWithTranscription = timeline && timeline->isPlaying();
    if (_playingWithTranscription)
        timeline->pause();
}

void CodeAreaControl_XB::prv_relinkLiveTranscriptionWindowForButton_toCreatedInstance(
    CWButton* button, KQTimelinePersistentInstance* instance)
{
    if (!button) {
        core::cocoa::assertionFailed("button");
        return;
    }
    const auto found = m_liveTranscriptionWindowsByButton.find(button);
    if (found != m_liveTranscriptionWindowsByButton.end() && instance)
        found->second->setContext(instance);
}

void CodeAreaControl_XB::prv_closeLiveTranscriptionWindowForButton(const CWButton* button)
{
    const auto found = m_liveTranscriptionWindowsByButton.find(button);
    if (found != m_liveTranscriptionWindowsByButton.end())
        found->second->close();
}

void CodeAreaControl_XB::prv_liveTranscriptionWindowWillClose(KQLiveTranscriptionWindow* closing)
{
    const CFRef<CFStringRef> text = closing->liveTranscription();
    CFTypeRef context = closing->context();
    if (const auto* instance = dynamic_cast<const KQTimelinePersistentInstance*>(static_cast<const NSObject*>(context))) {
        if (KQTimelineInstanceWrapper* target = instance->getInstance()) {
            if (CFStringGetLength(text.get()) > 0)
                target->setTranscription(text.get());
        } else {
            Show_cStr("Live transcription window was linked to an instance that has since dissappeared", 1);
        }
    } else if (auto* button = dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(context)))) {
        if (CodeAreaControlCodingTarget_XB* target = p_codingTarget())
            target->f_setLiveTransciption_forButton(text.get(), button);
    } else if (context) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    }
    for (auto it = m_liveTranscriptionWindowsByButton.begin(); it != m_liveTranscriptionWindowsByButton.end(); ++it) {
        if (it->second.get() != closing)
            continue;
        KQLiveTranscriptionWindow* gone = it->second.release();
        m_liveTranscriptionWindowsByButton.erase(it);
        dispatch_async_main([gone] { delete gone; });
        break;
    }
    if (!m_liveTranscriptionWindowsByButton.empty())
        return;
    if (NSWindow* codeWindow = window()) {
        codeWindow->makeKeyAndOrderFront();
        codeWindow->makeFirstResponder(this);
    }
    if (_playingWithTranscription)
        if (KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline())
            timeline->play();
}

void CodeAreaControl_XB::prv_updateCodingTargetWithAllLiveTranscriptions()
{
    CodeAreaControlCodingTarget_XB* target = p_codingTarget();
    if (!target)
        return;
    for (const auto& [button, window] : m_liveTranscriptionWindowsByButton)
        if (auto* context = dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(window->context()))))
            target->f_setLiveTransciption_forButton(window->liveTranscription().get(), context);
}

KQLiveTranscriptionWindow* CodeAreaControl_XB::f_liveTranscriptionWindowForButton(const CWButton* button) const
{
    const auto found = m_liveTranscriptionWindowsByButton.find(button);
    return found == m_liveTranscriptionWindowsByButton.end() ? nullptr : found->second.get();
}

CWButton* CodeAreaControl_XB::buttonToLinkLiveNotesWindowTo() const
{
    CodeButtonCell_XB* latest = nullptr;
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>()) {
        if (!cell->p_isActivated() && !cell->p_displayAfterTheFactIndicator())
            continue;
        if (cell->lastActivationTime() > 0 && (!latest || cell->lastActivationTime() > latest->lastActivationTime()))
            latest = cell;
    }
    return latest ? latest->codeButton() : nullptr;
}

bool CodeAreaControl_XB::showLiveNotesWindow()
{
    if (!m_isCoding)
        return false;
    CWButton* button = buttonToLinkLiveNotesWindowTo();
    if (!button)
        return false;
    prv_showLiveTranscriptionWindowForButton_createdInstance(button, nullptr);
    return true;
}
