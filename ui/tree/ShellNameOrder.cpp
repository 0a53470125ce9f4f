#include "ShellNameOrder.h"

namespace korvanix {
namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The run of digits starting at i, without its leading zeros; i moves past it.
QStringView DigitRun(const QString& s, qsizetype& i) {
    while (i < s.size() && s[i] == u'0' && i + 1 < s.size() && IsAsciiDigit(s[i + 1]))
        ++i;
    const qsizetype start = i;
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    return QStringView(s).mid(start, i - start);
}

// Folding ASCII by hand spares the table look-up that most names never need.
char16_t Folded(QChar c) {
    const char16_t code = c.unicode();
    if (code < 0x80)
        return code >= u'A' && code <= u'Z' ? char16_t(code + (u'a' - u'A')) : code;
    return c.toCaseFolded().unicode();
}

int CompareDigitRuns(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

int CompareNamesNaturally(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            const int byValue = CompareDigitRuns(DigitRun(a, i), DigitRun(b, j));
            if (byValue != 0)
                return byValue;
            continue;
        }
        const char16_t ca = Folded(a[i]);
        const char16_t cb = Folded(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return a.compare(b);
}

bool ShellEntryLess(bool aIsFolder, const QString& a, bool bIsFolder, const QString& b) {
    if (aIsFolder != bIsFolder)
        return aIsFolder;
    return CompareNamesNaturally(a, b) < 0;
}

}  // namespace korvanix
