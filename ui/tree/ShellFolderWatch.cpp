#include "ui/tree/ShellFolderWatch.h"

#include <utility>

#include "ui/tree/ShellItemModel.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

TShellFolderWatch::TShellFolderWatch(const TShellItemModel& nodes, TRefresh refresh)
    : nodes_(nodes), refresh_(std::move(refresh)), notifier_(this, [this](const QStringList&) { ChangeReported(); }) {
    // A burst of changes (a copy of many files, a lock file touched again and
    // again) costs one reading of the folder per pause, not one per change.
    changePause_.setSingleShot(true);
    changePause_.setInterval(kChangePauseMs);
    connect(&changePause_, &QTimer::timeout, this, &TShellFolderWatch::PauseEnded);
}

void TShellFolderWatch::Follow(TShellTreeNode* node) {
    const bool watching = notifier_.Watch(node != nullptr ? node->PathName() : QString());
    watchedNode_ = watching ? QPersistentModelIndex(nodes_.IndexOf(node)) : QPersistentModelIndex();
}

// The notifier follows the folder itself; it only needs its new name.
void TShellFolderWatch::FolderRenamed() {
    if (watchedNode_.isValid())
        notifier_.FolderMoved(TShellItemModel::NodeAt(watchedNode_)->PathName());
}

void TShellFolderWatch::Stop() {
    notifier_.Stop();
}

void TShellFolderWatch::ChangeReported() {
    if (changePause_.isActive() && changedNode_ == watchedNode_)
        return;  // the refresh to come shows this change too
    changedNode_ = watchedNode_;
    changePause_.start();
}

// A change reported for a node no longer watched is no concern of the tree's.
void TShellFolderWatch::PauseEnded() {
    if (watchedNode_.isValid() && watchedNode_ == changedNode_)
        refresh_(TShellItemModel::NodeAt(watchedNode_));
}

}  // namespace korvanix
