// The NHL XML import's conversion: the league's game event file becomes the program's timeline XML
// through the import library, written to a temporary file for the timeline XML reader. Main thread.
#pragma once

#include <optional>
#include <string>

// The path of the temporary file ("NHLXML_Import_" and a new unique id, in the temporary folder)
// holding the timeline XML of the game file at path; none after telling the user "Import could not
// be started." (the file is not a game file) or "Import failed to create data.", with the reason.
std::optional<std::string> convert_original_file_to_QuillMatch_XML(const std::string& path);
