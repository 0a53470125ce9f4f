/*
 * Rethrows a captured failure so that the catch clauses can sort it by type, then offers two
 * checks on the resulting text. The exception pointer must not be null.
 */
#include "failure/DescribeFailure.h"

#include <new>

#include "failure/Failure.h"

namespace korvanix {

FailureDescription DescribeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        // Exception and std::bad_alloc both derive from std::exception, so their clauses have to
        // stand before the general one or they would never be reached.
        return {e.Message(), e.Reason()};
    } catch (const std::bad_alloc&) {
        return {messages::kOutOfMemory, "memory ran out"};
    } catch (const std::exception& e) {
        return {e.what(), "a failure of the standard library"};
    } catch (...) {
        return {messages::kUnknownFailure, "a failure of no known type"};
    }
}

std::string WithFullStop(const std::string& text) {
    // The test compares character codes: "Out of memory" gains a full stop, while a text ending in
    // ")" (0x29) or "." stays as it is. The cast keeps UTF-8 bytes from counting as negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        return text + ".";
    return text;
}

bool IsCatalogueMessage(const std::string& text) {
    using namespace messages;
    for (const char* fixed :
         {kBitmapNotValid, kIconNotValid, kStreamRead, kStreamWrite, kOutOfMemory, kOutOfResources}) {
        if (text == fixed)
            return true;
    }
    return text.starts_with(kCannotOpenFileStart) || text.starts_with(kCannotCreateFileStart);
}

}  // namespace korvanix
