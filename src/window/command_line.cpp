/*
 * Answers help and version requests from the bare argument list and turns mistakes into a text
 * with an exit code. Nothing is printed here and the program is not ended: the caller gets a
 * filled answer and acts on it. Help goes ahead of version, and version ahead of mistakes; if none
 * applies, the answer goes back unhandled.
 */
#include "window/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "lattirune/version.h"

namespace lattirune {

CommandLineAnswer answerCommandLine(const QStringList& arguments, bool strict) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lattirune, a laboratory of travelling waves on a ring lattice and in the box-ball automaton.\n"
        "It works in its working directory: data.cfg, the folders data and video.\n"
        "Qt's own options (-platform, -style, ...) are taken as well.\n"
        "To run the laboratory from a script without a display, use lattirune-batch."));
    // Qt's own --help-all would need the application, and so a display.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version of Lattirune."));
    parser.addOption(help);
    parser.addOption(version);
    // parse() reports failure by its result, where process() would print and exit by itself. Known
    // options are still recorded after a failure, so --help beside an unknown option gives the
    // help.
    const bool parsed = parser.parse(arguments);

    CommandLineAnswer answer;
    if (parser.isSet(help)) {
        answer.handled = true;
        // The parser takes the program's name from the application, which
        // does not exist yet: the usage line names the program called.
        const QString program =
            arguments.isEmpty() ? QStringLiteral("lattirune") : QFileInfo(arguments.first()).fileName();
        QString text = parser.helpText();
        // Replaces all that stands before " [options]": called as /usr/bin/lattirune, the line
        // begins "Usage: lattirune [options]".
        text.replace(0, text.indexOf(QStringLiteral(" [options]")), QStringLiteral("Usage: ") + program);
        answer.text = text.toStdString();
    } else if (parser.isSet(version)) {
        answer.handled = true;
        answer.text = std::string("Lattirune ") + kVersion + "\n";
    } else if (strict && (!parsed || !parser.positionalArguments().isEmpty())) {
        answer.handled = true;
        answer.exitCode = 1;
        answer.error = true;
        // After a good parse this branch implies a positional argument, so first() has one to
        // take.
        answer.text =
            (parsed ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                    : parser.errorText())
                .toStdString() +
            "\nSee lattirune --help.\n";
    }
    return answer;
}

}  // namespace lattirune
