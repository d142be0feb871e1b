// Which thread is the main one: the thread that started the program (captured while the program
// initialises its globals, before main runs). Cheap and callable from any thread.
#pragma once

namespace core {

bool isMainThread();

}  // namespace core
