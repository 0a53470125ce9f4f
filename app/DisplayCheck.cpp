/*
 * Checks for a display before start-up and takes over Qt's message handler while the application
 * object is made. Messages collect in one list shared by the handler and the guard; a fatal one
 * ends the process, otherwise the guard's destructor replays them. Only one guard may exist at a
 * time.
 */
#include "app/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QByteArray>
#include <QList>
#include <QString>

#include "failure/Messages.h"

namespace korvanix {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool HasPlatformOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return i + 1 < argc;
    }
    return false;
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Messages the toolkit gives while a DisplayStartGuard is held.
QList<HeldMessage>* held = nullptr;

QString FirstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0);
}

// What the platform layer said first, else the fatal message itself.
QString Reason(const QString& fatal) {
    // The earliest platform message wins over later ones.
    for (const HeldMessage& message : *held) {
        if (message.category.startsWith("qt.qpa"))
            return FirstLine(message.text);
    }
    return FirstLine(fatal);
}

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        // The category is copied because the context's pointers need not outlive this call.
        held->append({type, QByteArray(context.category ? context.category : ""), message});
        return;
    }
    const std::string line = "korvanix: " + CannotOpenDisplayMessage(Reason(message).toStdString()) + "\n";
    std::fputs(QString::fromStdString(line).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Skips destructors and exit handlers, and leaves before Qt can abort on return from a fatal
    // message.
    std::_Exit(1);
}

}  // namespace

bool DisplayAvailable(int argc, char** argv) {
    return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || HasPlatformOption(argc, argv);
}

DisplayStartGuard::DisplayStartGuard() {
    held = new QList<HeldMessage>;
    previous_ = qInstallMessageHandler(&HoldOrExit);
}

DisplayStartGuard::~DisplayStartGuard() {
    // Restored first, so the replayed messages reach the earlier handler instead of being added to
    // the list again.
    qInstallMessageHandler(previous_);
    QList<HeldMessage>* messages = held;
    held = nullptr;
    for (const HeldMessage& message : *messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete messages;
}

}  // namespace korvanix
