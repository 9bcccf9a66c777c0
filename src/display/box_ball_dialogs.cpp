/*
 * Two small modal forms for the box-ball model: one takes a row as text, the other a carrier
 * capacity. RowDialog reads its text again on every change to show a verdict, and once more on OK,
 * so it closes with OK only on a row that ReadRow takes. CapacityDialog needs no such check,
 * because its spin box cannot leave the valid range; it maps the unbounded capacity to the value 0
 * and back.
 */
#include "display/box_ball_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "model/box_ball_carrier.h"
#include "model/box_ball_row_text.h"

namespace lattirune {

namespace {

// The box is made without a parent; the caller's layout hands it to the dialog, which then owns
// it. QDialog::accept is virtual, so OK on a RowDialog runs its own accept.
QDialogButtonBox* okCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

RowDialog::RowDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RowDialog"));
    setWindowTitle(tr("Enter row"));
    auto* help = new QLabel(tr("The row as boxes, 0 empty and 1 a ball (or . and o): 110011011\n"
                               "or as run lengths, balls first, then empty boxes, and so on: 2 2 2 1 2\n"
                               "1 to %1 boxes; the row becomes the whole row (Points = its length).")
                                .arg(kMaxRowLength));
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("RowText1"));
    m_text->setMinimumWidth(360);
    m_verdict = new QLabel;
    m_verdict->setObjectName(QStringLiteral("RowVerdict1"));
    m_verdict->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(m_text);
    layout->addWidget(m_verdict);
    layout->addWidget(okCancel(*this));
    connect(m_text, &QLineEdit::textChanged, this, &RowDialog::check);
    // No textChanged has fired yet, so this first call fills in the verdict for the empty field.
    check();
}

// A changed text fires textChanged, which brings the verdict up to date before this returns.
void RowDialog::setText(const QString& text) { m_text->setText(text); }

QString RowDialog::text() const { return m_text->text(); }

QString RowDialog::verdict() const { return m_verdict->text(); }

void RowDialog::check() {
    const RowReading reading = ReadRow(m_text->text().toStdString());
    if (!reading.ok()) {
        m_verdict->setStyleSheet(QStringLiteral("color: #a01010;"));
        m_verdict->setText(QString::fromStdString(reading.refusal));
        return;
    }
    // Cells hold 1 for a ball, so 1 1 0 0 1 is reported as "5 boxes, 3 balls".
    const auto balls = std::count(reading.cells.begin(), reading.cells.end(), std::uint8_t{1});
    // Clears the red left by an earlier refusal.
    m_verdict->setStyleSheet(QString());
    m_verdict->setText(tr("%1 boxes, %2 balls").arg(reading.cells.size()).arg(balls));
}

void RowDialog::accept() {
    check();
    // A refused row leaves the dialog open with the reason on show, so a caller that sees it
    // accepted can rely on text() being readable by ReadRow.
    if (ReadRow(m_text->text().toStdString()).ok()) QDialog::accept();
}

CapacityDialog::CapacityDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CapacityDialog"));
    setWindowTitle(tr("Carrier capacity"));
    auto* help =
        new QLabel(tr("Balls the carrier can hold in one step. A block of k balls then moves\n"
                      "min(k, capacity) boxes a step. Unbounded is the original automaton."));
    m_capacity = new QSpinBox;
    m_capacity->setObjectName(QStringLiteral("Capacity1"));
    // Qt shows the special text at the minimum of the range, so 0 has to stay the minimum for
    // "unbounded" to appear.
    m_capacity->setRange(0, kMaxRowLength);
    m_capacity->setSpecialValueText(tr("unbounded"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(m_capacity);
    layout->addWidget(okCancel(*this));
}

void CapacityDialog::setCapacity(int capacity) {
    // Only kUnboundedCapacity selects 0. Any other capacity below 1 becomes 1, so it cannot turn
    // into "unbounded" by accident, and one above kMaxRowLength is cut to that limit.
    m_capacity->setValue(capacity == kUnboundedCapacity ? 0 : std::clamp(capacity, 1, kMaxRowLength));
}

int CapacityDialog::capacity() const {
    // Undoes the mapping of setCapacity, so the 0 of the spin box does not reach the caller as a
    // capacity of its own.
    return m_capacity->value() == 0 ? kUnboundedCapacity : m_capacity->value();
}

}  // namespace lattirune
