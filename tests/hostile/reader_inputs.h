// Large or hostile inputs of the readers of outside text and XML (pasted texts, label lines, edit
// lists, provider and league XML), made at run time, and the readers' own entry points that take
// them. Each must be read, or refused, within the bounds of a hostile document.
#pragma once

#include <string>
#include <vector>

struct ReaderInput {
    const char* name;              // the entry's name under "readers/"
    std::string (*make)();         // the file's bytes
    bool (*read)(const std::string& path);   // false when the reader refused it
};

const std::vector<ReaderInput>& readerInputs();
