#include <QApplication>
#include <QSettings>
#include <cstdio>

#include "lab/lab.h"
#include "lattirune/version.h"
#include "window/command_line.h"
#include "window/desktop_session.h"
#include "window/form1.h"

namespace {

int report(const lattirune::CommandLineAnswer& answer) {
    std::fputs(answer.text.c_str(), answer.error ? stderr : stdout);
    return answer.exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Lattirune"));
    QApplication::setOrganizationName(QStringLiteral("Lattirune"));
    QApplication::setApplicationVersion(QString::fromLatin1(lattirune::kVersion));

    // --help and --version are answered before Qt looks for a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = lattirune::answerCommandLine(arguments, false); answer.handled)
        return report(answer);

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("lattirune"));
    if (const auto answer = lattirune::answerCommandLine(QApplication::arguments(), true); answer.handled) {
        return report(answer);
    }

    // The laboratory outlives its window: the close handler still runs on it.
    static lattirune::Lab lab;
    lattirune::TForm1 form(lab);
    QSettings settings;
    lattirune::DesktopSession session(form, settings);
    lattirune::fitToScreen(form);
    session.restoreBeforeShow();
    form.show();
    session.restoreAfterShow();
    return app.exec();
}
