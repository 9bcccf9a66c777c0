#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "sweep/sweep.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace lattirune {

class Lab;
class SweepHeatMap;
class SweepLineChart;
class TForm1;

// "Exploring part" ▸ "Sweep…": one experiment run for every value of one
// parameter, or every pair of values of two, on all cores while the window
// goes on. The base is a travel-time set-up, an example or the laboratory
// as the window shows it when "Run" is pressed. The result is a plot (a line
// over one parameter, a heat map over two) and a table, and exports as CSV.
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

    bool isRunning() const { return m_worker.joinable(); }
    const SweepResult& result() const { return m_result; }
    const SweepRequest& lastRequest() const { return m_request; }

    QTableWidget& table() { return *m_table; }
    SweepLineChart& lineChart() { return *m_lineChart; }
    SweepHeatMap& heatMap() { return *m_heatMap; }
    bool showsHeatMap() const;

signals:
    // A run of the sweep ended: finished, cancelled or refused.
    void sweepEnded();

private:
    void buildControls();
    void parameterChosen(int axis);
    void showProgress(std::size_t finished, std::size_t total);
    void finish(const std::shared_ptr<SweepResult>& result);
    void showResult();
    void fillTable();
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
    QStackedWidget* m_plots = nullptr;
    SweepLineChart* m_lineChart = nullptr;
    SweepHeatMap* m_heatMap = nullptr;
    QTableWidget* m_table = nullptr;

    // The sweep in the background: its request (with the copy of the window's
    // laboratory that "current" runs), the thread and its cancel flag.
    SweepRequest m_request;
    std::unique_ptr<Lab> m_snapshot;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    QElapsedTimer m_clock;
    SweepResult m_result;
};

// Opens the sweep dialog from its menu item, made on first use. Both are
// children of the window, which deletes them.
class SweepControls : public QObject {
    Q_OBJECT
public:
    explicit SweepControls(TForm1& form);

    void Sweep1Click();
    SweepDialog* dialog() { return m_dialog; }

private:
    TForm1& m_form;
    QPointer<SweepDialog> m_dialog;
};

}  // namespace lattirune
