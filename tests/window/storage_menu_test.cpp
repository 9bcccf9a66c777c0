/*
 * Checks saving and loading the model's state and recording the window as numbered bitmap frames,
 * all through the menu. State tests change the model, trigger "WriteAll1" or "ReadAll1" and
 * compare fields, controls or the raw bytes of the model. Recording tests trigger "Record2", fire
 * Timer2 by hand once for each frame, then read the files in "video". A frame is written first,
 * then model->recordTick moves on, and only then may the lattice step, so a fault shows in how far
 * these got. Paths are relative, so the tests depend on the working directory being a folder of
 * their own.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "display/client_area.h"
#include "storage/frame_recorder.h"
#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// Each test works in a folder of its own: the state file, the template and
// the frames all live in the working directory.
class StorageMenuTest : public FolderWindowTest {
protected:
    QString edit(const char* name) { return widget<QLineEdit>(name)->text(); }
    // The file is closed, and so written out, when the helper returns; the program can read it
    // straight afterwards.
    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Copies the model byte by byte, so comparing two snapshots covers all its fields without
    // naming them.
    std::vector<unsigned char> snapshot() const {
        std::vector<unsigned char> raw(sizeof(ModelState));
        std::memcpy(raw.data(), model, sizeof(ModelState));
        return raw;
    }
    // Takes the one message a test expects and leaves none behind.
    QString takeMessage() {
        // The count is checked without leaving the function, and the list is tested again below
        // because takeFirst() needs at least one entry.
        EXPECT_EQ(sink.messages.size(), 1) << sink.messages.join(" | ").toStdString();
        return sink.messages.isEmpty() ? QString() : sink.messages.takeFirst();
    }
    // fire() returns false once the timer has been stopped, so a recording that ends too early
    // fails here with the number of the frame.
    void fireFrames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(form->Timer2().fire()) << "frame " << i;
    }
};

TEST_F(StorageMenuTest, SaveAndLoadRestoreTheStoredValuesBitForBit) {
    model->pointCount = 50;
    model->stepsPerTick = 4;
    model->randomCount = 12;
    // The sum is 0.30000000000000004 and not 0.3, so a value rounded on its way through the file
    // would not compare equal.
    model->randomAmplitude = 0.1 + 0.2;
    model->verticalScale = 150;
    model->smallCMode = true;
    model->nDivisor = 7;
    model->kExponent = 25;
    // Gives values with long fractions over a wide span of exponents, from 1 down to about 17.3 /
    // 2^49, so that lost bits show.
    for (int i = 0; i < 50; ++i) model->profile[i] = std::ldexp(1.0 + i / 3.0, -i);
    const std::vector<double> saved(model->profile.data(), model->profile.data() + 50);
    trigger("WriteAll1");
    // 37 bytes come before the profile, and each point takes 8: 437 bytes for 50 points.
    EXPECT_EQ(QFileInfo(QStringLiteral("data.cfg")).size(), 37 + 8 * 50);

    // Saving again replaces the file with one of the new size.
    model->pointCount = 30;
    trigger("WriteAll1");
    // 277 bytes. A save that wrote over the start of the old file and left its tail would still
    // measure 437.
    EXPECT_EQ(QFileInfo(QStringLiteral("data.cfg")).size(), 37 + 8 * 30);
    model->pointCount = 50;
    trigger("WriteAll1");

    // Change every stored value, and the coefficients the file does not hold.
    model->pointCount = 30;
    model->stepsPerTick = 1;
    model->randomCount = 3;
    model->randomAmplitude = 9.0;
    model->verticalScale = 100;
    model->smallCMode = false;
    model->nDivisor = 21;
    model->kExponent = 30;
    // All 50 values are spoiled, although the count is now 30, since the load has to bring back
    // all 50.
    for (int i = 0; i < 50; ++i) model->profile[i] = -1.0;
    model->coefA = 2.5;
    model->coefB = 0.125;
    model->coefC = 0.75;

    trigger("ReadAll1");
    EXPECT_EQ(model->pointCount, 50);
    EXPECT_EQ(model->stepsPerTick, 4);
    EXPECT_EQ(model->randomCount, 12);
    EXPECT_EQ(model->randomAmplitude, 0.1 + 0.2);
    EXPECT_EQ(model->verticalScale, 150);
    EXPECT_TRUE(model->smallCMode);
    EXPECT_EQ(model->nDivisor, 7);
    EXPECT_EQ(model->kExponent, 25);
    // Compares bits instead of values, which is stricter than == for doubles: it tells 0.0 from
    // -0.0.
    EXPECT_EQ(std::memcmp(model->profile, saved.data(), 50 * sizeof(double)), 0);
    EXPECT_EQ(model->coefA, 2.5);
    EXPECT_EQ(model->coefB, 0.125);
    EXPECT_EQ(model->coefC, 0.75);

    EXPECT_EQ(widget<RadioGroup>("RadioGroup3")->itemIndex(), 1);
    // The controls have to follow the loaded values too, or they would go on showing the old ones.
    EXPECT_EQ(edit("Edit21"), "50");
    EXPECT_EQ(edit("Edit12"), "4");
    EXPECT_EQ(edit("Edit1"), "150");
    EXPECT_EQ(edit("Edit24"), "12");
    EXPECT_EQ(model->sitePitch, 6.0);

    // One preview tick draws the loaded profile, then the model rests.
    EXPECT_TRUE(model->previewPending);
    // Five ticks are asked for and one runs. The preview draws without stepping, so the profile
    // below is still the loaded one to the bit.
    EXPECT_EQ(tick(5), 1);
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_EQ(std::memcmp(model->profile, saved.data(), 50 * sizeof(double)), 0);
}

TEST_F(StorageMenuTest, AFailedLoadSaysSoOnceAndChangesNothing) {
    unexpectedMessagesAllowed = true;
    // Room for 29 points, while the count written into the first four bytes says 30. The load has
    // to compare the two before it changes the model.
    QByteArray truncated(37 + 8 * 29, '\0');
    const std::int32_t thirty = 30;
    std::memcpy(truncated.data(), &thirty, 4);
    QByteArray badCount(37 + 8 * 30, '\0');  // zero points

    struct Row {
        const char* what;
        QByteArray bytes;  // empty: no file at all
        const char* mentions;
    };
    const Row rows[] = {
        {"missing file", {}, "data.cfg"},
        {"header cut short", QByteArray(20, '\1'), "20 bytes"},
        {"profile cut short", truncated, "only 29"},
        {"no points", badCount, "number of points"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the file of the previous row. Without this the first case could not be a missing
        // file.
        QFile::remove(QStringLiteral("data.cfg"));
        if (!row.bytes.isEmpty()) writeFile(QStringLiteral("data.cfg"), row.bytes);
        // The broken files hold no 0.625, so a load that copied part of the profile before it
        // failed would show in the snapshot.
        model->profile[3] = 0.625;
        const auto before = snapshot();
        trigger("ReadAll1");
        const QString message = takeMessage();
        EXPECT_TRUE(message.startsWith("Read All: ")) << message.toStdString();
        EXPECT_TRUE(message.contains("data.cfg")) << message.toStdString();
        EXPECT_TRUE(message.contains(row.mentions)) << message.toStdString();
        EXPECT_TRUE(snapshot() == before);
        // A failed load must not start the preview tick either.
        EXPECT_FALSE(form->Timer1().isEnabled());
    }
}

TEST_F(StorageMenuTest, AFailedSaveSaysSoOnce) {
    unexpectedMessagesAllowed = true;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("data.cfg")));  // a folder cannot be replaced by the file
    trigger("WriteAll1");
    const QString message = takeMessage();
    EXPECT_TRUE(message.startsWith("Write All: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("data.cfg")) << message.toStdString();
    // The failed save leaves what stood in the file's place.
    EXPECT_TRUE(QFileInfo(QStringLiteral("data.cfg")).isDir());
}

TEST_F(StorageMenuTest, FramesStepTheLatticeExceptAfterEvery24th) {
    // A level profile: the lattice steps it without change, however long.
    for (int i = 0; i < 30; ++i) model->profile[i] = 0.5;
    model->stepsPerTick = 3;
    model->tickCount = 0;
    auto* stop = widget<QAction>("StopRecording1");
    ASSERT_FALSE(stop->isEnabled());

    trigger("Record2");
    EXPECT_TRUE(form->Timer2().isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(QFileInfo(QStringLiteral("video")).isDir());
    EXPECT_FALSE(form->Timer1().isEnabled());  // the simulation stays as it was

    // Frames 0 to 22, with three steps after each: 23 * 3 = 69.
    fireFrames(23);
    EXPECT_EQ(model->tickCount, 69);
    fireFrames(1);  // frame 23: no step after it
    EXPECT_EQ(model->tickCount, 69);
    // recordTick is the number of the next frame. It moves on even when the lattice rests, so the
    // numbering has no gap.
    EXPECT_EQ(model->recordTick, 24);
    fireFrames(1);
    // Frame 24 is followed by steps again: 69 + 3 = 72.
    EXPECT_EQ(model->tickCount, 72);
    EXPECT_STREQ(model->frameFileName, "video/file0024.bmp");
    for (int n = 0; n <= 24; ++n) {
        // A header of 54 bytes and 304 rows of 960 bytes, which is 320 pixels of three bytes each:
        // 54 + 291840 = 291894.
        EXPECT_EQ(QFileInfo(QString::fromStdString(frameFileName(n))).size(), 291894) << n;
    }

    trigger("StopRecording1");
    EXPECT_FALSE(form->Timer2().isEnabled());
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(StorageMenuTest, RecordingClearsOnlyTheUnbrokenSeriesOfOldFrames) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("video")));
    // Number 10 is left out. Clearing counts up from 0 and ends at the first missing number, so
    // frame 11 stays.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
        writeFile(QString::fromStdString(frameFileName(n)), "old");
    // A number left over from an earlier recording; starting a new one has to set it back to 0.
    model->recordTick = 40;
    trigger("Record2");
    EXPECT_EQ(model->recordTick, 0);
    for (int n = 0; n <= 9; ++n) EXPECT_FALSE(QFile::exists(QString::fromStdString(frameFileName(n)))) << n;
    EXPECT_TRUE(QFile::exists(QStringLiteral("video/file0011.bmp")));
    trigger("StopRecording1");
}

TEST_F(StorageMenuTest, AFrameShowsTheWindowAsItLooks) {
    for (int i = 0; i < 30; ++i) model->profile[i] = 0.0;
    model->profile[0] = 1.0;  // a stick at x = 5, hanging from the top edge
    // The profile was changed directly in the model, so a tick is needed to draw it before the
    // frame is taken.
    form->requestPreview();
    ASSERT_EQ(tick(), 1);
    const QImage& shown = form->clientArea().image();

    trigger("Record2");
    fireFrames(1);
    trigger("StopRecording1");

    const QString name = QStringLiteral("video/file0000.bmp");
    const QImage frame(name);
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), QSize(320, 304));
    for (const QPoint p :
         {QPoint(5, 10), QPoint(0, 0), QPoint(150, 299), QPoint(299, 150), QPoint(35, 200)}) {
        // The mask drops the top byte, which is not part of the colour and may differ between the
        // two image formats.
        EXPECT_EQ(frame.pixel(p) & 0xffffff, shown.pixel(p) & 0xffffff) << p.x() << "," << p.y();
    }
    // The stick is maroon, stored blue, green, red.
    ASSERT_EQ(shown.pixel(5, 10) & 0xffffff, 0x800000u);
    const QByteArray bytes = readFile(name);
    ASSERT_EQ(bytes.size(), 291894);
    // Rows are stored from the bottom up, so row 10 of 304 comes after 303 - 10 = 293 others. The
    // pixel at x = 5 starts at 54 + 293 * 960 + 15 = 281349.
    const int at = 54 + (303 - 10) * 960 + 3 * 5;
    EXPECT_EQ(quint8(bytes[at]), 0x00);
    EXPECT_EQ(quint8(bytes[at + 1]), 0x00);
    EXPECT_EQ(quint8(bytes[at + 2]), 0x80);
}

TEST_F(StorageMenuTest, FramesTakeTheTemplateHeaderOrTheStandardOne) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("data")));
    std::vector<std::uint8_t> wide = standardFrameHeader();
    // Extends the standard 54 bytes to 138 with a filler that is easy to recognise, so the
    // comparison below shows that these bytes are copied as well.
    wide.resize(138, 0x5a);
    // Byte 10 is the lowest byte of the offset at which the pixels begin. 138 fits into it, so the
    // other three stay zero.
    wide[10] = 138;
    const std::uint32_t wideSize = 138 + 291840;
    // The file size follows the two letters of the signature. It has to match the longer header.
    std::memcpy(wide.data() + 2, &wideSize, 4);
    const QByteArray wideBytes(reinterpret_cast<const char*>(wide.data()), qsizetype(wide.size()));
    const std::vector<std::uint8_t> standard = standardFrameHeader();
    const QByteArray standardBytes(reinterpret_cast<const char*>(standard.data()),
                                   qsizetype(standard.size()));

    struct Row {
        const char* what;
        QByteArray templateBytes;  // empty: no template file
        QByteArray header;
    };
    const Row rows[] = {
        {"missing template", {}, standardBytes},
        {"not a bitmap", QByteArray(600, 'x'), standardBytes},
        {"larger header", wideBytes, wideBytes},
    };
    // Recording starts once, before the templates change, so the header has to be looked up again
    // for each frame.
    trigger("Record2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(QString::fromLatin1(kTemplatePath));
        if (!row.templateBytes.isEmpty()) writeFile(QString::fromLatin1(kTemplatePath), row.templateBytes);
        // Taken before the timer fires, because the frame moves recordTick on.
        const QString name = QString::fromStdString(frameFileName(model->recordTick));
        fireFrames(1);
        const QByteArray frame = readFile(name);
        EXPECT_EQ(frame.size(), row.header.size() + 291840);
        EXPECT_EQ(frame.left(row.header.size()), row.header);
        EXPECT_FALSE(QImage(name).isNull());
    }
    trigger("StopRecording1");
}

TEST_F(StorageMenuTest, RecordedFramesOpenAsPicturesWhateverTheTemplate) {
    // Templates that once made unreadable frames: an info header no reader
    // knows, and a file size copied into every frame.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("data")));
    // Builds a template from the standard header by setting the three size fields of a bitmap: the
    // whole file at byte 2, the start of the pixels at 10 and the info header at 14.
    auto header = [](std::uint32_t offset, std::uint32_t infoSize, std::uint32_t fileSize) {
        std::vector<std::uint8_t> h = standardFrameHeader();
        h.resize(offset, 0);
        std::memcpy(h.data() + 2, &fileSize, 4);
        std::memcpy(h.data() + 10, &offset, 4);
        std::memcpy(h.data() + 14, &infoSize, 4);
        QByteArray bytes(reinterpret_cast<const char*>(h.data()), qsizetype(h.size()));
        // The template's own pixels have a fixed value of 0x11, so they would be noticed if they
        // got into a frame in place of the window's.
        return bytes + QByteArray(291840, '\x11');
    };
    struct Row {
        const char* what;
        QByteArray templateBytes;
        qsizetype frameSize;
    };
    // Three outcomes: the unknown info header is replaced by the standard 54 bytes, the wrong file
    // size is put right, and the version-5 header is kept with all its 138 bytes.
    const Row rows[] = {
        {"info header of 1000 bytes", header(1024, 1000, 1024 + 291840), 54 + 291840},
        {"file size 0xFFFFFFFF", header(54, 40, 0xFFFFFFFFu), 54 + 291840},
        {"a version-5 header", header(138, 124, 138 + 291840), 138 + 291840},
    };
    for (int i = 0; i < 30; ++i) model->profile[i] = 0.0;
    model->profile[0] = 1.0;
    form->requestPreview();
    ASSERT_EQ(tick(), 1);
    const QImage shown = form->clientArea().image();
    model->stepsPerTick = 0;  // the picture stays as it is
    trigger("Record2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(QString::fromLatin1(kTemplatePath), row.templateBytes);
        const QString name = QString::fromStdString(frameFileName(model->recordTick));
        fireFrames(1);
        const QByteArray bytes = readFile(name);
        ASSERT_EQ(bytes.size(), row.frameSize);
        std::uint32_t fileSize = 0;
        std::memcpy(&fileSize, bytes.constData() + 2, 4);
        // Has to hold for the template with 0xFFFFFFFF too, so the size is written from the real
        // length and not copied.
        EXPECT_EQ(fileSize, std::uint32_t(bytes.size()));
        const QImage frame(name);
        ASSERT_FALSE(frame.isNull());
        ASSERT_EQ(frame.size(), QSize(320, 304));
        for (const QPoint p : {QPoint(5, 10), QPoint(0, 0), QPoint(299, 150), QPoint(150, 299)}) {
            EXPECT_EQ(frame.pixel(p) & 0xffffff, shown.pixel(p) & 0xffffff) << p.x() << "," << p.y();
        }
    }
    trigger("StopRecording1");
}

TEST_F(StorageMenuTest, ReadAllShowsTheLoadedAmplitudeAndKeepsItsBits) {
    model->randomAmplitude = 0.1 + 0.2;
    trigger("WriteAll1");
    // Typing goes through the edit field and changes the model, so the load has both a different
    // value and a different text to replace.
    type("Edit25", QStringLiteral("9"));
    ASSERT_EQ(model->randomAmplitude, 9.0);
    trigger("ReadAll1");
    EXPECT_EQ(model->randomAmplitude, 0.1 + 0.2);
    // It takes 17 significant digits to name this double; with fewer the field would read 0.3,
    // which is another number.
    EXPECT_EQ(edit("Edit25"), "0.30000000000000004");
    // A text that already reads as the loaded value stays as it was typed.
    type("Edit25", QStringLiteral("0.30000000000000004000"));
    trigger("ReadAll1");
    EXPECT_EQ(edit("Edit25"), "0.30000000000000004000");
}

TEST_F(StorageMenuTest, AnUnwritableFrameStopsTheRecordingWithOneMessage) {
    unexpectedMessagesAllowed = true;
    // mkpath() also makes the folder "video", so starting the recording works and the first frame
    // is what fails.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("video/file0000.bmp")));  // a folder in the frame's place
    const int steps = model->tickCount;
    trigger("Record2");
    fireFrames(1);
    const QString message = takeMessage();
    EXPECT_TRUE(message.startsWith("Record: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("file0000.bmp")) << message.toStdString();
    EXPECT_FALSE(form->Timer2().isEnabled());
    EXPECT_FALSE(widget<QAction>("StopRecording1")->isEnabled());
    // The number moves on after a successful write only, and the lattice steps after that, so
    // neither has changed.
    EXPECT_EQ(model->recordTick, 0);
    EXPECT_EQ(model->tickCount, steps);
    // A stopped timer refuses to fire, so no second message can follow.
    EXPECT_FALSE(form->Timer2().fire());
}

TEST_F(StorageMenuTest, AFaultOfTheLatticeStepStopsTheRecordingWithOneMessage) {
    unexpectedMessagesAllowed = true;
    model->smallCMode = true;
    model->nDivisor = 0;  // b = 1/n divides by zero
    model->profile[4] = 1.0;
    trigger("Record2");
    fireFrames(1);
    const QString message = takeMessage();
    EXPECT_TRUE(message.startsWith("Record: After frame 0: The lattice step divided by zero"))
        << message.toStdString();
    // The frame was written before the step failed, so it stays on disk and the next number is 1.
    EXPECT_TRUE(QFile::exists(QStringLiteral("video/file0000.bmp")));
    EXPECT_EQ(model->recordTick, 1);
    EXPECT_FALSE(form->Timer2().isEnabled());
    EXPECT_FALSE(widget<QAction>("StopRecording1")->isEnabled());
}

TEST_F(StorageMenuTest, TheBlowUpGuardEndsTheRecordingAndItsMenuItem) {
    unexpectedMessagesAllowed = true;
    trigger("Record2");
    // Set after the recording has started, so both timers are in use when the guard acts: 30 * 400
    // = 12000 is over the limit of 10000.
    for (int i = 0; i < 30; ++i) model->profile[i] = 400.0;  // sum 12000
    form->Button7Click();
    // The first tick meets the guard and stops the run, so two of the three never happen. The
    // recording has to end with it, although its own timer has not fired.
    EXPECT_EQ(tick(3), 1);
    EXPECT_EQ(takeMessage(), "Warning: SUM > 10000");
    EXPECT_FALSE(form->Timer2().isEnabled());
    EXPECT_FALSE(widget<QAction>("StopRecording1")->isEnabled());
}

}  // namespace
}  // namespace lattirune::testing
