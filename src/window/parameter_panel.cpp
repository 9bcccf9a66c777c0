#include "window/parameter_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "model/equation.h"
#include "model/model_state.h"
#include "model/number_text.h"
#include "ui_parameter_panel.h"
#include "window/form1.h"
#include "window/radio_group.h"
#include "window/up_down.h"

namespace lattirune {

namespace {

// What a coefficient button makes of the coefficient; empty leaves it as it
// was (a "D=0" whose formula has no finite real value).
using CoefficientRule = std::optional<double> (*)(const ModelState&, double value);

std::optional<double> negate(const ModelState&, double value) { return -value; }
std::optional<double> divide(const ModelState& m, double value) { return value / m.adjustFactor; }
std::optional<double> multiply(const ModelState& m, double value) { return m.adjustFactor * value; }
std::optional<double> zeroDForA(const ModelState& m, double) { return solveForA(m); }
std::optional<double> zeroDForB(const ModelState& m, double) { return solveForB(m.coefA, m.coefC); }
std::optional<double> zeroDForC(const ModelState& m, double) { return solveForC(m.coefA, m.coefB); }

// The factors of RadioGroup4's items.
constexpr double kAdjustFactors[] = {1.01, 1.1, 2.0};

}  // namespace

ParameterPanel::ParameterPanel(QWidget* parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::ParameterPanel>()) {
    m_ui->setupUi(this);
    // The captions were sized for the laboratory's original font; where ours
    // runs wider, a caption grows rather than losing its last letters.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->ensurePolished();
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }
}

ParameterPanel::~ParameterPanel() = default;

ModelState& ParameterPanel::model() { return m_form->model(); }

void ParameterPanel::attach(TForm1& form) {
    m_form = &form;
    Ui::ParameterPanel& u = *m_ui;

    // The twelve coefficient buttons: a "-", "<", ">" and "D=0" for each of
    // a, b and c.
    const struct {
        QPushButton* button;
        double ModelState::*coefficient;
        QLabel* label;
        CoefficientRule rule;
    } coefficientButtons[] = {
        {u.Button32, &ModelState::coefA, u.Label38, negate},
        {u.Button31, &ModelState::coefA, u.Label38, divide},
        {u.Button30, &ModelState::coefA, u.Label38, multiply},
        {u.Button36, &ModelState::coefB, u.Label39, negate},
        {u.Button38, &ModelState::coefB, u.Label39, divide},
        {u.Button39, &ModelState::coefB, u.Label39, multiply},
        {u.Button37, &ModelState::coefC, u.Label40, negate},
        {u.Button40, &ModelState::coefC, u.Label40, divide},
        {u.Button41, &ModelState::coefC, u.Label40, multiply},
        {u.Button42, &ModelState::coefA, u.Label38, zeroDForA},
        {u.Button43, &ModelState::coefB, u.Label39, zeroDForB},
        {u.Button44, &ModelState::coefC, u.Label40, zeroDForC},
    };
    for (const auto& row : coefficientButtons) {
        connect(row.button, &QPushButton::clicked, this, [this, row] {
            ModelState& m = model();
            // A result beyond the range of a double (">" pressed on a huge
            // coefficient) is refused like a "D=0" without a solution.
            const std::optional<double> value = row.rule(m, m.*row.coefficient);
            if (value && std::isfinite(*value)) m.*row.coefficient = *value;
            showValue(row.label, m.*row.coefficient);
            UpdateDiscriminant();
        });
    }

    // The term switches. Switching a term back on starts it again from a
    // small coefficient rather than whatever it had before.
    const struct {
        QCheckBox* box;
        bool ModelState::*drop;
        double ModelState::*coefficient;
        double restartValue;
    } termSwitches[] = {
        {u.CheckBox2, &ModelState::dropA, &ModelState::coefA, 0.1},
        {u.CheckBox3, &ModelState::dropB, &ModelState::coefB, 0.01},
        {u.CheckBox4, &ModelState::dropC, &ModelState::coefC, 0.01},
    };
    for (const auto& row : termSwitches) {
        connect(row.box, &QCheckBox::toggled, this, [this, row](bool checked) {
            ModelState& m = model();
            m.*row.drop = checked;
            if (!checked) m.*row.coefficient = row.restartValue;
            RefreshParameterPanel();
        });
    }

    // n and k: each edit sets its integer and moves its spinner; each
    // spinner only writes its edit, which then does the rest.
    const struct {
        QLineEdit* edit;
        UpDown* spinner;
        std::int32_t ModelState::*value;
    } integerEdits[] = {
        {u.Edit3, u.UpDown1, &ModelState::nDivisor},
        {u.Edit2, u.UpDown2, &ModelState::kExponent},
    };
    for (const auto& row : integerEdits) {
        connect(row.edit, &QLineEdit::textChanged, this, [this, row](const QString& text) {
            ModelState& m = model();
            m.*row.value = parseInteger(text.toStdString());
            row.spinner->setPosition(m.*row.value);
        });
        connect(row.spinner, &UpDown::clicked, this, [row] {
            row.edit->setText(QString::number(row.spinner->position()));
        });
    }

    connect(u.RadioGroup3, &RadioGroup::clicked, this, &ParameterPanel::RadioGroup3Click);
    connect(u.RadioGroup4, &RadioGroup::clicked, this, &ParameterPanel::RadioGroup4Click);
    connect(u.CheckBox1, &QCheckBox::toggled, this, &ParameterPanel::CheckBox1Click);
    connect(u.Button35, &QPushButton::clicked, this, &ParameterPanel::UpdateDiscriminant);
}

void ParameterPanel::RadioGroup3Click() {
    model().smallCMode = m_ui->RadioGroup3->itemIndex() == 1;
    RefreshParameterPanel();
}

void ParameterPanel::RadioGroup4Click() {
    const int index = m_ui->RadioGroup4->itemIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kAdjustFactors)))
        model().adjustFactor = kAdjustFactors[index];
}

void ParameterPanel::CheckBox1Click() { model().allowNegative = m_ui->CheckBox1->isChecked(); }

void ParameterPanel::UpdateDiscriminant() {
    if (!m_form) return;
    ModelState& m = model();
    m.discriminant = discriminant(m.coefA, m.coefB, m.coefC);
    showValue(m_ui->Label26, m.discriminant);
}

void ParameterPanel::RefreshParameterPanel() {
    if (!m_form) return;
    ModelState& m = model();
    Ui::ParameterPanel& u = *m_ui;
    // S follows the radio group, M the model; they differ only when a caller
    // set one without the other.
    const bool S = u.RadioGroup3->itemIndex() != 0;
    const bool M = m.smallCMode;
    const bool A = u.CheckBox2->isChecked();
    const bool B = u.CheckBox3->isChecked();
    const bool C = u.CheckBox4->isChecked();

    UpdateDiscriminant();

    u.Edit2->setText(QString::number(m.kExponent));
    u.Edit3->setText(QString::number(m.nDivisor));
    showValue(u.Label38, m.coefA);
    showValue(u.Label39, m.coefB);
    showValue(u.Label40, m.coefC);

    QWidget* const aRow[] = {u.Label38, u.Button32, u.Button31, u.Button30, u.Button42};
    for (QWidget* w : aRow) w->setVisible(!A);

    QPushButton* const bButtons[] = {u.Button36, u.Button38, u.Button39, u.Button43};
    u.Label39->setVisible(!B && !M);
    for (QPushButton* b : bButtons) b->setVisible(!B);

    QPushButton* const cButtons[] = {u.Button37, u.Button40, u.Button41, u.Button44};
    const bool cRowShown = !(C && !S);
    u.Label40->setVisible(cRowShown);
    for (QPushButton* b : cButtons) b->setVisible(cRowShown);

    const bool nShown = !B && S;
    u.Label35->setVisible(nShown);
    u.Label32->setVisible(nShown);
    u.Edit3->setEnabled(nShown);

    const bool kShown = !C && S;
    u.Label10->setVisible(kShown);
    u.Label11->setVisible(kShown);
    u.Edit2->setEnabled(kShown);

    // In the small-c mode b and c come from n and k: their stored values
    // and the buttons that change them are out of play.
    QPushButton* const bcAdjusters[] = {u.Button36, u.Button38, u.Button39,
                                        u.Button37, u.Button40, u.Button41};
    for (QPushButton* b : bcAdjusters) b->setEnabled(!S);
    if (S) {
        u.Label39->setVisible(false);
        u.Label40->setVisible(false);
        u.Label17->setVisible(false);
        u.Label18->setVisible(false);
    } else {
        u.Edit3->setEnabled(false);
        u.Label17->setVisible(true);
        u.Label18->setVisible(true);
    }

    // A changed text runs the edit's own change rule (Edit21's clears the
    // drawing square); an unchanged one runs nothing.
    mirrorInEdit("Edit12", m.stepsPerTick);
    mirrorInEdit("Edit1", m.verticalScale);
    mirrorInEdit("Edit21", m.pointCount);
    mirrorInEdit("Edit24", m.randomCount);

    // Edit21 never accepts 0 sites; should a zero slip in, the pitch keeps
    // its last value instead of becoming infinite.
    if (m.pointCount != 0) m.sitePitch = 300.0 / m.pointCount;
}

void ParameterPanel::showValue(QLabel* label, double value) {
    label->setText(QString::fromStdString(formatReal(value)));
    // The label grows and shrinks with its text, so long values stay whole.
    label->ensurePolished();
    label->resize(label->sizeHint().width(), label->height());
}

void ParameterPanel::mirrorInEdit(const char* name, int value) {
    if (auto* edit = m_form->findChild<QLineEdit*>(QString::fromLatin1(name)))
        edit->setText(QString::number(value));
}

}  // namespace lattirune
