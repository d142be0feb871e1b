// A new code window document shown in edit mode through its controller, with helpers to add
// buttons and links to the document and to select buttons in its button area. The undo manager
// starts empty.
#pragma once

#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"

#include <gtest/gtest.h>

#include <vector>

class ShownCodeWindow : public testing::Test {
protected:
    ShownCodeWindow()
    {
        NSApplication::sharedApplication();
        document_->makeWindowControllers();
        controller_ = document_->p_windowController();
        window_ = controller_->window();
        window_->makeKeyAndOrderFront();
        area_ = controller_->p_codeArea();
    }
    ~ShownCodeWindow() override
    {
        if (NSWindow::isLive(window_))
            window_->close();
        document_->removeWindowController(controller_);
        document_->release();
    }

    CWButton* addButton(CFStringRef name, CWButtonType type, CGRect frame)
    {
        CWButton* button = CWButton::init();
        button->setP_primaryName(name);
        button->setP_codeButtonType(type);
        button->setP_frame(frame);
        document_->insertObject_inP_codeButtonsAtIndex(button, document_->countOfP_codeButtons());
        button->release();
        return button;
    }
    CWLink* addLink(CWButton* from, CWButton* to, CWLinkType type)
    {
        CWLink* link = CWLink::init();
        link->setFromButton(from);
        link->setToButton(to);
        link->setType(type);
        document_->insertObject_inP_codeButtonLinksAtIndex(link, document_->countOfP_codeButtonLinks());
        link->release();
        return link;
    }
    void select(std::vector<const NSObject*> objects)
    {
        area_->prv_deselectAllCells();
        for (const NSObject* object : objects)
            area_->prv_cellForObject(object)->setHighlighted(true);
        area_->prv_propagateSelectionForAllObjects();
    }
    // Forgets the setting up, so that the test's edits are the only undo steps.
    void startUndoCounting() { undo()->removeAllActions(); }
    NSUndoManager* undo() { return document_->undoManager(); }

    CodeWindowDocument_XB* document_ = new CodeWindowDocument_XB;   // held
    CodeWindowController_XB* controller_ = nullptr;
    NSWindow* window_ = nullptr;
    CodeAreaControl_XB* area_ = nullptr;
};
