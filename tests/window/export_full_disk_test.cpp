/*
 * Each kind of export is run against a disk that is too full and then against one with room. The
 * failed export must report one message and leave the older file untouched, and the later one must
 * replace that file. The answer to the file dialog is planted in the sink beforehand, and the sink
 * also collects the messages that are compared.
 */
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cerrno>

#include "disk_with_room.h"
#include "display/spacetime_window.h"
#include "storage/file_io.h"
#include "window/spacetime_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class ExportFullDiskTest : public FolderWindowTest {
protected:
    // A file that cannot be opened reads as empty, so a lost old file fails the comparison with
    // oldBytes.
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportFullDiskTest, AnExportThatDoesNotFitLeavesTheOldFileAndSaysWhy) {
    unexpectedMessagesAllowed = true;
    // Each export writes over an older file of its own kind.
    struct Row {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the form is passed in.
        void (*run)(TForm1&);
        const char* caption;
    } rows[] = {
        {"profile", [](TForm1& f) { f.findChild<QAction*>("ExportProfile1")->trigger(); },
         "Export profile (CSV): The profile"},
        {"sums", [](TForm1& f) { f.findChild<QAction*>("ExportSums1")->trigger(); },
         "Export S(t) (CSV): The sums S(t)"},
        {"window picture", [](TForm1& f) { f.findChild<QAction*>("SaveWindowPicture1")->trigger(); },
         "Save window picture (PNG): The window picture"},
        {"space-time diagram",
         [](TForm1& f) {
             f.spaceTime().SpaceTime1Click();
             f.spaceTime().window()->saveAction().trigger();
         },
         "Save as PNG: The space-time diagram"},
    };
    // A few ticks give the sums and the space-time diagram something to export.
    form->Button7Click();
    tick(5);
    const QString old = QDir(folder.path()).filePath(QStringLiteral("old.file"));
    const QByteArray oldBytes("an older export, kept byte for byte\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const long room : {0L, 10L}) {
            QFile::remove(old);
            {
                // The inner scope closes the file, so its bytes are on disk before the export
                // starts.
                QFile file(old);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(oldBytes);
            }
            sink.messages.clear();
            sink.saveAnswer = old;
            {
                // The shortage lasts only for this scope; the checks and the export after the loop
                // run with room again.
                const DiskWithRoom disk(room);
                row.run(*form);
            }
            ASSERT_EQ(sink.messages.size(), 1);
            EXPECT_EQ(sink.messages[0], QString::fromLatin1(row.caption) + " could not be written to " +
                                            QDir::toNativeSeparators(old) + ": No space left on device.");
            EXPECT_EQ(readFile(old), oldBytes);
            // Hidden files are listed too, so a temporary file left behind by the failed export
            // would be found.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.file"});
        }
        // With room again the export replaces the file.
        sink.messages.clear();
        // The sink still answers with the old file's path from the loop above.
        row.run(*form);
        EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(" | ").toStdString();
        EXPECT_NE(readFile(old), oldBytes);
    }
}

}  // namespace
}  // namespace lattirune::testing
