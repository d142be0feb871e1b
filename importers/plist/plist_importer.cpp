// The property-list importer's sequence: description, open panel, parsing, walk and timelines.
#include "importers/plist/plist_importer.h"

#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "core/files/well_known_folders.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/champion/champion_data_exchange.h"
#include "importers/plist/plist_import_accessory.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

const char* const PListImporterType[8] = {"Sporting_Pulse",        "Champion_data_AFL",
                                          "Champion_data_AFL__custom", "Champion_data_Netball",
                                          "Champion_data_NRL",     "OPTA",
                                          "OPTA_Rugby",            "OPTA_Rugby_league"};

namespace {

constexpr std::size_t kLargestDescriptionBytes = 4u << 20;

std::optional<std::string> fileBytes(const std::string& path, std::size_t limit)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > limit)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

std::optional<ImportDescription> descriptionAt(const std::string& path)
{
    const std::optional<std::string> bytes = fileBytes(path, kLargestDescriptionBytes);
    if (!bytes)
        return std::nullopt;
    auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes->data()), static_cast<CFIndex>(bytes->size())));
    auto root = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!root || CFGetTypeID(root.get()) != CFDictionaryGetTypeID())
        return std::nullopt;
    return ImportDescription::fromDictionary(static_cast<CFDictionaryRef>(root.get()));
}

// A failure of the import, shown and logged.
void showMessage(const std::string& text)
{
    platform::Alert alert;
    alert.messageText = text;
    IMPORT__Log_Failure(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    platform::prompts().runAlert(alert);
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::string replacingPlaceholder(std::string format, const std::string& value)
{
    if (const std::size_t at = format.find("%@"); at != std::string::npos)
        format.replace(at, 2, value);
    return format;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PListImporter::PListImporter(std::string type) : importType_(std::move(type)) {}

PListImporter::~PListImporter() = default;

std::string PListImporter::copyPathToImportPlistsFolder()
{
    NSString* path = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFSTR("Import plists"));
    return path ? CFStringToUTF8(path) : std::string();
}

std::optional<ImportDescription> PListImporter::descriptionForType(const std::string& type)
{
    const std::string name = type + "_import.plist";
    if (const std::string folder = copyPathToImportPlistsFolder(); !folder.empty())
        if (auto own = descriptionAt(folder + "/" + name))
            return own;
    const std::vector<std::string> parts = split(name, '.');
    if (parts.size() != 2)
        return std::nullopt;
    auto base = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(parts[0]));
    auto extension = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(parts[1]));
    CFStringRef shipped = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(base.get(), extension.get(),
                                                                                      CFSTR("imports"));
    return shipped ? descriptionAt(CFStringToUTF8(shipped)) : std::nullopt;
}

std::string PListImporter::file_name_for_matchresults_info_given_event_details_URL(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::vector<std::string> parts = split(fileNameOf(path), '-');
    if (parts.size() != 5)
        return {};
    return folder + "srml-" + parts[1] + "-" + parts[2] + "-f" + parts[3] + "-matchresults.xml";
}

bool PListImporter::isOptaImport() const
{
    return importType_ == "OPTA" || importType_ == "OPTA_Rugby" || importType_ == "OPTA_Rugby_league";
}

bool PListImporter::isChampionDataImport() const
{
    return importType_.find("Champion_data") != std::string::npos;
}

void PListImporter::remove_unwanted_tags(const std::string& path)
{
    std::optional<std::string> text = fileBytes(path, platform::xml::TreeLimits().maxBytes);
    if (!text)
        return;
    constexpr std::string_view kAttribute = "PREV_CHAIN";
    for (std::size_t at = text->find(kAttribute, 1); at != std::string::npos; at = text->find(kAttribute, at + 1)) {
        const std::size_t open = text->find('"', at);
        const std::size_t close = open == std::string::npos ? open : text->find('"', open + 1);
        if (close != std::string::npos && close - at < 1000)
            text->erase(at, close + 1 - at);
    }
    // Left with its tags when it cannot be replaced: they only slow the reading.
    platform::writeBytesToFileAtomically(*text, path);
}

void PListImporter::setupFilesToImportFrom(const std::string& path)
{
    original_file_path_50320 = fileNameOf(path);
    std::optional<std::string> copy = KQChampionData_XML::exchange_for_decrypted_file(path);
    if (!copy && !isChampionDataImport()) {
        addImportFileIntoLocalVariable(path);
        return;
    }
    if (!copy)
        copy = KQChampionData_XML::exchange_for_normal_file_50308(path);
    if (!copy)
        return;
    if (isChampionDataImport())
        remove_unwanted_tags(*copy);
    addImportFileIntoLocalVariable(*copy);
    std::error_code ignored;
    std::filesystem::remove(*copy, ignored);
}

void PListImporter::setDescription(ImportDescription description)
{
    c_plist = std::move(description);
    c_colorKeys = c_plist.defaultColours;
    c_unknownColorKeys = c_plist.unknownColours;
    if (c_plist.timelineForEveryPeriod)
        c_useMultiplePeriods = *c_plist.timelineForEveryPeriod;
    queries_ = std::make_unique<XmlNodeQueries>(importType_, c_plist.ignoreKeys);
    c_codesOfElementName.clear();
    c_lastElementCodes = {};
}

bool PListImporter::addImportFileIntoLocalVariable(const std::string& path)
{
    std::vector<std::string> files;
    if (const std::string companion = file_name_for_matchresults_info_given_event_details_URL(path); !companion.empty())
        if (std::ifstream(companion).good())
            files.push_back(companion);
    files.push_back(path);
    const platform::xml::TreeLimits limits;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = fileBytes(file, limits.maxBytes);
        std::string error;
        std::unique_ptr<platform::xml::Tree> tree = bytes ? platform::xml::Tree::parse(*bytes, error, limits) : nullptr;
        if (!tree) {
            showMessage(translated(CFSTR("incompatible file - does not contain XML")));
            return false;
        }
        c_xmlTrees.push_back(std::move(tree));
    }
    return true;
}

void PListImporter::startImportWithType(const std::string& type)
{
    NSAutoreleasePool pool;
    PListImporter importer(type);
    std::optional<ImportDescription> description = descriptionForType(type);
    if (!description) {
        showMessage(translated(CFSTR("Could not find a matching plist file for the import")));
        return;
    }
    importer.setDescription(std::move(*description));

    PListImporterAccessoryViewController accessory;
    platform::OpenPanelRequest request;
    request.title = translated(CFSTR("Open"));
    if (importer.isOptaImport()) {
        accessory.populateTimelineMenu();
        request.accessory = accessory.view();
    }
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    if (importer.isOptaImport()) {
        accessory.takeAnswer(answer.accessory);
        importer.c_useMultiplePeriods = accessory.useSeparateTimelinePerPeriod();
        importer.destination_ = accessory.destinationTimeline();
    }
    importer.setupFilesToImportFrom(answer.path);

    const auto& options = importer.c_plist.userOptions;
    if (!importer.isOptaImport() && std::find(options.begin(), options.end(), "TimelineForEveryPeriod") != options.end()) {
        platform::Alert question;
        question.messageText = "Create separate timelines for each period?";
        question.buttons = {"No", "Yes"};
        importer.c_useMultiplePeriods = platform::prompts().runAlert(question) == 1;
    }

    if (importer.c_xmlTrees.empty())
        showMessage(replacingPlaceholder(translated(CFSTR("The document '%@' could not be opened.")),
                                         importer.original_file_path_50320));
    for (const auto& tree : importer.c_xmlTrees)
        importer.traverseXMLTree(*tree);
    importer.renameInstances();
    importer.mergeInstances();

    const std::vector<std::string> periods = importer.periods();
    if (periods.empty() && !importer.c_xmlTrees.empty()) {
        std::string name = type;
        std::replace(name.begin(), name.end(), '_', ' ');
        if (const std::size_t doubled = name.find("  "); doubled != std::string::npos)
            name.erase(doubled, 1);
        const auto kind = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        IMPORT__Tell_No_Data_In_File(answer.path, kind.get());
        return;
    }
    const bool intoDestination = periods.size() < 2 && importer.destination_;
    if (intoDestination) {
        if (periods.size() == 1)
            importer.populateTimeline(importer.destination_, std::strtol(periods.front().c_str(), nullptr, 10));
    } else {
        for (const std::string& period : periods)
            importer.createAndPopulateTimelineForPeriod(period);
    }
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("NewTimeline", std::string(intoDestination ? "No" : "Yes"));
    KQAnalyticsReporter::logInfoWithOp_func("import", type, &attributes);
}
