/*
 * Rethrows a captured exception so that its type selects the message and reason to show.
 */
#include "FailureText.h"

#include <new>

#include "convert/Errors.h"

namespace korvanix::cli {

FailureText FailureTextOf(const std::exception_ptr& failure) {
    try {
        // failure must not be null: rethrow_exception requires a stored exception.
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return {e.Message(), e.Reason()};
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stand before that one.
        return {messages::kOutOfMemory, "memory ran out"};
    } catch (const std::exception& e) {
        return {e.what(), "a failure of the standard library"};
    } catch (...) {
        return {messages::kUnknownFailure, "a failure of no known type"};
    }
}

}  // namespace korvanix::cli
