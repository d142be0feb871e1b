// The command list of the script language, the bundle resource "script_commands.plist" in the
// scripts folder: entries {"command", "Description", "Formats" (texts), "Kind"}, Kind 1 for every
// script, otherwise bits matched against the language kind (2 cell scripts, 4 button scripts).
//
// The list is read on first use, its descriptions and formats translated, and kept; a missing or
// unreadable list logs "Missing script commands" and is tried again at the next use. The resource
// is bounded (kScriptCommandsMaxBytes) and entries of the wrong shape are left out with a log line.
// Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kScriptCommandsMaxBytes = 1024 * 1024;

struct KQScriptCommand {
    std::u16string command;
    std::u16string description;
    std::vector<std::u16string> formats;
    std::int32_t kind = 1;
};

struct KQScriptFormat {
    std::u16string format;   // trimmed of white space and line ends
    std::int32_t kind = 1;
};

// Whether an entry of that kind serves scripts of the language kind (2 or 4).
bool scriptCommandApplies(std::int32_t kind, std::int32_t languageKind);

// The commands in the list's order; empty when the list is missing.
std::vector<KQScriptCommand> script_commands();
// Every format of every command with its command's kind, sorted ignoring case.
std::vector<KQScriptFormat> script_formats();

// The commands of a property list's bytes (the reader of the resource).
std::vector<KQScriptCommand> script_commands_from_data(const std::string& bytes);
