// Memory figures of the system and of this process, from the kernel's /proc files. Any thread.
#pragma once

#include "platform/cf/types.h"

#include <string>

// Memory the system can still give out (MemAvailable), in MB; -1 when it cannot be read.
double MEMORY__Get_Total_System_Memory_Free_MB();
// All the machine's memory (MemTotal), in MB; -1 when it cannot be read.
double MEMORY__Get_Total_Physical_RAM_MB();
// The virtual size of this process (VmSize), in MB; 0 when it cannot be read. A 64-bit process
// reserves far more address space than it uses, so this says little about memory pressure.
double MEMORY_APP__Virtual_Memory_MB();
// The memory this process really holds (VmRSS), in MB; 0 when it cannot be read.
double MEMORY_APP__MB();
// The same two figures in bytes.
UInt64 MEMORY_APP__Virtual_Memory_Bytes();
UInt64 MEMORY_APP__Real_Memory_Bytes();
// The file the two process figures are read from: /proc/self/status, or a file of its form in its
// place (tests); empty restores /proc/self/status.
void MEMORY_APP__setStatusFile(const std::string& path);
