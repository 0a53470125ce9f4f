/*
 * Holds the one module state, created on the first call.
 */
#include "ModuleState.h"

namespace korvanix {

ModuleState& Unit1State() {
    static ModuleState state;
    return state;
}

}  // namespace korvanix
