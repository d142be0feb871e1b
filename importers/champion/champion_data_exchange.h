// The exchange of provider files before their import. The outside service that turns the
// provider's protected files into plain XML is not part of this system: no file is found
// protected, and the importers read the chosen file or a plain copy of it. Copies are private
// hidden files ".CH<2> <six characters>.xml" in the temporary folder ($TMPDIR); each belongs to
// the caller, who removes it after reading. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace KQChampionData_XML {

// A new empty private file in the temporary folder; nothing when none can be made.
std::optional<std::string> get_path_to_write_encrypted_file_to();
// The plain XML of a protected provider file: always nothing here, at once and without a message.
std::optional<std::string> exchange_for_decrypted_file(const std::string& path);
// A copy of the file's text as UTF-8 (its encoding detected); nothing when the file cannot be read
// or no copy made.
std::optional<std::string> exchange_for_normal_file_50308(const std::string& path);

}  // namespace KQChampionData_XML
