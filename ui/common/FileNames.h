// File names are bytes. The program carries them in QStrings without losing
// any: a run of bytes that is valid UTF-8 is decoded as such, and every other
// byte (0x80 to 0xFF) becomes one lone surrogate U+DC80 to U+DCFF. Decoded
// text never holds a lone surrogate, so two different names never give the
// same string, and FileNameBytes gives back the exact bytes to open with.
// Such strings are shown through FileNameForDisplay only.
#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace korvanix {

QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);
// The same for the file layer's names.
QString FileNameFromByteString(std::string_view bytes);
std::string FileNameByteString(const QString& name);

// The name as shown: each byte that is not UTF-8 as U+FFFD, and control
// characters written out visibly (a line break as \n, a tab as \t, others
// as \xNN), so that a name stays on one line and shows what it holds.
QString FileNameForDisplay(const QString& name);

// Whether the name is plain UTF-8, with no escaped byte.
bool IsUtf8FileName(const QString& name);

// A file URL for the path, holding its exact bytes, and back.
QUrl FileUrlOf(const QString& path);
QString PathOfFileUrl(const QUrl& url);
std::string PathBytesOfFileUrl(const QUrl& url);

}  // namespace korvanix
