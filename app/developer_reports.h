// Developer commands that show what the object wrappers read from the front windows. Main thread.
#pragma once

// Shows the front visible spreadsheet's and movie organiser's sizes and counts in a log window.
void DEVELOPER__Show_Front_Sheet_and_Organiser_Report();
