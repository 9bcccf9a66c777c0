#include "window/formula_picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace lattirune {

namespace {

// Outlines are laid out at this pixel size and scaled down to em = 1, so
// the glyph shapes keep their precision whatever the widget's size.
constexpr int kLayoutPixels = 100;
constexpr double kScriptScale = 0.62;
constexpr double kSubscriptDrop = 0.22;    // em below the baseline
constexpr double kSuperscriptRise = 0.42;  // em above the baseline

QFont serifFont(bool italic, double scale) {
    // Liberation Serif has the italic letters; DejaVu Serif the arrow it lacks.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(qRound(kLayoutPixels * scale));
    font.setItalic(italic);
    // Unhinted outlines scale evenly in both directions.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Lays a formula out left to right in em units: letters in italic, digits,
// operators and brackets upright, and subscript/superscript pairs stacked
// after the symbol they belong to.
class Typesetter {
public:
    // Text on the baseline; letters italic unless `upright`.
    Typesetter& text(const QString& s, bool upright = false) {
        m_x += runAt(s, 1.0, 0.0, upright);
        return *this;
    }
    // An operator with room on both sides.
    Typesetter& op(const QString& s) {
        m_x += 0.22;
        text(s, true);
        m_x += 0.22;
        return *this;
    }
    Typesetter& space(double em) {
        m_x += em;
        return *this;
    }
    // Scripts of the symbol just set; either may be empty. After an italic
    // letter the superscript leans right and the subscript tucks in.
    Typesetter& scripts(const QString& sub, const QString& sup, double supKern = 0.1) {
        const double start = m_x;
        double width = 0.0;
        if (!sub.isEmpty()) width = std::max(width, runAt(sub, kScriptScale, kSubscriptDrop, false, start));
        if (!sup.isEmpty())
            width = std::max(width,
                             supKern + runAt(sup, kScriptScale, -kSuperscriptRise, false, start + supKern));
        m_x = start + width + 0.04;
        return *this;
    }
    // y^n_t, the value at site `site` and time `time`.
    Typesetter& value(const QString& time, const QString& site) {
        return text(QStringLiteral("y")).scripts(time, site);
    }

    QPainterPath result() const { return m_path; }

private:
    // Adds `s` at x (the cursor when negative), returns its advance in em.
    double runAt(const QString& s, double scale, double rise, bool upright, double x = -1.0) {
        double cursor = x < 0.0 ? m_x : x;
        const double origin = cursor;
        for (const QChar ch : s) {
            const bool italic = !upright && ch.isLetter();
            const QFont font = serifFont(italic, scale);
            const QFontMetricsF metrics(font);
            QPainterPath glyph;
            glyph.addText(0.0, 0.0, font, QString(ch));
            QTransform toEm;
            toEm.translate(cursor, rise);
            toEm.scale(1.0 / kLayoutPixels, 1.0 / kLayoutPixels);
            m_path.addPath(toEm.map(glyph));
            cursor += metrics.horizontalAdvance(ch) / kLayoutPixels;
        }
        return cursor - origin;
    }

    QPainterPath m_path;
    double m_x = 0.0;
};

const QString kMinus = QStringLiteral("\u2212");

QPainterPath updateFormula() {
    Typesetter t;
    t.value(QStringLiteral("t+1"), QStringLiteral("n")).op(QStringLiteral("="));
    t.value(QStringLiteral("t"), QStringLiteral("n")).op(QStringLiteral("+"));
    t.text(QStringLiteral("("), true).text(QStringLiteral("a")).space(0.08);
    // The tail of an italic y reaches back under an opening bracket.
    t.text(QStringLiteral("("), true).space(0.07).value(QStringLiteral("t"), QStringLiteral("n"));
    t.text(QStringLiteral(")"), true).scripts(QString(), QStringLiteral("2"), 0.02);
    t.op(QStringLiteral("+"))
        .text(QStringLiteral("b"))
        .space(0.06)
        .value(QStringLiteral("t"), QStringLiteral("n"));
    t.op(QStringLiteral("+")).text(QStringLiteral("c")).text(QStringLiteral(")("), true).space(0.07);
    t.value(QStringLiteral("t"), QStringLiteral("n") + kMinus + QStringLiteral("1")).op(kMinus);
    t.value(QStringLiteral("t"), QStringLiteral("n+1")).text(QStringLiteral(")"), true);
    return t.result();
}

QPainterPath conditionFormula() {
    Typesetter t;
    t.text(QStringLiteral("if"), true).space(0.3);
    t.value(QStringLiteral("t+1"), QStringLiteral("n"))
        .op(QStringLiteral("<"))
        .text(QStringLiteral("0"), true);
    t.op(QStringLiteral("\u21D2"));
    t.value(QStringLiteral("t+1"), QStringLiteral("n"))
        .op(QStringLiteral("="))
        .text(QStringLiteral("0"), true);
    return t.result();
}

}  // namespace

FormulaPicture::FormulaPicture(QWidget* parent) : QWidget(parent) {}

void FormulaPicture::setFormula(const QString& formula) {
    m_formula = formula;
    if (formula == QLatin1String("update"))
        m_outlines = updateFormula();
    else if (formula == QLatin1String("condition"))
        m_outlines = conditionFormula();
    else
        m_outlines = QPainterPath();
    update();
}

void FormulaPicture::paintEvent(QPaintEvent*) {
    if (m_outlines.isEmpty()) return;
    // The picture fills the widget like a stretched image, less a small
    // margin; the ink box is used so both formulas sit alike.
    const QRectF ink = m_outlines.boundingRect();
    const QRectF target =
        QRectF(rect()).adjusted(width() * 0.02, height() * 0.1, -width() * 0.02, -height() * 0.1);
    if (ink.isEmpty() || target.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / ink.width(), target.height() / ink.height());
    painter.translate(-ink.topLeft());
    painter.fillPath(m_outlines, palette().color(QPalette::WindowText));
}

}  // namespace lattirune
