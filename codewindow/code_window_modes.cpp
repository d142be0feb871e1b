#include "codewindow/code_window_controller.h"
#include "codewindow/label_coding_targets.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_coding_target.h"
#include "core/flags.h"
#include "model/capture/legacy_capture_state.h"
#include "movie/movie_control.h"
#include "objects/mode_flash.h"
#include "objects/older_timeline.h"
#include "platform/appkit/controls/controls.h"

#include <array>

namespace {

struct ModeInfo {
    const char* name;
    const char* iconName;
    SInt32 legacyMode;
};

constexpr std::array<ModeInfo, 5> kModes{{
    {"Capture mode", "notification-mode-capture", 4},
    {"Code mode", "notification-mode-code", 1},
    {"Label mode", "notification-mode-label", 2},
    {"Edit mode", "notification-mode-edit", 3},
    {"Report mode", "notification-mode-report", 5},
}};

const ModeInfo* infoForMode(CodeWindowMode_XB mode)
{
    if (mode < 0 || mode >= static_cast<CodeWindowMode_XB>(kModes.size()))
        return nullptr;
    return &kModes[static_cast<std::size_t>(mode)];
}

}  // namespace

CFStringRef XBLocalizedNameForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    if (!info) {
        core::cocoa::assertionFailed("mode is a CodeWindowMode_XB");
        return CFSTR("???");
    }
    CFRef<CFStringRef> english = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, info->name, kCFStringEncodingUTF8));
    return core::cocoa::autoreleased(TRANSLATE_v2__MESSAGE(english.get()));
}

CFStringRef XBIconNameForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    if (!info) {
        core::cocoa::assertionFailed("mode is a CodeWindowMode_XB");
        return nullptr;
    }
    return core::cocoa::autoreleased(CFStringCreateWithCString(nullptr, info->iconName, kCFStringEncodingUTF8));
}

SInt32 XBLegacyCodingModeForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    return info ? info->legacyMode : 0;
}

// ---- Switching ----

void CodeWindowController_XB::setP_mode(CodeWindowMode_XB mode)
{
    switchToMode_affectFrontTimeline(mode, true);
}

bool CodeWindowController_XB::switchToMode_affectFrontTimeline(CodeWindowMode_XB mode, bool affectFrontTimeline)
{
    const bool saved = modeSwitchingAffectsTimeline_;
    modeSwitchingAffectsTimeline_ = affectFrontTimeline;
    const bool switched = prv_switchToMode(mode);
    modeSwitchingAffectsTimeline_ = saved;
    return switched;
}

bool CodeWindowController_XB::f_switchToCodeWindowMode(CodeWindowMode_XB mode)
{
    return switchToMode_affectFrontTimeline(mode, true);
}

bool CodeWindowController_XB::prv_switchToMode(CodeWindowMode_XB mode)
{
    if (mode == m_mode)
        return true;
    if (!infoForMode(mode)) {
        core::cocoa::assertionFailed("mode is a CodeWindowMode_XB");
        return false;
    }
    const CodeWindowMode_XB oldMode = m_mode;
    prv_endCurrentModeForNewMode(mode);
    if (m_codeArea)
        m_codeArea->f_enterAllActiveButtons();
    {
        NSKeyValueChangeScope change(this, CFSTR("p_mode"));
        m_mode = mode;
    }
    if (!prv_startNewMode(oldMode)) {
        {
            NSKeyValueChangeScope change(this, CFSTR("p_mode"));
            m_mode = oldMode;
        }
        prv_startNewMode(mode);
        prv_updateModesControl();
        return false;
    }
    prv_updateModesControl();
    if (isFullScreen())
        prv_flashText_iconName(XBLocalizedNameForCodeWindowMode(mode), XBIconNameForCodeWindowMode(mode));
    else
        CODE_WINDOW__Flash_mode_change(window(), XBLegacyCodingModeForCodeWindowMode(mode));
    return true;
}

void CodeWindowController_XB::prv_endCurrentModeForNewMode(CodeWindowMode_XB newMode)
{
    // Only code mode has a leaving step: timelines keep no labels tree for edit mode's to merge into.
    if (m_mode == CodeWindowModeCode_XB)
        prv_endCodeModeForNewMode(newMode);
}

bool CodeWindowController_XB::prv_startNewMode(CodeWindowMode_XB oldMode)
{
    // The question about the scripts comes before coding starts, never at a press.
    if (m_mode != CodeWindowModeEdit_XB && document())
        document()->askWhetherScriptsMayRun();
    switch (m_mode) {
    case CodeWindowModeCapture_XB:
        return prv_startCaptureModeForOldMode(oldMode);
    case CodeWindowModeCode_XB:
        return prv_startCodeModeForOldMode(oldMode);
    case CodeWindowModeLabel_XB:
        return prv_startLabelModeForOldMode(oldMode);
    case CodeWindowModeEdit_XB:
        return prv_startEditModeForOldMode(oldMode);
    case CodeWindowModeReport_XB:
        return prv_startReportModeForOldMode(oldMode);
    default:
        return false;
    }
}

void CodeWindowController_XB::prv_endCodeModeForNewMode(CodeWindowMode_XB newMode)
{
    if ((newMode == CodeWindowModeLabel_XB || newMode == CodeWindowModeEdit_XB) && modeSwitchingAffectsTimeline_)
        if (Timeline_XB* timeline = Timeline_XB::f_timelineAtFront())
            timeline->f_pause();
}

bool CodeWindowController_XB::prv_startCaptureModeForOldMode(CodeWindowMode_XB)
{
    // Only a running recording allows capture mode; without one there is no recorder window to
    // bring up, and the window keeps its mode.
    if (!g_CAPTURING_HD && !g_CAPTURING)
        return false;
    prv_makeAndSetAndBeginCodeCodingTarget(true);
    if (Timeline_XB* timeline = Timeline_XB::f_timelineAtFront())
        timeline->f_pause();
    return true;
}

bool CodeWindowController_XB::prv_startCodeModeForOldMode(CodeWindowMode_XB)
{
    if (g_CAPTURING_HD && !XBCodingAllowedDuringCapture())
        return false;
    prv_makeAndSetAndBeginCodeCodingTarget(false);
    prv_playMovies();
    return true;
}

bool CodeWindowController_XB::prv_startLabelModeForOldMode(CodeWindowMode_XB)
{
    prv_pauseMovies();
    const auto target = CFRef<LabelCodingTarget_XB*>::adopt(LabelCodingTarget_XB::init());
    prv_setCodingTarget(target.get());
    return true;
}

bool CodeWindowController_XB::prv_startEditModeForOldMode(CodeWindowMode_XB)
{
    if (document() && document()->p_isReadOnly())
        return false;
    prv_pauseMovies();
    prv_setCodingTarget(nullptr);
    return true;
}

bool CodeWindowController_XB::prv_startReportModeForOldMode(CodeWindowMode_XB)
{
    const auto target = CFRef<XBReportModeCodingTarget*>::adopt(XBReportModeCodingTarget::init());
    prv_setCodingTarget(target.get());
    return true;
}

void CodeWindowController_XB::prv_makeAndSetAndBeginCodeCodingTarget(bool captureTime)
{
    CodeCodingTarget_XB* target = CodeCodingTarget_XB::init();
    target->setP_delegate(this);
    target->setP_useCaptureTimeInsteadOfTimelineTime(captureTime);
    target->setMergeOverlappingInstances(document() && document()->mergeInstancesDuringCoding());
    m_toldOfCodeWithoutInstance = false;
    prv_setCodingTarget(target);
    target->f_beginCodingWithButtons(p_codeArea()->p_codeButtons().get());
    target->release();
}

// A target turns coding on, none turns it off.
void CodeWindowController_XB::prv_setCodingTarget(CodeAreaControlCodingTarget_XB* target)
{
    CodeAreaControl_XB* area = p_codeArea();
    if (!area)
        return;
    if (!target)
        area->setP_isCoding(false);
    area->setP_codingTarget(target);
    if (target)
        area->setP_isCoding(true);
}

void CodeWindowController_XB::prv_pauseMovies()
{
    if (!modeSwitchingAffectsTimeline_)
        return;
    if (g_FULL_SCREEN__MOVIES_ON)
        MOVIE__Stop_All_Movies();
    if (Timeline_XB* timeline = Timeline_XB::f_timelineAtFront())
        timeline->f_pause();
}

void CodeWindowController_XB::prv_playMovies()
{
    if (!modeSwitchingAffectsTimeline_)
        return;
    if (Timeline_XB* timeline = Timeline_XB::f_timelineAtFront())
        timeline->f_play();
}

// ---- The modes item ----

void CodeWindowController_XB::cycleToNextMode()
{
    if (modeItem_)
        modeItem_->cycleToNextMode();
}

void CodeWindowController_XB::cycleToPreviousMode()
{
    if (modeItem_)
        modeItem_->cycleToPreviousMode();
}

void CodeWindowController_XB::prv_updateModesControl()
{
    if (!modeItem_)
        return;
    modeItem_->setP_canEnterEditMode(!(document() && document()->p_isReadOnly()));
    modeItem_->setP_codeWindowMode(m_mode);
    prv_validateToolbarItems();
}
