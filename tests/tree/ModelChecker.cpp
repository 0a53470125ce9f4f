/*
 * Runs Qt's model tester on a model and keeps its warnings for a test to read. While a checker
 * lives, a message handler sorts the tester's reports from other messages. The list and the
 * earlier handler are globals, so checkers must not overlap.
 */
#include "tests/tree/ModelChecker.h"

#include <QByteArray>

namespace korvanix::test {
namespace {

QStringList gFaults;
QtMessageHandler gPrevious = nullptr;

// The checker's reports are kept; every other message goes on as before.
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && QByteArray(context.category).startsWith("qt.modeltest"))
        gFaults << message;
    else if (gPrevious != nullptr)
        gPrevious(type, context, message);
}

}  // namespace

TModelChecker::TModelChecker(QAbstractItemModel* model) : previous_(qInstallMessageHandler(&Collect)) {
    gPrevious = previous_;
    gFaults.clear();
    // Built last, as its constructor already checks the model and may report.
    tester_ =
        std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

TModelChecker::~TModelChecker() {
    // The tester must go before its handler does.
    tester_.reset();
    qInstallMessageHandler(previous_);
}

const QStringList& TModelChecker::Faults() const {
    return gFaults;
}

}  // namespace korvanix::test
