// The Alternate Names tab of the button inspector: the selection's names shown, saved to and
// loaded from labels-tree CSV files, and the file they load from automatically.
#include "codewindow/code_button_info_mode.h"

#include "codewindow/button_rename_autoloader.h"
#include "codewindow/labels_tree.h"
#include "core/text/translation.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/developer_log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The selection's value: null for no selection or differing values.
CFRef<CFTypeRef> plainValue(const NSObject* selection, CFStringRef key)
{
    CFRef<CFTypeRef> value = valueForKey(selection, key);
    return NSIsControllerMarker(value.get()) ? CFRef<CFTypeRef>() : value;
}

bool autoloadIsOff(const NSObject* selection)
{
    const CFRef<CFTypeRef> value = plainValue(selection, CFSTR("p_autoloadRenames"));
    bool on = true;
    return value && platform::kvc::unboxBool(value.get(), on) && !on;
}

CFArrayRef namesOf(const CFRef<CFTypeRef>& value)
{
    return value && CFGetTypeID(value.get()) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value.get()) : nullptr;
}

std::string text(const char* english)
{
    const auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(source.get(), nullptr));
}

void appendNames(std::string& out, CFArrayRef nodes, int depth)
{
    for (const void* value : nodes->values()) {
        const auto* node = static_cast<const CWLabelsTreeNode*>(value);
        out += std::string(std::size_t(depth) * 4, ' ') + CFStringToUTF8(node->label()) + "\n";
        appendNames(out, node->childNodes(), depth + 1);
    }
}

void showProblem(const std::string& message, const std::string& detail)
{
    platform::prompts().runAlert({message, detail, {}, platform::AlertStyle::warning, {}});
}

CFRef<CFURLRef> urlOfPath(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

}  // namespace

bool CodeButtonInspectorMode_XB::canSaveRenamesToCSV() const
{
    CFArrayRef names = namesOf(plainValue(m_selection.get(), CFSTR("p_renames")));
    return names && CFArrayGetCount(names) > 0 && autoloadIsOff(m_selection.get());
}

bool CodeButtonInspectorMode_XB::canLoadRenamesFromCSV() const
{
    const auto selected =
        CFRef<CFArrayRef>::adopt(m_buttonArrayController ? m_buttonArrayController->copySelectedObjects() : nullptr);
    return selected && CFArrayGetCount(selected.get()) > 0 && autoloadIsOff(m_selection.get());
}

void CodeButtonInspectorMode_XB::prv_updateRenamesControls()
{
    if (!m_v_renamesField)
        return;
    std::string shown;
    if (CFArrayRef names = namesOf(plainValue(m_selection.get(), CFSTR("p_renames"))))
        appendNames(shown, names, 0);
    const auto shownText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown));
    m_v_renamesField->setStringValue(shownText.get());
    m_v_saveRenamesButton->setEnabled(canSaveRenamesToCSV());
    m_v_loadRenamesButton->setEnabled(canLoadRenamesFromCSV());
}

void CodeButtonInspectorMode_XB::f_saveRenamesToFile(NSObject*)
{
    CFArrayRef names = namesOf(plainValue(m_selection.get(), CFSTR("p_renames")));
    if (!names || CFArrayGetCount(names) == 0) {
        NSBeep();
        return;
    }
    platform::SavePanelRequest request;
    request.title = text("Save Alternate Names");
    request.proposedName = "names.csv";
    request.requiredExtension = "csv";
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return;
    if (!platform::writeBytesToFileAtomically(CFStringToUTF8(CWLabelsTreeNode::saveToCSVLabelsTreeContents(names)), answer.path)) {
        platform::logSaveFailure(answer.path, std::strerror(errno));
        showProblem(text("The alternate names could not be saved."), answer.path);
    }
}

void CodeButtonInspectorMode_XB::f_loadRenamesFromFile(NSObject*)
{
    platform::OpenPanelRequest request;
    request.title = text("Load Alternate Names");
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return;
    const auto nodes = CFRef<CFArrayRef>::adopt(XBReadRenamesFile(urlOfPath(answer.path).get()));
    if (!nodes) {
        showProblem(text("Unrecognised file format"),
                    text("Please ensure that the CSV file is formatted correctly as a labels tree."));
        return;
    }
    setValue_forKey(m_selection.get(), nodes.get(), CFSTR("p_renames"));
}


