// korvanix --help and --version, answered as Qt programs answer them.
#pragma once

namespace korvanix {

// When the first argument asks for help or the version, prints the answer and
// ends the process with 0 (1 when the answer cannot be written); needs no
// display. Any other first argument is left alone: it stays the bitmap to load.
void AnswerHelpOrVersion(int argc, char* argv[]);

}  // namespace korvanix
