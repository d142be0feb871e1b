// Speech-annotation XML files from outside: any bytes are read into a sheet without window with the
// four columns of a transcription import.
#include "spreadsheet/spread_sheet.h"
#include "spreadsheet/transcriber_import.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    SPREAD_SHEET_class__ sheet;
    transcriberImport run;
    run.time_column = sheet.Add_Column_of_Type(kColumnTimeReference);
    run.speaker_column = sheet.Add_Column_of_Type(kColumnSpeaker);
    run.text_column = sheet.Add_Column_of_Type(kColumnTranscription);
    run.non_verbal_column = sheet.Add_Column_of_Type(kColumnLabel);
    run.importDocument(sheet, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
