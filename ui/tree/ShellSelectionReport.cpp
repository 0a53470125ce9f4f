/*
 * Keeps the count, hold and pending mark of selection moves; a move is counted before the hold is
 * checked, and taking the mark clears it.
 */
#include "ui/tree/ShellSelectionReport.h"

namespace korvanix {

bool TSelectionReport::NoteMove() {
    ++moves_;
    if (held_) {
        movedWhileHeld_ = true;
        return false;
    }
    return true;
}

bool TSelectionReport::MarkPending() {
    pending_ = true;
    return depth_ == 0;
}

bool TSelectionReport::TakePending() {
    const bool wasPending = pending_;
    pending_ = false;
    return wasPending;
}

}  // namespace korvanix
