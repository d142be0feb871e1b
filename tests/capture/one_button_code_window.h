// A code window document with one code button, shown through its controller beside the capture
// windows; presses go through the window's current mode. Closed with the object.
#pragma once

#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_functions.h"
#include "platform/appkit/views/window.h"

class OneButtonCodeWindow {
public:
    explicit OneButtonCodeWindow(CFStringRef name)
    {
        document_->makeWindowControllers();
        controller_ = document_->p_windowController();
        controller_->window()->orderFront();
        button_ = CWButton::init();
        button_->setP_primaryName(name);
        button_->setP_codeButtonType(CWButtonType_Code);
        document_->insertObject_inP_codeButtonsAtIndex(button_, 0);
        button_->release();
    }
    ~OneButtonCodeWindow()
    {
        if (NSWindow::isLive(controller_->window()))
            controller_->window()->close();
        document_->removeWindowController(controller_);
        document_->release();
    }
    OneButtonCodeWindow(const OneButtonCodeWindow&) = delete;
    OneButtonCodeWindow& operator=(const OneButtonCodeWindow&) = delete;

    CodeWindowController_XB& controller() const { return *controller_; }
    void press(bool down) const { CW2__set_button_activated(button_, down, controller_); }

private:
    CodeWindowDocument_XB* document_ = new CodeWindowDocument_XB;   // held
    CodeWindowController_XB* controller_ = nullptr;
    CWButton* button_ = nullptr;
};
