#include "Errors.h"

namespace korvanix {

std::string WithFullStop(const std::string& text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        return text + ".";
    return text;
}

}  // namespace korvanix
