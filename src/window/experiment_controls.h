#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QDialog;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace lattirune {

class TForm1;
class NewcomerControls;

// "File" ▸ "Save experiment…", "Open experiment…", "Experiment note…" and the
// check item "Parameters line in CSV exports": experiments as readable JSON
// files (storage/experiment_file.h) to share, next to data.cfg, which stays
// as it always was. Opening checks the whole file first; a file with any
// bad field changes nothing and says which field it is.
class ExperimentControls : public QObject {
    Q_OBJECT
public:
    ExperimentControls(TForm1& form, NewcomerControls& newcomer);
    ~ExperimentControls() override;

    // Adds the items to the "File" menu.
    void addItems(QMenu& file);

    void SaveExperiment1Click();
    void OpenExperiment1Click();
    void ExperimentNote1Click();

    // The writer and the reader behind the items: false with the reason in
    // *error when the file could not be written, read or used.
    bool save(const QString& file, QString* error);
    bool open(const QString& file, QString* error);

    // The note saved with the next experiment; an opened one brings its own.
    QString note() const;
    void setNote(const QString& note);
    // The window of the note, or nullptr until it was first opened.
    QDialog* noteWindow() { return m_noteWindow.get(); }

    // Whether the CSV exports start with a comment line of the parameters
    // (off unless the user chose it: programs that skip one header line
    // would stumble on a second).
    bool parametersLine() const;
    void setParametersLine(bool on);

private:
    void makeNoteWindow();
    // Puts the note into its box: whole, or cut short while it holds a line
    // too long to lay out at once, with a button for the whole of it.
    void showNote(bool whole);

    TForm1& m_form;
    NewcomerControls& m_newcomer;
    QAction* m_parametersLine = nullptr;
    QAction* m_open = nullptr;
    std::unique_ptr<QDialog> m_noteWindow;
    QPlainTextEdit* m_noteEdit = nullptr;
    QPushButton* m_wholeNote = nullptr;
    QString m_note;
    bool m_noteCut = false;  // the box shows the start of m_note, read-only
};

}  // namespace lattirune
