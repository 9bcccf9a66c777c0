#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QString>

namespace lattirune {

// Where the window's message boxes and modal windows go: real ones on the
// desktop, lines of output in the batch program, a recorder in the tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A box with one OK button; returns once it is answered.
    virtual void showMessage(const QString& caption, const QString& text) = 0;
    // A modal window such as "About"; returns once it is closed.
    virtual void showModal(QDialog& dialog) { dialog.exec(); }
    // A save-file dialog starting at start; the chosen file, or an empty
    // string when it was cancelled.
    virtual QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    }
    // An open-file dialog starting in the folder start; the chosen file, or
    // an empty string when it was cancelled.
    virtual QString askOpenFileName(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    }
};

}  // namespace lattirune
