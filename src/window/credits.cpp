#include "window/credits.h"

#include "lattirune/version.h"
#include "ui_form2.h"
#include "ui_form3.h"

namespace lattirune {

TForm2::TForm2(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TForm2>()) {
    m_ui->setupUi(this);
}

TForm2::~TForm2() = default;

TForm3::TForm3(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TForm3>()) {
    m_ui->setupUi(this);
    // The window keeps the caption "Form3" it always had; the version is
    // one more line of its credits.
    m_ui->VersionLabel->setText(tr("version %1").arg(QLatin1String(kVersion)));
}

TForm3::~TForm3() = default;

}  // namespace lattirune
