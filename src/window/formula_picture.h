#pragma once

#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace lattirune {

// A typeset formula drawn as outlines, stretched over the whole widget, so
// it stays sharp at any size and any device pixel ratio.
// formula "update":    the lattice update, y^n_{t+1} = y^n_t + (...)(...)
// formula "condition": if y^n_{t+1} < 0 => y^n_{t+1} = 0
// Time is the subscript, the site the superscript.
class FormulaPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString formula READ formula WRITE setFormula)
public:
    explicit FormulaPicture(QWidget* parent = nullptr);

    QString formula() const { return m_formula; }
    void setFormula(const QString& formula);

    // The outlines in typesetting units (em = 1), empty for an unknown name.
    const QPainterPath& outlines() const { return m_outlines; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_formula;
    QPainterPath m_outlines;
};

}  // namespace lattirune
