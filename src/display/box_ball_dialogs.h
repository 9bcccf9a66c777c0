#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace lattirune {

// "Jap. work" ▸ "Enter row…": a row typed as boxes (0 and 1, or . and o)
// or as run lengths. The text is checked as it is typed; OK with a text that
// is no row says why and keeps the dialog open, so nothing changes.
class RowDialog : public QDialog {
    Q_OBJECT
public:
    explicit RowDialog(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // What the check says of the text now: the row's size, or why it is none.
    QString verdict() const;
    void accept() override;

private:
    void check();

    QLineEdit* m_text;
    QLabel* m_verdict;
};

// "Jap. work" ▸ "Carrier capacity…": the balls the carrier holds, 1 ... 1024,
// or unbounded (the original automaton).
class CapacityDialog : public QDialog {
    Q_OBJECT
public:
    explicit CapacityDialog(QWidget* parent = nullptr);

    // kUnboundedCapacity or 1 ... 1024.
    void setCapacity(int capacity);
    int capacity() const;

private:
    QSpinBox* m_capacity;
};

}  // namespace lattirune
