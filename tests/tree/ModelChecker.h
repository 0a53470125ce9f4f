// Qt's own checker of item models, watching a model for as long as it
// lives: each change the model announces is checked against what the model
// then answers (rows, parents, indexes, data), and what the checker finds
// wrong is kept instead of printed.
#pragma once

#include <memory>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>

namespace korvanix::test {

class TModelChecker {
public:
    // Only one checker may live at a time: it takes the program's messages.
    explicit TModelChecker(QAbstractItemModel* model);
    ~TModelChecker();
    TModelChecker(const TModelChecker&) = delete;
    TModelChecker& operator=(const TModelChecker&) = delete;

    // What the checker found wrong so far, one text per fault.
    const QStringList& Faults() const;

private:
    QtMessageHandler previous_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace korvanix::test
