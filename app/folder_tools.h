// Developer commands over folders on disk. Main thread.
#pragma once

// Asks for a folder, walks it for timeline files (".TLcodes", hidden items and package insides
// left out) and lists what it found in a log window.
void DEVELOPER__Find_Timeline_Files_in_Folder();

// Asks for a source and a destination folder and mirrors the one into the other in the
// background; asked again with the same folders, copies only what changed since.
void DEVELOPER__Mirror_Folder();
