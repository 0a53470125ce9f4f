/*
 * Judges tree entries by the extension of their display name. The comparison works on views into
 * the caller's strings, so a long listing costs no copy per extension; ExtensionOf alone makes
 * one. Folders pass whatever they are called, but are never handed over as a selected path.
 */
#include "ui/window/BitmapTreeFilter.h"

#include "ui/tree/ShellTreeView.h"

namespace korvanix {
namespace {

// Only A to Z are folded; any other letter has to match exactly.
char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

bool EqualIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    return true;
}

// Seen in place: the filter looks at every name of a listing.
QStringView ExtensionView(QStringView name) {
    // Going backwards lets the last full stop decide: "a.b.bmp" gives ".bmp", while in "x.y\name"
    // the backslash is met first and the result is empty.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.mid(i);
        if (c == u'\\' || c == u':')
            return {};
    }
    return {};
}

}  // namespace

QString ExtensionOf(const QString& name) {
    return ExtensionView(name).toString();
}

bool PassesFilterPattern(const QString& pattern, bool isFolder, const QString& displayName) {
    const QStringView wanted = ExtensionView(pattern);
    if (wanted == u"*.*")
        return true;
    return isFolder || EqualIgnoringAsciiCase(wanted, ExtensionView(displayName));
}

void AddFolderIfBitmapOrFolder(TShellTreeView*, TShellFolder* folder, bool& canAdd) {
    static const QString pattern = QString::fromLatin1(kBitmapFilterPattern);
    canAdd = PassesFilterPattern(pattern, folder->IsFolder(), folder->DisplayName());
}

std::optional<QString> SelectedNonFolderPath(const TShellTreeView& tree) {
    const TShellFolder* selected = tree.SelectedFolder();
    if (selected == nullptr || selected->IsFolder())
        return std::nullopt;
    return tree.Path();
}

}  // namespace korvanix
