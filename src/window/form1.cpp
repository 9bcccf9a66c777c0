#include "window/form1.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <array>
#include <cmath>
#include <limits>

#include "display/client_area.h"
#include "display/sum_chart.h"
#include "explore/explore_controls.h"
#include "initial/box_ball_controls.h"
#include "initial/examples_controls.h"
#include "initial/initial_panel.h"
#include "model/box_ball.h"
#include "model/lattice.h"
#include "model/number_text.h"
#include "model/peaks.h"
#include "storage/storage_controls.h"
#include "ui_form1.h"
#include "ui_parameter_panel.h"
#include "window/credits.h"
#include "window/message_sink.h"
#include "window/parameter_panel.h"

// The icon lives in a resource of this static library; programs linking it
// must register the resource before the first window asks for it.
static void initResources() { Q_INIT_RESOURCE(lattirune); }

namespace lattirune {

namespace {

class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner) : m_owner(owner) {}
    void showMessage(const QString& caption, const QString& text) override {
        QMessageBox::information(m_owner, caption, text, QMessageBox::Ok);
    }

private:
    QWidget* m_owner;
};

QString text(const std::string& s) { return QString::fromStdString(s); }

// The integer part of a scaled drawing scale, held inside the int range so
// that "+" pressed many times stops at the largest scale instead of wrapping.
std::int32_t saturatedScale(double value) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lo, hi)));
}

// Value labels of y(0) ... y(14), then y(15) ... y(29).
constexpr int kValueLabelCount = 30;
QString valueLabelName(int site) {
    return QStringLiteral("Label%1").arg(site < 15 ? 196 + site : 59 + (site - 15));
}

}  // namespace

TForm1::TForm1(ModelState& model, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_ui(std::make_unique<Ui::TForm1>()) {
    initResources();
    m_ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/lattirune.svg")));
    m_boxSink = std::make_unique<MessageBoxSink>(this);
    m_sink = m_boxSink.get();

    for (int i = 0; i < kValueLabelCount; ++i)
        m_valueLabels[i] = findChild<QLabel*>(valueLabelName(i));
    m_peakLabels = {m_ui->Label31, m_ui->Label30, m_ui->Label29,
                    m_ui->Label28, m_ui->Label188, m_ui->Label189};
    m_hintLabels = {m_ui->Label36, m_ui->Label41, m_ui->Label42, m_ui->Label43, m_ui->Label44};

    connect(&m_timer1, &LabTimer::timeout, this, &TForm1::Timer1Timer);
    connect(&clientArea(), &ClientArea::pressed, this,
            [this](int x, int y, Qt::MouseButton) { m_boxBall->FormMouseDown(x, y); });
    connectManagePanel();
    connectMenus();

    parameterPanel().attach(*this);
    initialPanel().attach(*this);
    m_examples = std::make_unique<ExamplesControls>(*this);
    m_boxBall = std::make_unique<BoxBallControls>(*this);
    m_explore = std::make_unique<ExploreControls>(*this);
    m_storage = std::make_unique<StorageControls>(*this);
    m_form2 = std::make_unique<TForm2>(this);
    m_form3 = std::make_unique<TForm3>(this);
}

TForm1::~TForm1() = default;

ClientArea& TForm1::clientArea() { return *m_ui->centralwidget; }
SumChart& TForm1::chart() { return *m_ui->Chart3; }
ParameterPanel& TForm1::parameterPanel() { return *m_ui->GroupBox1; }
InitialPanel& TForm1::initialPanel() { return *m_ui->GroupBox14; }

void TForm1::setMessageSink(MessageSink* sink) { m_sink = sink ? sink : m_boxSink.get(); }

void TForm1::showMessage(const QString& caption, const QString& text) { m_sink->showMessage(caption, text); }

void TForm1::connectManagePanel() {
    auto& ui = *m_ui;
    connect(ui.Edit21, &QLineEdit::textChanged, this, [this](const QString& t) {
        ClearSquare();
        const std::int32_t v = parseInteger(t.toStdString());
        if (v >= 1 && v <= 199) {
            m_model.pointCount = v;
            m_model.sitePitch = 300.0 / v;
        }
    });
    connect(ui.Edit12, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_model.stepsPerTick = parseInteger(t.toStdString());
        m_ui->UpDown3->setPosition(m_model.stepsPerTick);
    });
    connect(ui.UpDown3, &UpDown::clicked, this,
            [this] { m_ui->Edit12->setText(QString::number(m_ui->UpDown3->position())); });
    connect(ui.Edit23, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_timer1.setInterval(parseInteger(t.toStdString())); });
    connect(ui.Edit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_model.verticalScale = parseInteger(t.toStdString()); });
    connect(ui.Button49, &QPushButton::clicked, this, [this] {
        m_model.verticalScale = saturatedScale(m_model.verticalScale * 1.5);
        m_ui->Edit1->setText(QString::number(m_model.verticalScale));
    });
    connect(ui.Button50, &QPushButton::clicked, this, [this] {
        m_model.verticalScale = saturatedScale(m_model.verticalScale * 2.0 / 3.0);
        if (m_model.verticalScale == 0) m_model.verticalScale = 1;
        m_ui->Edit1->setText(QString::number(m_model.verticalScale));
    });
    connect(ui.Edit22, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_model.stopTick = parseInteger(t.toStdString()); });
    connect(ui.Button16, &QPushButton::clicked, this, &TForm1::LiftStopTick);
    connect(ui.Button25, &QPushButton::clicked, this, &TForm1::ClearSquare);
    connect(ui.Button65, &QPushButton::clicked, this, &TForm1::HideHints);
    connect(ui.Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::connectMenus() {
    // Checkable actions toggle themselves before `triggered` arrives.
    connect(m_ui->Havecellsoliton1, &QAction::triggered, this, &TForm1::Havecellsoliton1Click);
    connect(m_ui->About1, &QAction::triggered, this, [this] { m_sink->showModal(*m_form3); });
}

bool TForm1::boxBallMode() const { return m_ui->Havecellsoliton1->isChecked(); }

void TForm1::Havecellsoliton1Click() {
    if (!boxBallMode()) return;
    m_timer1.setInterval(1000);
    m_ui->Edit23->setText(QStringLiteral("1000"));
    m_model.pointCount = 50;
    m_ui->Edit21->setText(QStringLiteral("50"));
    m_model.verticalScale = 100;
    m_ui->Edit1->setText(QStringLiteral("100"));
    m_boxBall->N2X11Click();
}

// --- Run control ---------------------------------------------------------------

void TForm1::Button7Click() {
    m_model.tickCount = 0;
    m_model.sumHistoryCount = 0;
    m_ui->Button7->setEnabled(false);
    m_ui->Button2->setEnabled(true);
    m_timer1.setEnabled(true);
}

void TForm1::Button2Click() {
    m_timer1.setEnabled(false);
    PlotHistory();
    makeReady();
}

void TForm1::LiftStopTick() {
    m_model.stopTick = 1000000;
    m_ui->Edit22->setText(QStringLiteral("1000000"));
}

void TForm1::requestPreview() {
    m_model.previewPending = true;
    m_timer1.setEnabled(true);
}

void TForm1::makeReady() {
    m_ui->Button7->setEnabled(true);
    m_ui->Button2->setEnabled(false);
}

void TForm1::Timer1Timer() {
    ModelState& m = m_model;
    const int n = std::clamp(m.pointCount, 0, kSiteCapacity);

    if (boxBallMode()) {
        clientArea().clearSquare(m.canvasExtent);
        if (countBalls(m) == 0) Button2Click();
    }
    if (!m.previewPending) HideHints();

    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += m.profile[i];
    m.totalSum = sum;
    if (m.sumHistoryCount < kSumHistoryCapacity) m.sumHistory[m.sumHistoryCount++] = sum;

    if (sum >= 10000.0) {
        m.previewPending = false;
        m_timer1.setEnabled(false);
        m_timer2.setEnabled(false);
        showMessage(QStringLiteral("Warning"), QStringLiteral("SUM > 10000"));
        return;
    }

    m_ui->Label5->setText(QString::number(m.tickCount));
    m_ui->Label9->setText(text(formatReal(sum)));

    // Written so that a y(25) that is not a number also counts as arrived.
    if (m.arrivalWatch && !(0.9 * 0.01 * m.stickHeight[0] >= m.profile[25])) {
        m_ui->Label5->setText(QString::number(m.tickCount));
        m.arrivalWatch = false;
        Button2Click();
    }

    if (!m.previewPending) {
        if (boxBallMode()) {
            BoxBallStep(m);
        } else if (const StepFault fault = LatticeStep(m); fault != StepFault::None) {
            reportFault(fault);
            return;
        }
    }

    DrawSticks();

    if (m.tickCount == m.stopTick) {
        m_timer1.setEnabled(false);
        m_ui->Label5->setText(QString::number(m.tickCount));
    }

    if (m.trackInvariants) {
        double after = 0.0;
        for (int i = 0; i < n; ++i) after += m.profile[i];
        m_ui->Label9->setText(text(formatTracked(after)));
        m_ui->Label5->setText(QString::number(m.tickCount));
        const auto peaks = FindPeaks(m);
        showPeaks(peaks.data());
    }

    ShowValueLabels();

    if (m.previewPending) {
        m.previewPending = false;
        m_timer1.setEnabled(false);
    }
}

void TForm1::reportFault(StepFault fault) {
    // The profile still holds the last complete step. Stop the run first so
    // the box is shown once, not once per tick.
    Button2Click();
    m_ui->Label5->setText(QString::number(m_model.tickCount));
    showMessage(QStringLiteral("Arithmetic fault"),
                QStringLiteral("%1\nThe run was stopped at step %2; the profile shows the last complete step.")
                    .arg(QString::fromUtf8(describe(fault)))
                    .arg(m_model.tickCount));
}

// --- Drawing -------------------------------------------------------------------

void TForm1::ClearSquare() { clientArea().clearSquare(m_model.canvasExtent); }

void TForm1::HideHints() {
    for (QLabel* label : m_hintLabels) label->hide();
}

void TForm1::DrawSticks() { clientArea().drawSticks(m_model, boxBallMode()); }

void TForm1::ShowValueLabels() {
    for (int i = 0; i < kValueLabelCount; ++i) m_valueLabels[i]->setText(text(formatReal(m_model.profile[i])));
}

void TForm1::showPeaks(const double* values) {
    for (int pass = 0; pass < 6; ++pass) m_peakLabels[pass]->setText(text(formatTracked(values[pass])));
}

void TForm1::PlotHistory() { chart().plotHistory(m_model, m_ui->Showgraph1->isChecked()); }

// --- Shared with the panels ------------------------------------------------------

void TForm1::RefreshParameterPanel() { parameterPanel().RefreshParameterPanel(); }

void TForm1::UpdateDiscriminant() { parameterPanel().UpdateDiscriminant(); }

void TForm1::syncStickSet() { initialPanel().syncStickSet(); }

// --- Start-up and close ------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    auto& ui = *m_ui;
    auto& panel = parameterPanel().ui();
    ui.Showgraph1->setChecked(false);
    ui.Makebb1->setChecked(false);
    ui.Havecellsoliton1->setChecked(false);
    panel.CheckBox2->setChecked(false);
    panel.CheckBox3->setChecked(false);
    panel.CheckBox4->setChecked(false);

    panel.UpDown1->setPosition(m_model.nDivisor);
    panel.UpDown2->setPosition(m_model.kExponent);
    ui.UpDown3->setPosition(m_model.stepsPerTick);

    syncStickSet();

    ui.Button7->setEnabled(false);
    ui.Button2->setEnabled(false);

    m_model.smallCMode = false;
    panel.RadioGroup3->setItemIndex(0);
    panel.RadioGroup4->setItemIndex(1);
    panel.CheckBox1->setChecked(false);

    panel.Label38->setText(text(formatReal(m_model.coefA)));
    panel.Label39->setText(text(formatReal(m_model.coefB)));
    panel.Label40->setText(text(formatReal(m_model.coefC)));

    const double startPeaks[6] = {2.25, 2, 1.5, 1, 0.5, 0.25};
    for (int pass = 0; pass < 6; ++pass) m_peakLabels[pass]->setText(text(formatReal(startPeaks[pass])));

    ui.Edit1->setText(QString::number(m_model.verticalScale));
    panel.Edit2->setText(QString::number(m_model.startKExponent));

    m_model.coefA = 1.001;
    m_model.coefC = 0.612;
    RefreshParameterPanel();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // What the laboratory always did on the way out; none of it outlives the program.
    Button2Click();
    m_examples->Button17Click();
    Button7Click();
    Button2Click();
    m_timer1.setEnabled(false);
    m_timer2.setEnabled(false);
    QMainWindow::closeEvent(event);
}

}  // namespace lattirune
