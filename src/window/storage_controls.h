#pragma once

#include <QObject>

namespace lattirune {

class TForm1;

// The frame recorder's timer: each tick grabs the window's top-left corner
// and hands it to the laboratory, which writes the frame and steps on.
class StorageControls : public QObject {
    Q_OBJECT
public:
    explicit StorageControls(TForm1& form);

    void Timer2Timer();

private:
    TForm1& m_form;
};

}  // namespace lattirune
