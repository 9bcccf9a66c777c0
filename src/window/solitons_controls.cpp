#include "window/solitons_controls.h"

#include <QAction>
#include <QMenu>

#include "display/solitons_window.h"
#include "lab/experiment_name.h"
#include "ui_form1.h"
#include "window/form1.h"

namespace lattirune {

namespace {

// Milliseconds between two showings while a run goes.
constexpr int kShowEvery = 250;

}  // namespace

SolitonsControls::SolitonsControls(TForm1& form) : m_form(form) {
    m_form.lab().setTracking(true);
    auto* item = m_form.ui().Exploringpert1->addAction(tr("Solitons"));
    item->setObjectName(QStringLiteral("Solitons1"));
    connect(item, &QAction::triggered, this, &SolitonsControls::Solitons1Click);
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &SolitonsControls::refreshNow);
    connect(&m_form, &TForm1::applied, this, &SolitonsControls::applied);
    connect(&m_form, &TForm1::runStarted, this, &SolitonsControls::refreshNow);
    connect(&m_form, &TForm1::experimentBegan, this, &SolitonsControls::refreshNow);
}

SolitonsControls::~SolitonsControls() = default;

void SolitonsControls::Solitons1Click() {
    const bool first = !m_window;
    if (first) m_window = std::make_unique<SolitonsWindow>(&m_form);
    refreshNow();
    m_form.showToolWindow(*m_window, first);
}

void SolitonsControls::applied() {
    if (!m_window || !m_window->isVisible()) return;
    const bool running = m_form.lab().controls().running;
    if (!running || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEvery) {
        refreshNow();
    } else if (!m_later.isActive()) {
        m_later.start(int(kShowEvery - m_sinceShown.elapsed()));
    }
}

void SolitonsControls::refreshNow() {
    if (!m_window) return;
    m_later.stop();
    m_sinceShown.start();
    const Lab& lab = m_form.lab();
    m_window->showTracks(lab.tracker().tracks(), lab.controls().boxBallMode, lab.runStep());
    m_window->setExperiment(QString::fromStdString(ExperimentName(lab)));
}

}  // namespace lattirune
