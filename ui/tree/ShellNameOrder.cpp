#include "ui/tree/ShellNameOrder.h"

namespace korvanix {
namespace {

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Folding ASCII by hand spares the table look-up that most names never need.
char16_t Folded(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar(c).toCaseFolded().unicode();
}

// A run of digits starting at i, without its leading zeros: [start, end).
// i moves past it.
struct DigitRun {
    qsizetype start;
    qsizetype end;
};

DigitRun TakeDigitRun(const char16_t* s, qsizetype size, qsizetype& i) {
    while (s[i] == u'0' && i + 1 < size && IsAsciiDigit(s[i + 1]))
        ++i;
    const qsizetype start = i;
    while (i < size && IsAsciiDigit(s[i]))
        ++i;
    return {start, i};
}

int CompareDigitRuns(const char16_t* a, DigitRun ra, const char16_t* b, DigitRun rb) {
    const qsizetype lengthA = ra.end - ra.start;
    const qsizetype lengthB = rb.end - rb.start;
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (qsizetype k = 0; k < lengthA; ++k)
        if (a[ra.start + k] != b[rb.start + k])
            return a[ra.start + k] < b[rb.start + k] ? -1 : 1;
    return 0;
}

}  // namespace

// Walks the names' code units directly: sorting a large folder compares
// names tens of millions of times.
int CompareNamesNaturally(const QString& a, const QString& b) {
    const auto* pa = reinterpret_cast<const char16_t*>(a.constData());
    const auto* pb = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < na && j < nb) {
        if (IsAsciiDigit(pa[i]) && IsAsciiDigit(pb[j])) {
            const DigitRun ra = TakeDigitRun(pa, na, i);
            const DigitRun rb = TakeDigitRun(pb, nb, j);
            if (const int byValue = CompareDigitRuns(pa, ra, pb, rb); byValue != 0)
                return byValue;
            continue;
        }
        const char16_t ca = Folded(pa[i]);
        const char16_t cb = Folded(pb[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return a.compare(b);
}

bool ShellEntryLess(bool aIsFolder, const QString& a, bool bIsFolder, const QString& b) {
    if (aIsFolder != bIsFolder)
        return aIsFolder;
    return CompareNamesNaturally(a, b) < 0;
}

}  // namespace korvanix
