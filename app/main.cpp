#include <QApplication>

#include "lab/lab.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lattirune"));
    QApplication::setDesktopFileName(QStringLiteral("lattirune"));

    // The laboratory outlives its window: the close handler still runs on it.
    static lattirune::Lab lab;
    lattirune::TForm1 form(lab);
    form.show();
    return app.exec();
}
