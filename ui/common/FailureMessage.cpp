/*
 * Picks the text by testing the failure's type, from the program's own Exception through
 * std::bad_alloc to plain what(); the pointer overload rethrows to recover that type.
 */
#include "ui/common/FailureMessage.h"

#include <new>

#include "convert/Errors.h"

namespace korvanix {

QString FailureMessage(const std::exception& failure) {
    if (const auto* own = dynamic_cast<const Exception*>(&failure))
        return QString::fromStdString(own->Message());
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QString::fromUtf8(messages::kOutOfMemory);
    return QString::fromUtf8(failure.what());
}

QString FailureMessage(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null, as rethrow_exception requires.
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        return FailureMessage(caught);
    } catch (...) {
        return QString::fromUtf8(kUnknownFailure);
    }
}

}  // namespace korvanix
