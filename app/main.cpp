#include <QApplication>

#include "model/model_state.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lattirune"));
    QApplication::setDesktopFileName(QStringLiteral("lattirune"));

    // The laboratory's one model, alive from before the window to the end.
    static lattirune::ModelState model;
    lattirune::TForm1 form(model);
    form.show();
    return app.exec();
}
