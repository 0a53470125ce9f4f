/*
 * Converts file names between bytes and QString, and builds file URLs and display text on that.
 * Valid UTF-8 is left to Qt's decoder; only when that reports an error does a loop go through the
 * bytes one sequence at a time. The way back has a similar short cut for names without surrogates.
 */
#include "ui/common/FileNames.h"

#include <algorithm>
#include <utility>

#include <QStringDecoder>

#include "fileio/Utf8.h"

namespace korvanix {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + a byte of 0x80 to 0xFF

bool IsEscape(char32_t code) {
    return code >= 0xDC80 && code <= 0xDCFF;
}

void AppendUtf8(QByteArray& bytes, char32_t code) {
    const char32_t units[1] = {code};
    bytes += QString::fromUcs4(units, 1).toUtf8();
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return decoded;
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            name += QChar(lead);
            ++i;
            continue;
        }
        const auto [code, length] =
            DecodeUtf8Sequence(std::string_view(bytes.constData(), std::size_t(bytes.size())), std::size_t(i));
        if (length == 0) {
            // 0xE9 becomes 0xDC00 + 0xE9 = 0xDCE9. Only this byte is used up, so a valid sequence
            // may start at the next.
            name += QChar(static_cast<char16_t>(kEscapeBase + lead));
            ++i;
            continue;
        }
        const char32_t units[1] = {code};
        name += QString::fromUcs4(units, 1);
        i += qsizetype(length);
    }
    return name;
}

QByteArray FileNameBytes(const QString& name) {
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (IsEscape(unit)) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            // Skips the low half, which could pass for an escape: U+1F480 is D83D DC80, and DC80
            // alone would be written as byte 0x80.
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // Any other lone surrogate has no UTF-8 form.
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString FileNameFromByteString(std::string_view bytes) {
    // fromRawData does not copy, so the bytes must stay alive until this call returns.
    return FileNameFromBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

std::string FileNameByteString(const QString& name) {
    return FileNameBytes(name).toStdString();
}

QString FileNameForDisplay(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (IsEscape(code))
            shown += QChar::ReplacementCharacter;
        else if (code == u'\n')
            shown += QStringLiteral("\\n");
        else if (code == u'\t')
            shown += QStringLiteral("\\t");
        else if (code == u'\r')
            shown += QStringLiteral("\\r");
        else if (code < 0x20 || code == 0x7F)
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool IsUtf8FileName(const QString& name) {
    return std::none_of(name.begin(), name.end(), [](QChar c) { return IsEscape(c.unicode()); });
}

QUrl FileUrlOf(const QString& path) {
    if (IsUtf8FileName(path))
        return QUrl::fromLocalFile(path);
    // The path must be absolute: its leading slash ends the empty host part.
    return QUrl(QStringLiteral("file://") + QString::fromLatin1(FileNameBytes(path).toPercentEncoding("/")));
}

QString PathOfFileUrl(const QUrl& url) {
    return FileNameFromByteString(PathBytesOfFileUrl(url));
}

std::string PathBytesOfFileUrl(const QUrl& url) {
    // The fully encoded path is ASCII, so toLatin1 loses nothing and %E9 turns back into the byte
    // 0xE9.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace korvanix
