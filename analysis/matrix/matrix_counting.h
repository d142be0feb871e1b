// One count of a matrix on a worker thread: what the main thread hands over (a flat snapshot and
// the compiled columns, rows and marks), what it keeps to tell afterwards whether the matrix
// changed meanwhile, and the result. The job finds its matrix again by id; a matrix closed
// meanwhile drops the result. A finished job travels to the main thread in a 'QmCh' event
// (matrix_qmch_events.h), which a count asked for meanwhile can take out and apply at once.
#pragma once

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_select.h"
#include "analysis/matrix/matrix_view.h"
#include "platform/cf/array.h"

#include <memory>

namespace matrix {

struct CountJob {
    MatrixId matrix = 0;
    CountInput input;
    MATRIX__Select_Entries selection;  // the matrix's selection when the count started
    CFRef<CFArrayRef> rows;            // deep copies, to tell whether the matrix changed
    CFRef<CFArrayRef> columns;
    SInt32 row_count = 0;
    SInt32 column_count = 0;
    bool count_instance = true;
    bool select_instances = false;
    bool show_movies = false;
    bool failed = false;               // the worker ran out of memory: no values
    CountOutput output;
};

// Applies a finished count (main thread); the result of a closed matrix is dropped.
void MATRIX__background_calculation_thread_finished(std::unique_ptr<CountJob> storage);
// Takes the waiting finished-count event of the matrix out of the main event queue and applies it:
// false when none was waiting or it could not be taken out.
bool applyWaitingCount(MatrixId matrix);
// Starts, on the main queue, the count that the matrix waits for, unless it is gone or no longer
// waits.
void postPendingCount(MatrixId matrix);

}  // namespace matrix
