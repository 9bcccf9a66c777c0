/*
 * Connects the equation panel's buttons, switches and radio groups to laboratory operations, and
 * draws the laboratory's state back into them. Input goes one way, through TForm1::act(), and
 * display the other, through render(), so the widgets hold no equation state of their own. Because
 * render() sets the same widgets whose signals attach() listens to, it silences them while it
 * writes. attach() must have run before a control can act, as it supplies the form.
 */
#include "window/parameter_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "lab/lab.h"
#include "model/number_text.h"
#include "ui_parameter_panel.h"
#include "window/form1.h"
#include "window/radio_group.h"

namespace lattirune {

// The labels can be searched and measured only after setupUi() has created them.
ParameterPanel::ParameterPanel(QWidget* parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::ParameterPanel>()) {
    m_ui->setupUi(this);
    // The captions were sized for the laboratory's original font; where ours
    // runs wider, a caption grows rather than losing its last letters.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Applies the style's font first; the size hint could otherwise be measured with another
        // font.
        label->ensurePolished();
        // A caption 40 wide that needs 52 becomes 52, while one 60 wide that needs 52 stays at 60.
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }
}

ParameterPanel::~ParameterPanel() = default;

// A second call would connect everything again, and one click would then act twice.
void ParameterPanel::attach(TForm1& form) {
    m_form = &form;
    Ui::ParameterPanel& u = *m_ui;
    // Makes a slot that passes a fixed operation to the form. Control and operation are captured
    // by value, because the slot outlives this function.
    auto forward = [this](QObject* control, auto operation) {
        return [this, control, operation] { m_form->act(control, operation); };
    };

    // The twelve coefficient buttons: a "-", "<", ">" and "D=0" for each of
    // a, b and c.
    const struct {
        QPushButton* button;
        Term term;
        CoefficientAction action;
    } coefficientButtons[] = {
        {u.Button32, Term::A, CoefficientAction::Negate},
        {u.Button31, Term::A, CoefficientAction::Divide},
        {u.Button30, Term::A, CoefficientAction::Multiply},
        {u.Button36, Term::B, CoefficientAction::Negate},
        {u.Button38, Term::B, CoefficientAction::Divide},
        {u.Button39, Term::B, CoefficientAction::Multiply},
        {u.Button37, Term::C, CoefficientAction::Negate},
        {u.Button40, Term::C, CoefficientAction::Divide},
        {u.Button41, Term::C, CoefficientAction::Multiply},
        {u.Button42, Term::A, CoefficientAction::ZeroDiscriminant},
        {u.Button43, Term::B, CoefficientAction::ZeroDiscriminant},
        {u.Button44, Term::C, CoefficientAction::ZeroDiscriminant},
    };
    // The row is copied into the operation, since the table is gone once attach() returns.
    for (const auto& row : coefficientButtons) {
        connect(row.button, &QPushButton::clicked, this,
                forward(row.button, [row](Lab& lab) { return lab.coefficientButton(row.term, row.action); }));
    }

    const struct {
        QCheckBox* box;
        Term term;
    } termSwitches[] = {{u.CheckBox2, Term::A}, {u.CheckBox3, Term::B}, {u.CheckBox4, Term::C}};
    for (const auto& row : termSwitches) {
        connect(row.box, &QCheckBox::toggled, this, [this, box = row.box, term = row.term](bool checked) {
            // The operation refers to the local term and checked, so it has to run before act()
            // returns.
            m_form->act(box, [&](Lab& lab) { return lab.setTermDropped(term, checked); });
        });
    }

    // RadioGroup stores its new index before it emits clicked(), so itemIndex() already gives the
    // new choice here. Index 1 means the small-c mode, matching what render() sets.
    connect(u.RadioGroup3, &RadioGroup::clicked, this, [this] {
        m_form->act(m_ui->RadioGroup3,
                    [this](Lab& lab) { return lab.setSmallCMode(m_ui->RadioGroup3->itemIndex() == 1); });
    });
    connect(u.RadioGroup4, &RadioGroup::clicked, this, [this] {
        m_form->act(m_ui->RadioGroup4,
                    [this](Lab& lab) { return lab.setAdjustIndex(m_ui->RadioGroup4->itemIndex()); });
    });
    connect(u.CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
        m_form->act(m_ui->CheckBox1, [checked](Lab& lab) { return lab.setAllowNegative(checked); });
    });
    connect(u.Button35, &QPushButton::clicked, this,
            forward(u.Button35, [](Lab& lab) { return lab.updateDiscriminant(); }));
}

// Shows or hides the rows from four flags. A, B and C are true when their term is dropped; S is
// true in the small-c mode.
void ParameterPanel::render(const Lab& lab) {
    const ModelState& m = lab.model();
    Ui::ParameterPanel& u = *m_ui;
    const bool S = m.smallCMode;
    const bool A = m.dropA;
    const bool B = m.dropB;
    const bool C = m.dropC;

    // setChecked() and setItemIndex() emit the signals that attach() turned into user actions, so
    // an unblocked render would act on the laboratory again. For a RadioGroup this blocks the
    // group's own clicked(); its inner button toggles still arrive but find the index already set
    // and stop there.
    const auto quietly = [](auto* widget, auto change) {
        const QSignalBlocker quiet(widget);
        change(widget);
    };
    quietly(u.RadioGroup3, [S](RadioGroup* g) { g->setItemIndex(S ? 1 : 0); });
    quietly(u.RadioGroup4, [&lab](RadioGroup* g) { g->setItemIndex(lab.controls().adjustIndex); });
    quietly(u.CheckBox1, [&m](QCheckBox* b) { b->setChecked(m.allowNegative); });
    quietly(u.CheckBox2, [A](QCheckBox* b) { b->setChecked(A); });
    quietly(u.CheckBox3, [B](QCheckBox* b) { b->setChecked(B); });
    quietly(u.CheckBox4, [C](QCheckBox* b) { b->setChecked(C); });

    showValue(u.Label38, m.coefA);
    showValue(u.Label39, m.coefB);
    showValue(u.Label40, m.coefC);
    showValue(u.Label26, m.discriminant);

    QWidget* const aRow[] = {u.Label38, u.Button32, u.Button31, u.Button30, u.Button42};
    for (QWidget* w : aRow) w->setVisible(!A);

    QPushButton* const bButtons[] = {u.Button36, u.Button38, u.Button39, u.Button43};
    for (QPushButton* b : bButtons) b->setVisible(!B);

    QPushButton* const cButtons[] = {u.Button37, u.Button40, u.Button41, u.Button44};
    // The c buttons disappear only when c is dropped outside the small-c mode. With C and S both
    // true they stay visible, though all but Button44 are disabled below.
    const bool cRowShown = !(C && !S);
    for (QPushButton* b : cButtons) b->setVisible(cRowShown);

    // The n input needs the small-c mode and a b term that is not dropped. Its labels are hidden
    // otherwise, while the edit field stays in view, disabled.
    const bool nShown = !B && S;
    u.Label35->setVisible(nShown);
    u.Label32->setVisible(nShown);
    u.Edit3->setEnabled(nShown);

    // The same rule for k, which depends on the c term.
    const bool kShown = !C && S;
    u.Label10->setVisible(kShown);
    u.Label11->setVisible(kShown);
    u.Edit2->setEnabled(kShown);

    // In the small-c mode b and c come from n and k: their stored values
    // and the buttons that change them are out of play.
    QPushButton* const bcAdjusters[] = {u.Button36, u.Button38, u.Button39,
                                        u.Button37, u.Button40, u.Button41};
    for (QPushButton* b : bcAdjusters) b->setEnabled(!S);
    // The stored b shows only outside the small-c mode and while its term is in use.
    u.Label39->setVisible(!B && !S);
    u.Label40->setVisible(cRowShown && !S);
    u.Label17->setVisible(!S);
    u.Label18->setVisible(!S);
}

// An unchanged text returns early, which spares repeated renders the measuring and resizing.
void ParameterPanel::showValue(QLabel* label, double value) {
    const QString text = QString::fromStdString(formatReal(value));
    if (label->text() == text) return;
    label->setText(text);
    // The label grows and shrinks with its text, so long values stay whole.
    label->ensurePolished();
    label->resize(label->sizeHint().width(), label->height());
}

}  // namespace lattirune
