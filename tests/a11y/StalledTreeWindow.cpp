// A window holding only the file tree, whose every folder reading stalls
// until the program ends: its top node stays busy, for a screen reader's
// client to read through the accessibility bus.
// The tree's top node is a scratch folder named "pictures".
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellTreeView.h"

namespace {

// Holds every reading until opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void Wait() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    void Open() {
        const std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stalled-tree"));
    const QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir(scratch.path()).mkdir(QStringLiteral("pictures")))
        return 1;
    const auto gate = std::make_shared<Gate>();
    int code = 0;
    {
        korvanix::TShellTreeView tree;
        tree.setAccessibleName(QStringLiteral("Bitmap files"));
        tree.Nodes().SetReader([gate](const QString&) -> std::optional<std::vector<korvanix::TShellEntry>> {
            gate->Wait();
            return std::nullopt;
        });
        tree.Nodes().SetRootFolder(scratch.filePath(QStringLiteral("pictures")));
        tree.resize(300, 200);
        tree.show();
        code = QApplication::exec();
        gate->Open();  // the workers end before the tree goes
    }
    return code;
}
