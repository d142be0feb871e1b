// Speech-annotation XML documents (the form transcriber_export writes) read into new transcription
// sheet windows, one per file: a row per speaker of each turn with the turn's movie times, the
// speaker's name, the spoken text and the non-verbal events. The document-type line naming the
// external "trans-13.dtd" is passed over, never read. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <string_view>
#include <vector>

class SPREAD_SHEET_class__;

namespace platform::xml {
struct Attribute;
}

// One import run: the speakers declared so far serve every later turn, also of later files.
class transcriberImport {
public:
    // The open panel (several files may be chosen); each file into its own window. 0 when every
    // chosen file was read, 1 when the panel was cancelled.
    SInt32 GetTranscriberXMLFileLocation();
    // The file into a new titled sheet window with its four columns: 0; 1 when no window was made,
    // or when the file gave no row (it cannot be read, is no XML or holds no turn): its window
    // goes and the analyst is told.
    SInt32 importDataNow(const std::string& path);
    // The document's turns appended to the sheet, whose four columns are given.
    void importDocument(SPREAD_SHEET_class__& sheet, std::string_view bytes);
    // The name declared for the speaker id; the id itself when none was.
    std::string ConvertSpeakerName(const std::string& id) const;

    std::vector<std::string> speaker_ids;
    std::vector<std::string> speaker_names;
    SInt32 time_column = 0;
    SInt32 speaker_column = 0;
    SInt32 text_column = 0;
    SInt32 non_verbal_column = 0;

private:
    class Walk;
    // What a column's cell of one row is still to be given.
    struct PendingAppend {
        SInt32 column;
        SInt32 row;
        std::string text;
    };

    SInt32 startTurn(const std::vector<platform::xml::Attribute>& turn);
    void importElement(std::string_view name, const std::vector<platform::xml::Attribute>& attributes);
    void importText(std::string text);
    void append(SInt32 column, const std::string& text);
    bool cellIsEmpty(SInt32 column);
    PendingAppend& pendingOf(SInt32 column);
    void flush(PendingAppend& pending);
    void flushAppends();
    SInt32 addRow(double start, double end);

    SPREAD_SHEET_class__* sheet_ = nullptr;
    SInt32 current_row = 0;
    SInt32 piece_row_ = 0;   // the row whose transcription received a text since the last Who
    std::vector<PendingAppend> pending_;
};

// Import > "Transcriber XML file..." and "Transcription XML file...": one run; "Could not find the
// file" when the panel was cancelled. 0.
SInt32 importTranscriber();
SInt32 Paste_XML_transcription_data();
