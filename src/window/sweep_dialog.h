#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <optional>

#include "sweep/sweep.h"
#include "sweep/sweep_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace lattirune {

class SweepHeatMap;
class SweepLineChart;
class SweepTableModel;
class TForm1;

// "Exploring part" ▸ "Sweep…": one experiment run for every value of one
// parameter, or every pair of values of two, on all cores while the window
// goes on. The base is a travel-time set-up, an example or the laboratory
// as the window shows it when "Run" is pressed. The result is a plot (a line
// over one parameter, on linear or logarithmic axes, a heat map over two) and
// a table, both growing as runs finish, and exports as CSV.
class SweepDialog : public QDialog {
    Q_OBJECT
public:
    explicit SweepDialog(TForm1& form);
    ~SweepDialog() override;

    // The request the controls describe, or the problem with them in *problem.
    // "current" gets no laboratory here: Run copies the window's.
    std::optional<SweepRequest> requestFromControls(QString* problem) const;

    void run();        // "Run": refused with the problem shown when the controls make no sweep
    void cancel();     // "Cancel": the runs stop at their next tick; the finished ones are kept
    void exportCsv();  // "Export CSV…"

    bool isRunning() const { return m_job.running(); }
    const SweepResult& result() const;
    const SweepRequest& lastRequest() const;

    SweepTableModel& table() { return *m_tableModel; }
    // The sweep in the background; its end can be watched beyond the dialog's.
    const SweepJob& job() const { return m_job; }
    SweepLineChart& lineChart() { return *m_lineChart; }
    SweepHeatMap& heatMap() { return *m_heatMap; }
    bool showsHeatMap() const;
    // The plot shown now, the line or the heat map.
    QWidget& plotWidget();

signals:
    // A run of the sweep ended: finished, cancelled or refused.
    void sweepEnded();
    // "Export plot (PNG, SVG, PDF)…" on the plot's context menu.
    void exportFigureAsked();

private:
    void buildControls();
    void parameterChosen(int axis);
    void showProgress(std::size_t finished, std::size_t total);
    // The rows finished so far, while the sweep runs.
    void showRowsSoFar(std::vector<SweepRow> rows);
    void finish(SweepResult outcome);
    void showResult(SweepResult result);
    void plot();
    void setRunning(bool running);

    TForm1& m_form;

    QComboBox* m_base = nullptr;
    struct AxisControls {
        QComboBox* parameter = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
        QLineEdit* step = nullptr;
    };
    AxisControls m_axes[2];
    QCheckBox* m_grid = nullptr;
    QLineEdit* m_limit = nullptr;
    QSpinBox* m_site = nullptr;
    QCheckBox* m_tracks = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_export = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_quantity = nullptr;
    QCheckBox* m_logX = nullptr;
    QCheckBox* m_logY = nullptr;
    QStackedWidget* m_plots = nullptr;
    SweepLineChart* m_lineChart = nullptr;
    SweepHeatMap* m_heatMap = nullptr;
    QTableView* m_table = nullptr;

    // The last sweep, its request and what it gave; the table shows it.
    SweepTableModel* m_tableModel = nullptr;
    QElapsedTimer m_clock;
    SweepJob m_job;
};

}  // namespace lattirune
