/*
 * Answers a help or version request from a console-only QCoreApplication and ends the process
 * there, so no window system is needed. For any other first argument it returns before a Qt
 * application object exists, leaving the caller free to create its own.
 */
#include "app/HelpAndVersion.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "app/Application.h"
#include "failure/Messages.h"

namespace korvanix {

void AnswerHelpOrVersion(int argc, char* argv[]) {
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QStringList answered = {"-h", "-?", "--help", "--help-all", "-v", "--version"};
    // With no argument, first is empty and matches nothing, so argv[0] and argv[1] are read below
    // only when both exist.
    if (!answered.contains(first))
        return;
    // The usage line names the program as invoked, without its folder.
    const char* slash = std::strrchr(argv[0], '/');
    std::string name = slash != nullptr ? slash + 1 : argv[0];
    // QCoreApplication keeps references to count and invoked, so both must live as long as core.
    int count = 2;
    char* invoked[] = {name.data(), argv[1], nullptr};
    QCoreApplication core(count, invoked);
    QCoreApplication::setApplicationName("korvanix");
    QCoreApplication::setApplicationVersion(kApplicationVersion);
    QCommandLineParser parser;
    parser.setApplicationDescription("Turns a Windows bitmap (.bmp) into a Windows icon (.ico).");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("bitmap",
                                 "The bitmap to load when the window opens: a path or a file: URI. "
                                 "Put -- before a name that starts with -.",
                                 "[--] [bitmap]");
    // Arguments after the first are dropped, so "--help --version" prints the help.
    const QStringList arguments{QCoreApplication::arguments().constFirst(), first};
    if (first == QLatin1String("--help-all"))
        parser.process(arguments);  // Qt's own options too: Qt prints them and exits with 0
    // Unlike process(), parse() neither prints nor exits, which leaves the output and its check to
    // the code below.
    parser.parse(arguments);
    const bool version = parser.isSet(QStringLiteral("version"));
    const QByteArray answer =
        version ? QByteArray("korvanix ") + kApplicationVersion + "\n" : parser.helpText().toLocal8Bit();
    // The answer must reach its reader: a full disk or a closed pipe is an error.
    std::fwrite(answer.constData(), 1, std::size_t(answer.size()), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "korvanix: %s\n", WriteErrorText(errno).c_str());
        std::exit(1);
    }
    std::exit(0);
}

}  // namespace korvanix
