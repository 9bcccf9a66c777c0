#include "display/spacetime_window.h"

#include "display/spacetime_view.h"
#include "ui_spacetime_window.h"

namespace lattirune {

SpaceTimeWindow::SpaceTimeWindow(const SpaceTimeRecord& record, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), m_ui(std::make_unique<Ui::SpaceTimeWindow>()) {
    m_ui->setupUi(this);
    m_ui->SpaceTimeView1->setRecord(&record);
    m_ui->SpaceTimeView1->addAction(m_ui->SavePng1);
    connect(m_ui->SavePng1, &QAction::triggered, this, &SpaceTimeWindow::saveRequested);
}

SpaceTimeWindow::~SpaceTimeWindow() = default;

SpaceTimeView& SpaceTimeWindow::view() { return *m_ui->SpaceTimeView1; }

QAction& SpaceTimeWindow::saveAction() { return *m_ui->SavePng1; }

}  // namespace lattirune
