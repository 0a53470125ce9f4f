/*
 * Keeps the one shared state, built on the first call.
 */
#include "ui/window/ModuleState.h"

namespace korvanix {

ModuleState& Unit1State() {
    static ModuleState state;
    return state;
}

}  // namespace korvanix
