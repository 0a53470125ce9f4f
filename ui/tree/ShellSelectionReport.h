// How the file tree reports moves of its selection to OnChange.
//
// Three rules work together:
// - Deferred: while the tree is inside one of its own events or updates a
//   branch (a Nested scope, which may nest), a move is only marked pending.
//   It is delivered once the outermost scope has ended, so the OnChange
//   handler never runs in the middle of the tree's own work.
// - Held: while nodes are being replaced (a Held scope), the selection may
//   pass through other nodes. Those moves are neither watched nor reported;
//   they are only noted (MovedWhileHeld), so the update knows it has to
//   select the remembered node again itself.
// - Counted: every move counts, held or not (Moves), so code that deletes
//   nodes can tell whether the widget reported the loss of the selection.
// A pending report is delivered once however many moves marked it.
#pragma once

namespace korvanix {

class TSelectionReport {
public:
    // Counts a move of the current node. True when it is to be watched and
    // reported; false while held (the move is only noted).
    bool NoteMove();
    // Marks a report as due. True when it may be delivered at once, outside
    // every Nested scope.
    bool MarkPending();
    // True once for each pending mark taken: deliver the report then.
    bool TakePending();

    bool MovedWhileHeld() const { return movedWhileHeld_; }
    int Moves() const { return moves_; }
    // From now on every move is held, for good (the tree is going away).
    void HoldForever() { held_ = true; }

    class Nested {
    public:
        explicit Nested(TSelectionReport& report) : report_(report) { ++report_.depth_; }
        ~Nested() { --report_.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        TSelectionReport& report_;
    };

    class Held {
    public:
        explicit Held(TSelectionReport& report) : report_(report) {
            report_.held_ = true;
            report_.movedWhileHeld_ = false;
        }
        ~Held() { report_.held_ = false; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        TSelectionReport& report_;
    };

private:
    bool held_ = false;
    bool movedWhileHeld_ = false;
    bool pending_ = false;
    int depth_ = 0;
    int moves_ = 0;
};

}  // namespace korvanix
