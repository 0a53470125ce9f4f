#include "HelpAndVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "Application.h"

namespace korvanix {

void AnswerHelpOrVersion(int argc, char* argv[]) {
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QStringList answered = {"-h", "-?", "--help", "--help-all", "-v", "--version"};
    if (!answered.contains(first))
        return;
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("korvanix");
    QCoreApplication::setApplicationVersion(kApplicationVersion);
    QCommandLineParser parser;
    parser.setApplicationDescription("Turns a Windows bitmap (.bmp) into a Windows icon (.ico).");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("bitmap", "The bitmap to load when the window opens.", "[bitmap]");
    parser.process(QStringList{QCoreApplication::arguments().constFirst(), first});  // prints, exits with 0
}

}  // namespace korvanix
