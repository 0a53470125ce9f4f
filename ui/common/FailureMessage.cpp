/*
 * Gives window text for a caught failure, reading DescribeFailure's message as UTF-8.
 */
#include "ui/common/FailureMessage.h"

#include "failure/DescribeFailure.h"

namespace korvanix {

QString FailureMessage(const std::exception_ptr& failure) {
    return QString::fromStdString(DescribeFailure(failure).message);
}

}  // namespace korvanix
