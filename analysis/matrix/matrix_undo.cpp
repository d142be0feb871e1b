#include "analysis/matrix/matrix_view.h"

#include "analysis/matrix/plist_values.h"
#include "ui/undo_dispatcher.h"

using matrix::deepCopy;

namespace {

// The undo kind of matrix edits.
constexpr SInt32 kMatrixUndoAction = 34;
// A change count this high no longer falls with undo.
constexpr SInt32 kUncountedChanges = 1000;

template <typename T>
void pushBounded(std::vector<CFRef<T>>& stack, CFRef<T> snapshot)
{
    if (stack.size() >= MATRIX__View::kUndoDepth)
        stack.erase(stack.begin());
    stack.push_back(std::move(snapshot));
}

// Replaces the lines by a mutable copy of the newest snapshot, which leaves the stack.
void restore(CFRef<CFMutableArrayRef>& lines, std::vector<CFRef<CFTypeRef>>& stack)
{
    if (stack.empty())
        return;
    auto copy = deepCopy(stack.back().get());
    lines = CFRef<CFMutableArrayRef>::retain(static_cast<CFMutableArrayRef>(const_cast<void*>(copy.get())));
    stack.pop_back();
}

}  // namespace

void MATRIX__View::remember_for_undo()
{
    g_last_undo_action = kMatrixUndoAction;
    g_last_undo_Window = window;
    pushBounded(undo_columns, deepCopy(columns.get()));
    pushBounded(undo_rows, deepCopy(rows.get()));
    pushBounded(undo_titles, CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, title.get())));
    ++change_count;
    changed_since_export = true;
}

void MATRIX__View::undo()
{
    if (change_count == 0)
        return;
    restore(columns, undo_columns);
    restore(rows, undo_rows);
    if (!undo_titles.empty()) {
        set_Title(undo_titles.back().get());
        undo_titles.pop_back();
    }
    if (change_count < kUncountedChanges)
        --change_count;
    select.clear();
    recount_needed = true;
}
