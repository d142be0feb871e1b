#include "spreadsheet/transcriber_import.h"

#include "spreadsheet/movie_reference.h"
#include "spreadsheet/spread_sheet.h"
#include "spreadsheet/services.h"

#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "platform/xml/xml_events.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_titles.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <charconv>
#include <utility>

namespace {

using platform::xml::Attribute;
using Attributes = std::vector<Attribute>;

CFRef<CFStringRef> textOf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

double decimalOf(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

const std::string* attributeOf(const Attributes& attributes, std::string_view name)
{
    const auto found = std::ranges::find(attributes, name, &Attribute::name);
    return found == attributes.end() ? nullptr : &found->value;
}

bool onlyWhiteSpace(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::vector<std::string> wordsAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    for (std::size_t from = 0;;) {
        const std::size_t space = text.find(' ', from);
        words.push_back(text.substr(from, space == std::string::npos ? std::string::npos : space - from));
        if (space == std::string::npos)
            return words;
        from = space + 1;
    }
}

std::string trimmedOfLineBreaksAndSpaces(const std::string& text)
{
    constexpr const char* kTrimmed = "\r\n ";
    const std::size_t first = text.find_first_not_of(kTrimmed);
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(kTrimmed) - first + 1);
}

// The non-verbal text of an event: its description, type and extent, a line each.
std::string eventText(const Attributes& event)
{
    std::string text;
    bool previous = false;
    for (const char* name : {"desc", "type", "extent"}) {
        const std::string* value = attributeOf(event, name);
        if (value)
            text += (previous ? "\r" : "") + *value;
        previous = value != nullptr;
    }
    return text;
}

SInt32 addTitledColumn(SPREAD_SHEET_class__& sheet, SInt32 type, SInt32 width, CFStringRef title)
{
    const SInt32 column = sheet.Add_Column_of_Type(type);
    sheet.Set_Column_Width_to(column, width);
    sheet.Set_Column_Title(column, CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(title)).get());
    return column;
}

}  // namespace

std::string transcriberImport::ConvertSpeakerName(const std::string& id) const
{
    if (speaker_ids.size() != speaker_names.size())
        return id;
    const auto found = std::find(speaker_ids.begin(), speaker_ids.end(), id);
    return found == speaker_ids.end() ? id : speaker_names[static_cast<std::size_t>(found - speaker_ids.begin())];
}

SInt32 transcriberImport::GetTranscriberXMLFileLocation()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Import Transcriber XML file"), nullptr));
    request.allowsMultipleSelection = true;
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    if (!answer.confirmed)
        return 1;
    for (const std::string& path : answer.paths.empty() ? std::vector<std::string>{answer.path} : answer.paths)
        if (!path.empty())
            importDataNow(path);
    return 0;
}

SInt32 transcriberImport::importDataNow(const std::string& path)
{
    WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, KQSpreadsheetType_Transcription, 1);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return 1;
    CFStringRef title = TRANSLATE_v2__MESSAGE(CFSTR("XML transcription import"));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(window, title);
    if (title)
        CFRelease(title);
    time_column = addTitledColumn(*sheet, kColumnTimeReference, 200, CFSTR("Time reference"));
    speaker_column = addTitledColumn(*sheet, kColumnSpeaker, 130, CFSTR("Speaker"));
    text_column = addTitledColumn(*sheet, kColumnTranscription, 400, CFSTR("Transcription"));
    non_verbal_column = addTitledColumn(*sheet, kColumnLabel, 170, CFSTR("Non verbal"));
    std::string bytes;
    if (platform::readRegularFile(path, platform::xml::TreeLimits{}.maxBytes, bytes) == platform::FileReadFailure::none)
        importDocument(*sheet, bytes);
    if (sheet->c_nu_Rows == 0) {
        delete sheet;
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
        constexpr const char* kNothing = "Nothing was imported: the file '**1**' holds no Transcriber turns that this import reads.";
        const auto logged = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ holds no Transcriber turns"), name.get()));
        spreadsheetServices().logImportFailure(logged.get());
        SPREADSHEET__Message(kNothing, name.get());
        return 1;
    }
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

// The document's nodes as a walk of its tree meets them (adjacent texts one node, texts of white
// space alone dropped): each node is handled as a child of its parent, with the row a turn of
// several speakers gives it, and the row is back to the parent's when the node ends.
class transcriberImport::Walk : public platform::xml::EventDelegate {
public:
    explicit Walk(transcriberImport& run) : run_(run) { open_.push_back({}); }

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const Attributes& attributes) override
    {
        flushText();
        const Open& parent = open_.back();
        Open element;
        element.remembered = run_.current_row;
        element.who = name == "Who";
        placeChild(parent);
        run_.importElement(name, attributes);
        if (!attributes.empty()) {
            if (name == "Trans" && attributes.size() >= 2 && !attributes[1].value.empty())
                std::ignore = SetWindowTitleWithCFString(run_.sheet_->window_ref, textOf(attributes[1].value).get());
            else if (name == "Turn")
                element.speakers = run_.startTurn(attributes);
        }
        open_.push_back(element);
    }
    void didEndElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view) override
    {
        flushText();
        const Open closed = open_.back();
        open_.pop_back();
        run_.current_row = closed.remembered;
        open_.back().whoPassed += closed.who ? 1 : 0;
    }
    void foundCharacters(platform::xml::EventParser&, std::string_view text) override { text_ += text; }
    void foundCDATA(platform::xml::EventParser&, std::string_view bytes) override { text_ += bytes; }
    void foundComment(platform::xml::EventParser&, std::string_view) override { flushText(); }
    void foundProcessingInstruction(platform::xml::EventParser&, std::string_view, std::string_view) override { flushText(); }
    void passedOverDocumentType(platform::xml::EventParser&) override { flushText(); }
    void parserDidEndDocument(platform::xml::EventParser&) override { flushText(); }

private:
    struct Open {
        SInt32 speakers = 0;      // of a turn of several speakers, else 0
        SInt32 whoPassed = 0;     // its Who children so far
        SInt32 remembered = 0;    // the row before it
        bool who = false;
    };

    // The text after the k-th Who of a turn of several speakers goes to the k-th speaker's row.
    void placeChild(const Open& parent)
    {
        if (parent.speakers != 0)
            run_.current_row = run_.current_row - parent.speakers + parent.whoPassed;
    }

    void flushText()
    {
        if (text_.empty())
            return;
        std::string text = std::exchange(text_, std::string());
        if (onlyWhiteSpace(text))
            return;
        const SInt32 remembered = run_.current_row;
        placeChild(open_.back());
        if (text[0] == '\r' || text[0] == '\n')
            run_.importText(std::move(text));
        run_.current_row = remembered;
    }

    transcriberImport& run_;
    std::vector<Open> open_;
    std::string text_;
};

void transcriberImport::importDocument(SPREAD_SHEET_class__& sheet, std::string_view bytes)
{
    // A document that is no XML adds nothing: it is read once whole before its rows are made.
    const platform::xml::TreeLimits limits;
    const platform::xml::EventLimits eventLimits = platform::xml::outsideDocumentLimits(limits);
    if (bytes.size() > limits.maxBytes ||
        !platform::xml::EventParser(bytes, eventLimits, platform::xml::DocumentType::externalSubsetPassedOver).parse())
        return;
    sheet_ = &sheet;
    current_row = sheet.c_nu_Rows;
    piece_row_ = 0;
    platform::xml::EventParser parser(bytes, eventLimits, platform::xml::DocumentType::externalSubsetPassedOver);
    Walk walk(*this);
    parser.setDelegate(&walk);
    parser.parse();
    flushAppends();
    sheet_ = nullptr;
}

// A new row for each speaker of the turn, with the turn's times: the speaker count when there are
// several (0 for one). A turn without both times continues the last row; before any row it gets a
// row of its own at its start time, so that its text is not lost.
SInt32 transcriberImport::startTurn(const Attributes& turn)
{
    const std::string* start = attributeOf(turn, "startTime");
    const std::string* end = attributeOf(turn, "endTime");
    if (turn.size() < 3 || !start || !end) {
        if (sheet_->c_nu_Rows == 0) {
            const double at = start ? decimalOf(*start) : 0;
            addRow(at, at);
            const std::string* speaker = attributeOf(turn, "speaker");
            append(speaker_column, ConvertSpeakerName(speaker ? *speaker : std::string()));
        }
        current_row = sheet_->c_nu_Rows;
        return 0;
    }
    const double from = decimalOf(*start);
    const double to = decimalOf(*end);
    addRow(from, to);
    const std::string* speaker = attributeOf(turn, "speaker");
    const std::string speakers = speaker ? *speaker : std::string();
    if (speakers.find(' ') == std::string::npos) {
        append(speaker_column, ConvertSpeakerName(speakers));
        return 0;
    }
    const std::vector<std::string> ids = wordsAtSpaces(speakers);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            addRow(from, to);
        append(speaker_column, ConvertSpeakerName(ids[i]));
    }
    return static_cast<SInt32>(ids.size());
}

void transcriberImport::importElement(std::string_view name, const Attributes& attributes)
{
    if (name == "Speaker" && attributes.size() >= 2) {
        if (!attributes[0].value.empty() && !attributes[1].value.empty()) {
            speaker_ids.push_back(attributes[0].value);
            speaker_names.push_back(attributes[1].value);
        }
    } else if (name == "Event" && !attributes.empty()) {
        // Events of one row stay apart, a line each.
        append(non_verbal_column, (cellIsEmpty(non_verbal_column) ? "" : "\r") + eventText(attributes));
    } else if (name == "Who") {
        piece_row_ = 0;
    }
}

// A turn's text: groups in braces go to the non-verbal cell, the rest to the transcription cell.
void transcriberImport::importText(std::string text)
{
    const std::string trimmed = trimmedOfLineBreaksAndSpaces(text);
    std::string nonVerbal;
    text.clear();
    for (std::size_t from = 0, groups = 0; from < trimmed.size(); ++groups) {
        const std::size_t open = trimmed.find('{', from);
        text.append(trimmed, from, open == std::string::npos ? std::string::npos : open - from);
        if (open == std::string::npos)
            break;
        const std::size_t close = trimmed.find('}', open);
        if (groups > 0)
            nonVerbal += '\n';
        nonVerbal.append(trimmed, open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        from = close == std::string::npos ? trimmed.size() : close + 1;
    }
    append(non_verbal_column, nonVerbal);
    if (text.empty())
        return;
    append(text_column, (piece_row_ == current_row ? "\r" : "") + text);
    piece_row_ = current_row;
}

// A cell's texts are gathered and given to it at once, when the row of its column moves on.
void transcriberImport::append(SInt32 column, const std::string& text)
{
    if (text.empty())
        return;
    PendingAppend& pending = pendingOf(column);
    if (pending.row != current_row) {
        flush(pending);
        pending.row = current_row;
    }
    pending.text += text;
}

bool transcriberImport::cellIsEmpty(SInt32 column)
{
    const PendingAppend& pending = pendingOf(column);
    if (pending.row == current_row && !pending.text.empty())
        return false;
    const SPREADSHEET_CELL_class__* cell = sheet_->Get_CELL_Ptr(column, current_row);
    return !cell || TXNIsEmpty(cell->c_Text);
}

transcriberImport::PendingAppend& transcriberImport::pendingOf(SInt32 column)
{
    const auto found = std::ranges::find(pending_, column, &PendingAppend::column);
    if (found != pending_.end())
        return *found;
    return pending_.emplace_back(PendingAppend{column, 0, {}});
}

void transcriberImport::flush(PendingAppend& pending)
{
    if (!pending.text.empty())
        sheet_->Append_to_Cell(pending.column, pending.row, textOf(pending.text).get());
    pending.text.clear();
}

void transcriberImport::flushAppends()
{
    for (PendingAppend& pending : pending_)
        flush(pending);
    pending_.clear();
}

SInt32 transcriberImport::addRow(double start, double end)
{
    sheet_->Add_Row_to_ALL_columns(1);
    current_row = sheet_->c_nu_Rows;
    Insert_Movie_reference(*sheet_, time_column, current_row, nullptr, start, end);
    return current_row;
}

SInt32 importTranscriber()
{
    transcriberImport run;
    if (run.GetTranscriberXMLFileLocation() != 0)
        Msg_cf(1, CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Could not find the file"))).get());
    return 0;
}

SInt32 Paste_XML_transcription_data() { return importTranscriber(); }
