/*
 * Picks an icon for each kind of tree item and keeps it after the first request. ShellIcon looks
 * in a cache with one slot per kind and calls MakeIcon only for an empty slot. MakeIcon prefers
 * the theme's icon and falls back to the one Qt's icon provider gives. The cache is emptied when
 * the application object goes.
 */
#include "ui/tree/ShellIcons.h"

#include <array>
#include <optional>

#include <QCoreApplication>
#include <QFileIconProvider>

namespace korvanix {
namespace {

// Sizes the cache, which is indexed by the kind's value, so File must stay the last enumerator;
// one added after it would index past the end.
constexpr int kIconKindCount = int(TShellIconKind::File) + 1;

QIcon ThemeIcon(const char* name, const QIcon& fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

// A folder-like icon that shows its open state while its node is selected.
QIcon WithOpenStateWhenSelected(const QIcon& closed, const QIcon& open) {
    QIcon icon;
    // Pixmaps are drawn for these sizes only; a view that asks for a larger one gets no sharper
    // picture. Normal takes the closed picture and Selected the open one, so the view's selection
    // state alone switches between them.
    for (int size : {16, 22, 24, 32}) {
        icon.addPixmap(closed.pixmap(size, size), QIcon::Normal);
        icon.addPixmap(open.pixmap(size, size), QIcon::Selected);
    }
    return icon;
}

QIcon MakeIcon(TShellIconKind kind) {
    QFileIconProvider provider;
    const QIcon folder = provider.icon(QFileIconProvider::Folder);
    const QIcon file = provider.icon(QFileIconProvider::File);
    // Without a "folder-open" icon in the theme, the open state looks like the closed folder.
    const QIcon open = ThemeIcon("folder-open", folder);
    switch (kind) {
        case TShellIconKind::Desktop:
            return WithOpenStateWhenSelected(ThemeIcon("user-desktop", provider.icon(QFileIconProvider::Desktop)),
                                             open);
        case TShellIconKind::Home:
            return WithOpenStateWhenSelected(ThemeIcon("user-home", folder), open);
        case TShellIconKind::DesktopFolder:
            return WithOpenStateWhenSelected(ThemeIcon("user-desktop", folder), open);
        case TShellIconKind::FileSystemTop:
            return ThemeIcon("drive-harddisk", provider.icon(QFileIconProvider::Drive));
        case TShellIconKind::Volume:
            return ThemeIcon("drive-removable-media", provider.icon(QFileIconProvider::Drive));
        case TShellIconKind::Folder:
            return WithOpenStateWhenSelected(folder, open);
        case TShellIconKind::Bitmap:
            return ThemeIcon("image-x-generic", file);
        case TShellIconKind::File:
            return file;
    }
    return file;
}

// Icons hold pixmaps, which must go before the application object does.
std::array<std::optional<QIcon>, kIconKindCount>& IconCache() {
    static std::array<std::optional<QIcon>, kIconKindCount> cache;
    // A static initializer runs once, so the clean-up is registered once, at the first use of the
    // cache. The inner lambda calls IconCache only later, when the static is already set, so the
    // initialization does not re-enter itself.
    static const bool clearedAtExit = [] {
        qAddPostRoutine([] { IconCache().fill(std::nullopt); });
        return true;
    }();
    Q_UNUSED(clearedAtExit);
    return cache;
}

}  // namespace

const QIcon& ShellIcon(TShellIconKind kind) {
    // The reference returned points into the cache and holds until the clean-up empties the slots;
    // copy the icon to keep it longer.
    std::optional<QIcon>& slot = IconCache()[size_t(kind)];
    if (!slot)
        slot = MakeIcon(kind);
    return *slot;
}

TShellIconKind FileIconKind(const QString& name) {
    return name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ? TShellIconKind::Bitmap : TShellIconKind::File;
}

TShellIconKind EntryIconKind(bool isFolder, const QString& name) {
    return isFolder ? TShellIconKind::Folder : FileIconKind(name);
}

}  // namespace korvanix
