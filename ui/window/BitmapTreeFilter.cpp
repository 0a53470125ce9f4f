#include "ui/window/BitmapTreeFilter.h"

#include "ui/tree/ShellTreeView.h"

namespace korvanix {
namespace {

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

bool EqualIgnoringAsciiCase(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    return true;
}

}  // namespace

QString ExtensionOf(const QString& name) {
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.mid(i);
        if (c == u'\\' || c == u':')
            return QString();
    }
    return QString();
}

bool PassesFilterPattern(const QString& pattern, bool isFolder, const QString& displayName) {
    const QString wanted = ExtensionOf(pattern);
    if (wanted == QStringLiteral("*.*"))
        return true;
    return isFolder || EqualIgnoringAsciiCase(wanted, ExtensionOf(displayName));
}

void AddFolderIfBitmapOrFolder(TShellTreeView*, TShellFolder* folder, bool& canAdd) {
    canAdd = PassesFilterPattern(QString::fromLatin1(kBitmapFilterPattern), folder->IsFolder(), folder->DisplayName());
}

std::optional<QString> SelectedNonFolderPath(const TShellTreeView& tree) {
    const TShellFolder* selected = tree.SelectedFolder();
    if (selected == nullptr || selected->IsFolder())
        return std::nullopt;
    return tree.Path();
}

}  // namespace korvanix
