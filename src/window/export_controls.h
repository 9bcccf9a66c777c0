#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QByteArray;
class QImage;

namespace lattirune {

class TForm1;

// "File" ▸ "Export profile (CSV)…", "Export S(t) (CSV)…" and "Save window
// picture (PNG)…": the numbers and the picture of the laboratory in files
// other programs read. Every item asks for a file, starting in the folder
// of the last file chosen (the working directory at first); a write that
// fails says so and leaves an existing file as it was.
class ExportControls : public QObject {
    Q_OBJECT
public:
    explicit ExportControls(TForm1& form);

    void ExportProfile1Click();
    void ExportSums1Click();
    void SaveWindowPicture1Click();

    // The writers behind the items, also run by the batch program: false
    // when the file could not be written, with the reason in *error.
    bool writeProfile(const QString& file, QString* error);
    bool writeSums(const QString& file, QString* error);
    bool saveWindowPicture(const QString& file, QString* error);

    // The save dialog of every export, the space-time diagram's too. Empty
    // when cancelled; otherwise the chosen file's folder is remembered.
    QString askSaveFileName(const QString& caption, const QString& filter, const QString& suggestedName);
    // The same for a file to read, starting in the same remembered folder.
    QString askOpenFileName(const QString& caption, const QString& filter);
    const QString& lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString& folder) { m_lastFolder = folder; }
    // A line put before the header of every CSV table (a comment of the
    // parameters); none while it is empty or unset.
    void setCommentLine(std::function<std::string()> line) { m_commentLine = std::move(line); }
    // That line with its line end, or nothing while it is off.
    std::string commentLine() const;
    // The failure box of every export: "CAPTION: WHAT could not be written to FILE: REASON."
    void reportFailure(const QString& caption, const QString& what, const QString& file,
                       const QString& reason);

    // Whole-file writes: the old file is replaced only by a complete new one,
    // and *error says why not ("No space left on device").
    static bool saveBytes(const QString& file, const QByteArray& bytes, QString* error);
    static bool savePng(const QString& file, const QImage& image, QString* error);

private:
    using Writer = bool (ExportControls::*)(const QString&, QString*);
    void exportWith(const QString& caption, const QString& filter, const QString& suggestedName,
                    const QString& what, Writer writer);

    TForm1& m_form;
    QString m_lastFolder;
    std::function<std::string()> m_commentLine;
};

}  // namespace lattirune
