// Korvanix: turns a Windows bitmap into a one-image Windows icon.
// Start-up: name the application, create the main window with its start
// values, load the command-line bitmap as the window is first shown, run the
// event loop until the main window closes.
#include <cstdio>
#include <optional>

#include "app/About.h"
#include "app/Application.h"
#include "app/CommandLineBitmap.h"
#include "app/DisplayCheck.h"
#include "app/ErrorBox.h"
#include "app/HelpAndVersion.h"
#include "app/ReportFailure.h"
#include "failure/Messages.h"
#include "fileio/StandardDescriptors.h"
#include "ui/window/Unit1.h"

int main(int argc, char* argv[]) {
    // The toolkit opens files of its own from the start; none may take the
    // place of a closed standard output and receive the answer to --version.
    korvanix::OpenClosedStandardDescriptors();
    // After a leading "--" nothing is an option: the toolkit sees neither it
    // nor the bitmap after it.
    const std::optional<QByteArray> afterOptionsEnd = korvanix::ArgumentAfterOptionsEnd(argc, argv);
    int toolkitArgc = afterOptionsEnd ? 1 : argc;
    korvanix::AnswerHelpOrVersion(toolkitArgc, argv);
    if (!korvanix::DisplayAvailable(toolkitArgc, argv)) {
        std::fprintf(stderr, "korvanix: %s\n", korvanix::messages::kNoDisplay);
        return 1;
    }

    std::optional<korvanix::Application> application;
    {
        korvanix::DisplayStartGuard guard;
        application.emplace(toolkitArgc, argv);  // takes the toolkit's options out of argv
    }

    TForm1 Form1;  // lays out the window, then FormCreate gives the state its start values
    Form1.ShowErrorBoxHandler = korvanix::ShowErrorBox;
    Form1.ReportFailureHandler = [](const QString& message) { korvanix::ReportFailure(message); };
    Form1.SetCommandLineArgument(afterOptionsEnd ? korvanix::BitmapPathOfArgument(*afterOptionsEnd)
                                                 : korvanix::Application::FirstArgument());

    AboutBox = new TAboutBox(&Form1);                   // hidden until Help, "About..."; destroyed with the main window
    Form1.ShowAboutHandler = [] { AboutBox->exec(); };  // modal; the result is not looked at

    Form1.show();                // FormShow loads the command-line bitmap before the window is drawn
    return application->exec();  // 0 once the main window has closed
}
