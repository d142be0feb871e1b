// Instance edit movies follow the capture: the stretch that a capture appended to a timeline's
// movie is appended to the instance edit movies opened from that timeline. Main thread.
#pragma once

class Time_Line__;

// Brings every visible instance edit movie opened from the timeline up to the length of the
// timeline's movie; hidden ones, and ones already as long, are left. The timeline movie's
// selection stays on the last stretch appended.
void updateLinkedInstanceEditMovieDuration(Time_Line__& timeline);
