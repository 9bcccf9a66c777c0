#include "initial/initial_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "initial/builder.h"
#include "model/number_text.h"
#include "model/smoothing.h"
#include "ui_initial_panel.h"
#include "window/form1.h"
#include "window/radio_group.h"

namespace lattirune {

namespace {

using PanelEdit = QLineEdit* Ui::InitialPanel::*;
using PanelButton = QPushButton* Ui::InitialPanel::*;

// Stick k shows its site and its height in these two edits.
struct StickEdits {
    PanelEdit site;
    PanelEdit height;
};
constexpr StickEdits kStickEdits[kStickCount] = {
    {&Ui::InitialPanel::Edit4, &Ui::InitialPanel::Edit8},
    {&Ui::InitialPanel::Edit5, &Ui::InitialPanel::Edit9},
    {&Ui::InitialPanel::Edit6, &Ui::InitialPanel::Edit10},
    {&Ui::InitialPanel::Edit7, &Ui::InitialPanel::Edit11},
    {&Ui::InitialPanel::Edit14, &Ui::InitialPanel::Edit15},
    {&Ui::InitialPanel::Edit16, &Ui::InitialPanel::Edit17},
};

// The real-valued inputs of the builder.
struct RealEdit {
    PanelEdit edit;
    double ModelState::*field;
};
constexpr RealEdit kRealEdits[] = {
    {&Ui::InitialPanel::Edit18, &ModelState::constLevel},
    {&Ui::InitialPanel::Edit19, &ModelState::stepLevel},
    {&Ui::InitialPanel::Edit25, &ModelState::randomAmplitude},
};

// What a builder button does besides its model operation, in this order.
enum Effect : unsigned {
    NormalForm = 1u << 0,  // "c  NOT sm.l" selected, step limit lifted
    Go = 1u << 1,          // the Go operation, in full
    Ready = 1u << 2,       // "Go" enabled, "Stop" disabled
    Sync = 1u << 3,        // the stick edits show the stick set
    Preview = 1u << 4,     // the next tick draws only
};

struct BuilderButton {
    PanelButton button;
    void (*operation)(ModelState&);
    unsigned effects;
};

void smoothOnce(ModelState& state) { SmoothRing(state, kBuilderSmoothingFactor); }
void oneStick(ModelState& state) { RandomSticks(state, 1); }
void twoSticks(ModelState& state) { RandomSticks(state, 2); }
void threeSticks(ModelState& state) { RandomSticks(state, 3); }
void nothing(ModelState&) {}

const BuilderButton kButtons[] = {
    {&Ui::InitialPanel::Button75, ClearProfile, Preview},
    {&Ui::InitialPanel::Button76, smoothOnce, Preview},
    {&Ui::InitialPanel::Button77, ConstantProfile, Ready | Preview},
    {&Ui::InitialPanel::Button78, StepProfile, Ready | Preview},
    {&Ui::InitialPanel::Button79, RampProfile, Ready | Preview},
    // The noise starts the run and at once turns it into a preview, which
    // resets the step count and the sum history on the way.
    {&Ui::InitialPanel::Button57, AddNoise, Go | Ready | Preview},
    {&Ui::InitialPanel::Button27, RandomPlacedSet, NormalForm | Ready | Sync | Preview},
    {&Ui::InitialPanel::Button56, AddStickSet, Ready | Preview},
    {&Ui::InitialPanel::Button28, oneStick, Sync},
    {&Ui::InitialPanel::Button29, twoSticks, Sync},
    {&Ui::InitialPanel::Button33, threeSticks, Sync},
    {&Ui::InitialPanel::Button58, NegateHeights, Sync},
    {&Ui::InitialPanel::Button54, ShrinkHeights, Sync},
    {&Ui::InitialPanel::Button55, GrowHeights, Sync},
    {&Ui::InitialPanel::Button47, nothing, Sync},
};

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

InitialPanel::InitialPanel(QWidget* parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::InitialPanel>()) {
    m_ui->setupUi(this);
}

InitialPanel::~InitialPanel() = default;

void InitialPanel::attach(TForm1& form) {
    m_form = &form;
    connectEdits();
    connectButtons();
}

void InitialPanel::connectEdits() {
    ModelState& model = m_form->model();
    for (int k = 0; k < kStickCount; ++k) {
        // A site is a 16-bit number: a typed 65546 is site 10.
        connect(m_ui.get()->*kStickEdits[k].site, &QLineEdit::textChanged, this,
                [&model, k](const QString& t) {
                    model.stickSite[k] = static_cast<std::int16_t>(parseInteger(text(t)));
                });
        connect(m_ui.get()->*kStickEdits[k].height, &QLineEdit::textChanged, this,
                [&model, k](const QString& t) { model.stickHeight[k] = parseInteger(text(t)); });
    }
    for (const RealEdit& row : kRealEdits) {
        const auto field = row.field;
        connect(m_ui.get()->*row.edit, &QLineEdit::textChanged, this,
                [&model, field](const QString& t) { model.*field = parseReal(text(t)); });
    }
    connect(m_ui->Edit24, &QLineEdit::textChanged, this,
            [&model](const QString& t) { model.randomCount = parseInteger(text(t)); });
    // "C=" sits in the MANAGE panel but shifts the drawing of the profile built here.
    if (auto* edit20 = m_form->findChild<QLineEdit*>(QStringLiteral("Edit20"))) {
        connect(edit20, &QLineEdit::textChanged, this,
                [&model](const QString& t) { model.baselineOffset = parseReal(text(t)); });
    }
}

void InitialPanel::connectButtons() {
    for (const BuilderButton& row : kButtons) {
        connect(m_ui.get()->*row.button, &QPushButton::clicked, this, [this, row] {
            TForm1& form = *m_form;
            row.operation(form.model());
            if (row.effects & NormalForm) {
                if (auto* cMode = form.findChild<RadioGroup*>(QStringLiteral("RadioGroup3")))
                    cMode->setItemIndex(0);
                form.LiftStopTick();
            }
            if (row.effects & Go) form.Button7Click();
            if (row.effects & Ready) form.makeReady();
            if (row.effects & Sync) syncStickSet();
            if (row.effects & Preview) form.requestPreview();
        });
    }
}

void InitialPanel::syncStickSet() {
    ModelState& model = m_form->model();
    // Each write that changes an edit's text runs its change handler, which
    // reads the same number back.
    for (int k = 0; k < kStickCount; ++k)
        (m_ui.get()->*kStickEdits[k].height)->setText(QString::number(model.stickHeight[k]));
    NormaliseStickSet(model);
    for (int k = 0; k < kStickCount; ++k)
        (m_ui.get()->*kStickEdits[k].site)->setText(QString::number(model.stickSite[k]));
}

}  // namespace lattirune
