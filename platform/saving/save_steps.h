// The numbered steps of a durable save (a file written, flushed, renamed; a folder flushed; an old
// copy removed), for tests that stop a save after each step in turn. Any thread.
#pragma once

#include <functional>

namespace platform::saving {

// Called after every step with its number, counted from 1 since the hook was set; an empty hook
// stops the counting.
void setSaveStepHook(std::function<void(unsigned step)> hook);

// Marks a step as done.
void saveStep();

}  // namespace platform::saving
