#pragma once

#include <QObject>
#include <QPointer>

#include "window/sweep_dialog.h"

namespace lattirune {

class TForm1;

// Opens the sweep dialog from its menu item, made on first use. Both are
// children of the window, which deletes them.
class SweepControls : public QObject {
    Q_OBJECT
public:
    explicit SweepControls(TForm1& form);

    void Sweep1Click();
    SweepDialog* dialog() { return m_dialog; }

private:
    TForm1& m_form;
    QPointer<SweepDialog> m_dialog;
};

}  // namespace lattirune
