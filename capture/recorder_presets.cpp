// The export presets of the recorder inspector: the record used for recording and the second
// export, the list's editing with undo, the pasteboard and preset files.
#include "capture/recorder_panel.h"

#include "capture/export_settings.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_manager.h"
#include "core/files/dictionary_files.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <cstdlib>
#include <filesystem>

const CFStringRef kRecorderPresetNamesDidChangeNotification = CFSTR("KQRecorderPresetNamesDidChange");

namespace {

void announceNames()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderPresetNamesDidChangeNotification, nullptr);
}

const CFStringRef kPresetIndexKey = CFSTR("KQExportSettingsIndex");
const CFStringRef kPresetSecondIndexKey = CFSTR("KQExport2SettingsIndex");

size_t storedPresetIndex(CFStringRef key, size_t absent)
{
    const std::optional<double> stored = recorderDefaultsNumber(key);
    return stored && *stored >= 0 ? static_cast<size_t>(*stored) : absent;
}

std::string translatedPresetText(CFStringRef english, CFStringRef comment = CFSTR(""))
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

// The folder the export panel shows first: the one it showed last, else the user's Movies folder.
std::string& presetExportDirectory()
{
    static std::string folder = [] {
        const char* home = std::getenv("HOME");
        std::error_code error;
        const std::filesystem::path movies = std::filesystem::path(home ? home : "") / "Movies";
        return home && std::filesystem::is_directory(movies, error) ? movies.string() : std::string();
    }();
    return folder;
}

CFRef<CFDataRef> presetPropertyList(CFDictionaryRef settings)
{
    return CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, settings, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
}

}  // namespace

size_t KQRecorderInspector::selectionIndex() const
{
    const size_t index = storedPresetIndex(kPresetIndexKey, 0);
    return index < exports_.values().size() ? index : kNoSelection;
}

void KQRecorderInspector::setSelectionIndex(size_t index)
{
    const size_t previous = storedPresetIndex(kPresetIndexKey, 0);
    setRecorderDefaultsInteger(kPresetIndexKey, static_cast<SInt64>(index));
    if (presetsTable_ && presetsTable_->selectedRow() != static_cast<NSInteger>(index))
        presetsTable_->selectRow(index < exports_.values().size() ? static_cast<NSInteger>(index) : -1);
    if (index != previous && !recorder_.isRecording())
        updatePreset();
    showCompression();
    announceNames();
}

KQExportSettings* KQRecorderInspector::exportPreset() const
{
    const size_t index = selectionIndex();
    return index == kNoSelection ? nullptr : exports_.exportForIndex(index);
}

std::optional<std::string> KQRecorderInspector::exportPresetName() const
{
    const size_t count = exports_.values().size();
    size_t index = storedPresetIndex(kPresetIndexKey, 0);
    if (index >= count && count > 0) {
        index = count - 1;
        setRecorderDefaultsInteger(kPresetIndexKey, static_cast<SInt64>(index));
    }
    if (index >= count)
        return std::nullopt;
    return exports_.values()[index]->name;
}

std::optional<std::string> KQRecorderInspector::secondExportPresetName() const
{
    const size_t index = storedPresetIndex(kPresetSecondIndexKey, KQRecorderSettingsSecondIndexNone);
    if (index >= exports_.values().size())
        return std::nullopt;
    return exports_.values()[index]->name;
}

void KQRecorderInspector::updatePreset()
{
    const size_t index = storedPresetIndex(kPresetIndexKey, 0);
    const KQExportSettings* record = exports_.exportForIndex(index);
    if (!record)
        return;
    const auto video = CFRef<CFDictionaryRef>::adopt(record->videoCompressionPropertiesCapture());
    const auto audio = CFRef<CFDictionaryRef>::adopt(record->audioCompressionProperties());
    recorder_.setVideoExportSettings(video.get(), 0);
    recorder_.setAudioExportSettings(audio.get(), 0);
}

void KQRecorderInspector::addPreset_atIndex(std::unique_ptr<KQExportSettings> record, size_t index)
{
    record->name = exports_.uniqueName(record->name);
    record->identifier.clear();
    if (index == kNoSelection || index > exports_.values().size())
        index = exports_.values().size();
    undoManager_->registerUndoWithTarget_handler(this, [this, index] { removePresetAtIndex(index); });
    exports_.insertExport(std::move(record), index);
    presetsChanged();
    setSelectionIndex(index);
}

void KQRecorderInspector::removePresetAtIndex(size_t index)
{
    const size_t count = exports_.values().size();
    if (index >= count)
        return;
    std::unique_ptr<KQExportSettings> removed = exports_.removeExportAtIndex(index);
    auto kept = std::shared_ptr<KQExportSettings>(std::move(removed));
    undoManager_->registerUndoWithTarget_handler(this, [this, kept, index] { addPreset_atIndex(kept->copy(), index); });
    size_t selection = index;
    if (index + 1 == count)
        selection = count >= 3 ? count - 2 : 0;
    presetsChanged();
    setSelectionIndex(selection);
}

void KQRecorderInspector::addPreset(NSObject*)
{
    duplicatePreset(nullptr);
}

void KQRecorderInspector::duplicatePreset(NSObject*)
{
    const KQExportSettings* selected = exportPreset();
    if (!selected) {
        KQAssertionFailed("[_arrayController selectionIndex] != NSNotFound", __FILE__, __LINE__, __func__);
        return;
    }
    addPreset_atIndex(selected->copy(), kNoSelection);
}

void KQRecorderInspector::removePreset(NSObject*)
{
    const KQExportSettings* selected = exportPreset();
    if (!selected || !selected->isEditable()) {
        NSBeep();
        return;
    }
    removePresetAtIndex(selectionIndex());
}

void KQRecorderInspector::secondExport(NSObject* sender)
{
    auto* popUp = dynamic_cast<NSPopUpButton*>(sender);
    const NSInteger item = popUp ? popUp->indexOfSelectedItem() : -1;
    if (item < 0)
        return;
    setRecorderDefaultsInteger(kPresetSecondIndexKey,
                               item > 0 ? item - 1 : static_cast<SInt64>(KQRecorderSettingsSecondIndexNone));
    announceNames();
}

void KQRecorderInspector::showSecondExport()
{
    if (!secondExportPopUp_)
        return;
    secondExportPopUp_->removeAllItems();
    secondExportPopUp_->addItemWithTitle(KQTranslate(CFSTR("None"), CFSTR("")));
    for (const auto& record : exports_.values())
        secondExportPopUp_->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(record->name)).get());
    const size_t second = storedPresetIndex(kPresetSecondIndexKey, KQRecorderSettingsSecondIndexNone);
    secondExportPopUp_->selectItemAtIndex(second < exports_.values().size() ? static_cast<NSInteger>(second) + 1 : 0);
}

void KQRecorderInspector::presentError(CFStringRef description, CFStringRef suggestion)
{
    platform::Alert alert;
    alert.messageText = translatedPresetText(description);
    alert.informativeText = translatedPresetText(suggestion, CFSTR("Alert description"));
    platform::prompts().runAlert(alert);
}

bool KQRecorderInspector::exportSelectedPresetToPath(const std::string& path)
{
    const KQExportSettings* selected = exportPreset();
    if (!selected)
        return false;
    const auto settings = CFRef<CFDictionaryRef>::adopt(selected->userSettings());
    const CFRef<CFDataRef> data = presetPropertyList(settings.get());
    if (!data || !platform::writeDataToFileAtomically(data.get(), path)) {
        presentError(CFSTR("Export failed"), CFSTR("Try exporting to a different location"));
        return false;
    }
    return true;
}

void KQRecorderInspector::exportPreset(NSObject*)
{
    const KQExportSettings* selected = exportPreset();
    if (!selected) {
        KQAssertionFailed("[_arrayController selectionIndex] != NSNotFound", __FILE__, __LINE__, __func__);
        return;
    }
    platform::SavePanelRequest request;
    request.proposedName = selected->name;
    request.directory = presetExportDirectory();
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.directory.empty())
        presetExportDirectory() = answer.directory;
    if (answer.confirmed)
        exportSelectedPresetToPath(answer.path);
}

bool KQRecorderInspector::importPresetFromPath(const std::string& path)
{
    const CFRef<CFDictionaryRef> settings = FILE__DICTIONARY__read_path(path);
    std::unique_ptr<KQExportSettings> record = settings ? KQExportSettings::withUserSettings(settings.get()) : nullptr;
    if (!record) {
        presentError(CFSTR("Import failed"), CFSTR("Only import settings generated by export"));
        return false;
    }
    record->name = exports_.uniqueName(record->name);
    record->identifier.clear();
    exports_.insertExport(std::move(record), exports_.values().size());
    presetsChanged();
    announceNames();
    return true;
}

void KQRecorderInspector::importPreset(NSObject*)
{
    platform::OpenPanelRequest request;
    request.title = translatedPresetText(CFSTR("Select Export"));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed)
        importPresetFromPath(answer.path);
}

bool KQRecorderInspector::tableViewCopyPreset()
{
    const KQExportSettings* selected = exportPreset();
    if (!selected) {
        NSBeep();
        return false;
    }
    const auto settings = CFRef<CFDictionaryRef>::adopt(selected->userSettings());
    const CFRef<CFDataRef> data = presetPropertyList(settings.get());
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {KQExportSettingsPasteboardType};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    return data && pasteboard->setData_forType(data.get(), KQExportSettingsPasteboardType);
}

bool KQRecorderInspector::tableViewCutPreset()
{
    const KQExportSettings* selected = exportPreset();
    if (!selected || !selected->isEditable()) {
        NSBeep();
        return false;
    }
    if (!tableViewCopyPreset())
        return false;
    removePresetAtIndex(selectionIndex());
    return true;
}

bool KQRecorderInspector::tableViewPastePreset()
{
    const auto data = CFRef<CFDataRef>::adopt(NSPasteboard::generalPasteboard()->copyDataForType(KQExportSettingsPasteboardType));
    const auto plist = CFRef<CFPropertyListRef>::adopt(
        data ? CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr) : nullptr);
    std::unique_ptr<KQExportSettings> record =
        plist && CFGetTypeID(plist.get()) == CFDictionaryGetTypeID()
            ? KQExportSettings::withUserSettings(static_cast<CFDictionaryRef>(plist.get()))
            : nullptr;
    if (!record) {
        NSBeep();
        return false;
    }
    const size_t selected = selectionIndex();
    addPreset_atIndex(std::move(record), selected == kNoSelection ? kNoSelection : selected + 1);
    return true;
}

void KQRecorderInspector::tableViewUpPreset()
{
    const size_t selected = selectionIndex();
    if (selected != kNoSelection && selected > 0)
        setSelectionIndex(selected - 1);
}

void KQRecorderInspector::tableViewDownPreset()
{
    const size_t selected = selectionIndex();
    if (selected != kNoSelection && selected + 1 < exports_.values().size())
        setSelectionIndex(selected + 1);
}

bool KQRecorderInspector::performPresetAction(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "addPreset:")
        addPreset(sender);
    else if (name == "duplicatePreset:")
        duplicatePreset(sender);
    else if (name == "removePreset:")
        removePreset(sender);
    else if (name == "exportPreset:")
        exportPreset(sender);
    else if (name == "importPreset:")
        importPreset(sender);
    else if (name == "secondExport:")
        secondExport(sender);
    else if (name == "undo:")
        undoManager_->undo();
    else if (name == "redo:")
        undoManager_->redo();
    else
        return false;
    return true;
}

bool KQPresetsTableView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = action ? CFStringToUTF8(action) : std::string();
    if (!inspector_)
        return NSTableView::tryToPerform_with(action, sender);
    if (name == "copy:")
        inspector_->tableViewCopyPreset();
    else if (name == "cut:")
        inspector_->tableViewCutPreset();
    else if (name == "paste:")
        inspector_->tableViewPastePreset();
    else if (name == "delete:" || name == "deleteBackward:")
        inspector_->tableViewDeletePreset();
    else if (name == "moveUp:")
        inspector_->tableViewUpPreset();
    else if (name == "moveDown:")
        inspector_->tableViewDownPreset();
    else
        return NSTableView::tryToPerform_with(action, sender);
    return true;
}
