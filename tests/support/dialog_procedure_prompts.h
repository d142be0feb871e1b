// Prompts that, as the real panels do, start each open and save panel's event procedure before
// answering it as the scripted prompts do, and note what each panel was shown with: whether it had
// the procedure, the dialog kind it was shown in, the format name and the button gaps laid out.
// Installed for the life of the object; the shared scripted prompts come back afterwards.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "ui/dialogs/file_dialog_events.h"

#include <string>
#include <vector>

class DialogProcedurePrompts : public platform::ScriptedPrompts {
public:
    struct Shown {
        std::string title;
        bool hadProcedure = false;
        SInt32 kind = -1;
        std::string formatName;   // after the procedure's start
        std::vector<int> gaps;
    };

    DialogProcedurePrompts() { platform::setPrompts(this); }
    ~DialogProcedurePrompts() override { platform::setPrompts(&testsupport::scriptedPrompts()); }
    DialogProcedurePrompts(const DialogProcedurePrompts&) = delete;
    DialogProcedurePrompts& operator=(const DialogProcedurePrompts&) = delete;

    platform::OpenPanelAnswer runOpenPanel(const platform::OpenPanelRequest& request) override
    {
        start(request.title, request.eventProc);
        return platform::ScriptedPrompts::runOpenPanel(request);
    }
    platform::SavePanelAnswer runSavePanel(const platform::SavePanelRequest& request) override
    {
        start(request.title, request.eventProc);
        return platform::ScriptedPrompts::runSavePanel(request);
    }
    const std::vector<Shown>& panels() const { return panels_; }

private:
    void start(const std::string& title, const platform::PanelEventProc& procedure)
    {
        Shown shown{title, static_cast<bool>(procedure), g_special_Nav_Serv_dialog, {}, {}};
        if (procedure) {
            platform::PanelCallback callback;
            callback.message = platform::PanelCallback::start;
            callback.layOutButtons = [&shown](int gap) { shown.gaps.push_back(gap); };
            procedure(callback);
        }
        shown.formatName = g_format_menuName_Nav_Serv;
        panels_.push_back(std::move(shown));
    }

    std::vector<Shown> panels_;
};
