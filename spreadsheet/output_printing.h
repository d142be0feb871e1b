// Printing the output window: its sections cut into pages of the print rectangle's size.
#pragma once

void registerOutputWindowPrinting();
