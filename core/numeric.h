// Small numeric services: ordered pairs, flag words, signs, screen bearings, a heap sort that
// carries an index array along, random numbers, the decimals a number needs, and the plain
// decimal number test. Screen bearings: 0 is straight up and angles grow clockwise (y grows downward).
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

// Pairs and flags.
void swap(SInt32& a, SInt32& b);
void Sort_smallest_first(SInt32& a, SInt32& b);   // exchanges them when b < a
void Swap_biggest_first(SInt32& a, SInt32& b);    // exchanges them when a < b
void Sort_ascending(double& a, double& b);        // exchanges them when b < a
SInt32& Toggle(SInt32& a);                        // 0 becomes 1, anything else 0
SInt32 Sign(double x);                            // -1, 0 or 1
SInt32 BIT__test(SInt32 word, SInt32 mask);       // 1 when they share a set bit
SInt32 BIT__Add(SInt32& word, SInt32 mask);       // 0
SInt32 BIT__Remove(SInt32& word, SInt32 mask);    // 0

// Angles.
double Degrees_to_Radians(double degrees);
double Radians_to_Degrees(double radians);
// The point at that bearing and distance from the centre; returns 0.
SInt32 Degrees_to_Points(double centre_x, double centre_y, double degrees, double radius, double& x, double& y);
// The bearing from point 1 to point 2, in [0, 360); 0 for coinciding points.
double Points_to_degrees(double x1, double y1, double x2, double y2);

// A new zero-filled handle of n + 2 doubles in out, returning 1; 0 with out null when n is
// negative or memory runs out. The caller disposes of the handle.
SInt32 Dim_double(Handle& out, SInt32 n);
// Sorts positions 1..n of the doubles in numbers ascending, moving the 32-bit index at each position
// along with its number; position 0 of both is never touched. Equal numbers keep no particular
// order. Does nothing for n < 2, and reports a null handle or one too small for n + 1 values.
void Heapsort_double_and_index(SInt32 n, Handle numbers, Handle indexes);

// Random values strictly between 0 and 1 (or 0 and range); the generator is seeded from the time on
// first use. The seed functions have no effect on any value.
double Random_01();
double Random_01(double range);
void Initialise_random_X_seed();
void Set_Random_Seed_To_Same_Start();

// Chooses how many decimals x needs, looking at the first `digits` decimals of its fraction: the
// position of the last non-zero decimal when it is at most limit; otherwise enough decimals for
// `significant` significant digits when the first non-zero decimal lies at or beyond limit, else
// limit. Non-finite x needs 0. Returns 1.
SInt32 Get_Decimal_Places_Limits(double x, SInt32& decimals, SInt32 digits, SInt32 limit, SInt32 significant);

// The Numbers category of strings: true when every character is an ASCII digit except at most one
// full stop (the empty text included); false for null.
Boolean isNumber(CFStringRef text);

// Takes the absolute value, multiplies by 10 while below low, then divides by 10 while above high.
// Returns 0. (A value of 0 with a positive low never rises: it is left at 0.)
SInt32 Limit_Range(double& value, double low, double high);
// The same with the factors 2.443487 and 0.58376465.
double& Limit_to_between(double& value, double low, double high);
