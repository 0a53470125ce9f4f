// The bitmap named on the window's command line: the first argument, or the
// one after a leading "--", which ends the options so that a name starting
// with "-" can be given. A file: URI, as some launchers pass, stands for its
// local path.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace korvanix {

// The argument after a leading "--" (empty when there is none), or nothing
// when the first argument is not "--". The toolkit is shown neither of them.
std::optional<QByteArray> ArgumentAfterOptionsEnd(int argc, char** argv);

// The path that an argument names, with its exact bytes: a file: URI of this
// machine is decoded, its percent escapes taken as bytes; anything else is
// the path itself.
QString BitmapPathOfArgument(const QByteArray& argument);

}  // namespace korvanix
