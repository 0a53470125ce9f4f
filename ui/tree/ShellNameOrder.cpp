#include "ui/tree/ShellNameOrder.h"

#include <algorithm>
#include <string>

#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

template <typename Unit>
bool IsAsciiDigit(Unit c) {
    return c >= Unit('0') && c <= Unit('9');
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

template <typename Unit>
DigitRun TakeDigitRun(const Unit* s, qsizetype size, qsizetype& i) {
    while (s[i] == Unit('0') && i + 1 < size && IsAsciiDigit(s[i + 1]))
        ++i;
    const qsizetype start = i;
    while (i < size && IsAsciiDigit(s[i]))
        ++i;
    return {start, i};
}

template <typename Unit>
int CompareDigitRuns(const Unit* a, DigitRun ra, const Unit* b, DigitRun rb) {
    const qsizetype lengthA = ra.end - ra.start;
    const qsizetype lengthB = rb.end - rb.start;
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (qsizetype k = 0; k < lengthA; ++k)
        if (a[ra.start + k] != b[rb.start + k])
            return a[ra.start + k] < b[rb.start + k] ? -1 : 1;
    return 0;
}

// Whether a code unit leaves plain ASCII: a byte that is part of some other
// character, whose decoding is no longer the byte itself.
bool LeavesAscii(char unit) {
    return static_cast<unsigned char>(unit) >= 0x80;
}
bool LeavesAscii(char16_t) {
    return false;
}

// Walks the names' code units directly: sorting a large folder compares
// names tens of millions of times. Plain ASCII bytes are their own UTF-16
// code units; on meeting any other byte, the walk stops and says so through
// `leftAscii`, since what follows must be decoded first.
template <typename Unit>
int CompareUnitsNaturally(const Unit* pa, qsizetype na, const Unit* pb, qsizetype nb, bool& leftAscii) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < na && j < nb) {
        if (LeavesAscii(pa[i]) || LeavesAscii(pb[j])) {
            leftAscii = true;
            return 0;
        }
        if (IsAsciiDigit(pa[i]) && IsAsciiDigit(pb[j])) {
            const DigitRun ra = TakeDigitRun(pa, na, i);
            const DigitRun rb = TakeDigitRun(pb, nb, j);
            if (const int byValue = CompareDigitRuns(pa, ra, pb, rb); byValue != 0)
                return byValue;
            continue;
        }
        const char16_t ca = Folded(char16_t(pa[i]));
        const char16_t cb = Folded(char16_t(pb[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // What is left of the longer name, whatever its bytes, is more of it.
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    // Equal but for case or leading zeros, every unit seen: by plain units.
    for (qsizetype k = 0; k < na && k < nb; ++k)
        if (pa[k] != pb[k])
            return char16_t(pa[k]) < char16_t(pb[k]) ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

template <typename CompareNames>
bool FoldersFirst(bool aIsFolder, bool bIsFolder, CompareNames compareNames) {
    if (aIsFolder != bIsFolder)
        return aIsFolder;
    return compareNames() < 0;
}

}  // namespace

int CompareNamesNaturally(const QString& a, const QString& b) {
    bool leftAscii = false;
    return CompareUnitsNaturally(reinterpret_cast<const char16_t*>(a.constData()), a.size(),
                                 reinterpret_cast<const char16_t*>(b.constData()), b.size(), leftAscii);
}

// Most names are plain ASCII, or differ before any other byte, and compare
// as they are; any other pair is decoded. The bytes two names share from the
// start decide nothing, unless a run of digits goes on past them: the walk
// starts where they part, or where that run begins.
int CompareNameBytesNaturally(std::string_view a, std::string_view b) {
    std::size_t from = std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    while (from > 0 && IsAsciiDigit(a[from - 1]))
        --from;
    if (std::any_of(a.begin(), a.begin() + std::ptrdiff_t(from), [](char unit) { return LeavesAscii(unit); }))
        from = 0;
    bool leftAscii = false;
    const int order = CompareUnitsNaturally(a.data() + from, qsizetype(a.size() - from), b.data() + from,
                                            qsizetype(b.size() - from), leftAscii);
    if (!leftAscii)
        return order;
    return CompareNamesNaturally(FileNameFromByteString(a), FileNameFromByteString(b));
}

bool ShellEntryLess(bool aIsFolder, const QString& a, bool bIsFolder, const QString& b) {
    return FoldersFirst(aIsFolder, bIsFolder, [&] { return CompareNamesNaturally(a, b); });
}

bool ShellNameBytesLess(bool aIsFolder, std::string_view a, bool bIsFolder, std::string_view b) {
    return FoldersFirst(aIsFolder, bIsFolder, [&] { return CompareNameBytesNaturally(a, b); });
}

}  // namespace korvanix
