// Two open code windows, titled "Match" (behind) and "Match copy" (in front), registered with the
// document controller, beside the fixture's front timeline. Both close with the fixture.
#pragma once

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/document_controller.h"
#include "support/environment.h"

#include <gtest/gtest.h>

class TwoCodeWindows : public WrappedTimeline {
protected:
    struct Shown {
        CodeWindowDocument_XB* document = nullptr;   // held
        CodeWindowController_XB* controller = nullptr;
        NSWindow* window = nullptr;
    };

    TwoCodeWindows()
    {
        match_ = open(CFSTR("Match"));
        copy_ = open(CFSTR("Match copy"));
    }
    ~TwoCodeWindows() override
    {
        for (Shown* shown : {&copy_, &match_}) {
            if (NSWindow::isLive(shown->window))
                shown->window->close();
            NSDocumentController::sharedDocumentController()->removeDocument(shown->document);
            shown->document->removeWindowController(shown->controller);
            shown->document->release();
        }
    }

    static Shown open(CFStringRef title)
    {
        Shown shown;
        shown.document = new CodeWindowDocument_XB;
        NSDocumentController::sharedDocumentController()->addDocument(shown.document);
        shown.document->makeWindowControllers();
        shown.controller = shown.document->p_windowController();
        shown.window = shown.controller->window();
        shown.window->setTitle(title);
        shown.window->orderFront();
        return shown;
    }

    // A Code button appended to the document (which holds it).
    static CWButton* addButton(const Shown& shown, CFStringRef name, CGRect frame, CFStringRef identifier = nullptr)
    {
        CWButton* button = CWButton::init();
        button->setP_primaryName(name);
        button->setP_frame(frame);
        if (identifier)
            button->setP_identifier(identifier);
        shown.document->insertObject_inP_codeButtonsAtIndex(button, shown.document->countOfP_codeButtons());
        button->release();
        return button;
    }

    static bool isLit(const Shown& shown, const CWButton* button)
    {
        const CodeButtonCell_XB* cell = shown.controller->p_codeArea()->f_cellForButton(button);
        return cell && cell->p_isActivated();
    }

    // Instances on the timeline that are not deleted.
    int liveInstances() const
    {
        int count = 0;
        wrapper_->eachInstance([&count](KQTimelineInstanceWrapper* instance, bool&) {
            count += instance->instance()->is_deleted() ? 0 : 1;
        });
        return count;
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    Shown match_;
    Shown copy_;
};
