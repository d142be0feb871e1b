// Memory figures of the system and of this process, from the kernel's /proc files. Any thread.
#pragma once

// Memory the system can still give out (MemAvailable), in MB; -1 when it cannot be read.
double SystemAvailableMemoryMB();
// The virtual memory of this process (VmSize), in MB; -1 when it cannot be read.
double ProcessVirtualMemoryMB();
