// Keeping the heap's tidying of freed small blocks close to their freeing. The C library keeps
// small blocks freed one by one on quick lists and merges them with their free neighbours only
// later, all at once, when a large block is next asked for or freed: after a pass that freed
// millions of small objects that merge reads them all again from memory. A pass that frees very
// many small objects calls Tidy_Freed_Small_Blocks every few hundred of them, so that each merge
// finds its blocks still in the caches. It changes no setting of the allocator. Any thread.
#pragma once

// Has the heap merge the small blocks freed since it last did.
void Tidy_Freed_Small_Blocks();
