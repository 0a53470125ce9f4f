/*
 * Works out the letters by a repeated greedy pass. WithAccessLetters runs AssignInOrder over an
 * order of menu positions, keeps the result that letters the most items, and lets LeftOutFirst
 * reorder the items for the next try. Only the order changes between tries, and WithMarkAt writes
 * the marks once the best result is known.
 */
#include "ui/window/AccessLetters.h"

#include <algorithm>
#include <numeric>

#include <QSet>
#include <QVector>

namespace korvanix {

namespace {

bool CanBeAccessLetter(QChar upper) {
    const char16_t c = upper.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// One attempt over the items in the given order: the chosen character
// position per item (-1: none), indexed by the item's menu position.
QVector<int> AssignInOrder(const QStringList& captions, const QVector<int>& order) {
    QVector<int> chosen(captions.size(), -1);
    QSet<char16_t> taken;
    // Items early in the order pick first; one whose usable characters are all taken stays at -1.
    for (int item : order) {
        const QString& caption = captions[item];
        for (int i = 0; i < caption.size(); ++i) {
            const QChar upper = caption[i].toUpper();
            if (CanBeAccessLetter(upper) && !taken.contains(upper.unicode())) {
                taken.insert(upper.unicode());
                chosen[item] = i;
                break;
            }
        }
    }
    return chosen;
}

// Position 0 is a valid choice, so the test is for non-negative.
int LetteredCount(const QVector<int>& chosen) {
    return static_cast<int>(std::count_if(chosen.begin(), chosen.end(), [](int p) { return p >= 0; }));
}

// The items left without a letter first, then the others, each group keeping its order.
QVector<int> LeftOutFirst(const QVector<int>& order, const QVector<int>& chosen) {
    QVector<int> next;
    for (int item : order)
        if (chosen[item] < 0)
            next.append(item);
    for (int item : order)
        if (chosen[item] >= 0)
            next.append(item);
    return next;
}

QString WithMarkAt(const QString& caption, int position) {
    QString marked;
    for (int i = 0; i < caption.size(); ++i) {
        // A position of -1 matches no index, so the caption gets no mark. "R&D" with position 0
        // becomes "&R&&D".
        if (i == position)
            marked += u'&';
        marked += caption[i];
        if (caption[i] == u'&')
            marked += u'&';
    }
    return marked;
}

}  // namespace

QStringList WithAccessLetters(const QStringList& captions) {
    const int count = static_cast<int>(captions.size());
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);

    QVector<int> best(count, -1);
    int bestCount = -1;
    for (int attempt = 0; attempt < count; ++attempt) {
        const QVector<int> chosen = AssignInOrder(captions, order);
        const int lettered = LetteredCount(chosen);
        // Strictly more is needed, so on a tie the earlier attempt stays, the one nearer the
        // menu's own order.
        if (lettered > bestCount) {
            best = chosen;
            bestCount = lettered;
        }
        if (lettered == count)
            break;
        // For "Ab" and "A", the first pass gives A to "Ab" and nothing to "A". With "A" moved to
        // the front, it takes A and "Ab" takes b, so both are lettered.
        order = LeftOutFirst(order, chosen);
    }

    QStringList result;
    for (int item = 0; item < count; ++item)
        result.append(WithMarkAt(captions[item], best[item]));
    return result;
}

}  // namespace korvanix
