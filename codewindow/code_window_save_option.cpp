#include "codewindow/code_window_save_option.h"

#include "core/text/translation.h"

namespace {

constexpr CFTypeID kSaveOptionTypeID = 0x43575341;   // 'CWSA'

}  // namespace

CFTypeID CodeWindowSavePanelAccessoryViewController_XB::typeID() const
{
    return kSaveOptionTypeID;
}

void CodeWindowSavePanelAccessoryViewController_XB::addToSavePanel(platform::SavePanelRequest& request) const
{
    request.checkboxTitle = CFStringToUTF8(KQTranslate(CFSTR("Save as read-only"), nullptr));
    request.checkboxState = m_saveAsReadOnly || m_isAlreadyReadOnly;
    request.checkboxEnabled = !m_isAlreadyReadOnly;
}

void CodeWindowSavePanelAccessoryViewController_XB::takeAnswer(const platform::SavePanelAnswer& answer)
{
    m_saveAsReadOnly = m_isAlreadyReadOnly || answer.checkboxState;
}
