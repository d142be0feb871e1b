// One count of a matrix on a worker thread: what the main thread hands over (a flat snapshot and
// the compiled columns, rows and marks), what it keeps to tell afterwards whether the matrix
// changed meanwhile, and the result. The job finds its matrix again by id; a matrix closed
// meanwhile drops the result. Finished jobs wait in a queue of their own until the main queue
// applies them, so that a count asked for while one runs can apply a waiting result at once.
#pragma once

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_select.h"
#include "analysis/matrix/matrix_view.h"
#include "platform/cf/array.h"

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

// Applies every finished count (main thread); results of closed matrices are dropped.
void applyFinishedCounts();
// Takes the waiting finished count of the matrix out of the queue and applies it: false when none
// was waiting.
bool applyWaitingCount(MatrixId matrix);
// Starts, on the main queue, the count that the matrix waits for, unless it is gone or no longer
// waits.
void postPendingCount(MatrixId matrix);

}  // namespace matrix
