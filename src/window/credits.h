#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
class TForm3;
}  // namespace Ui

namespace lattirune {

// The larger credit window; it is created with the main window and kept,
// though nothing in the laboratory opens it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> m_ui;
};

// The "About" window, shown modally from the Help menu.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

private:
    std::unique_ptr<Ui::TForm3> m_ui;
};

}  // namespace lattirune
