/*
 * Checks how the laboratory saves, records and loads its files when the disk is full, the ring is
 * too long for the format, or something other than a regular file stands at the path. Each test
 * runs in its own working folder, so relative names such as data.cfg and video/ belong to that
 * test alone. Failures are compared by their full message text, and then the folder and the model
 * are inspected to show that nothing was half done. DiskWithRoom limits writing only while it is
 * in scope, so the file to be preserved has to be written before one is created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "disk_with_room.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab_compare.h"
#include "lab_folder.h"
#include "model/number_text.h"
#include "storage/experiment_file.h"
#include "storage/file_io.h"
#include "storage/frame_recorder.h"

namespace lattirune::testing {
namespace {

namespace fs = std::filesystem;

class LabFilesTest : public LabFolderTest {
protected:
    // Directory iteration has no guaranteed order, so the names are sorted to compare equal to a
    // fixed list. A missing folder throws instead of giving an empty list.
    static std::vector<std::string> entries(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Joins caption and text as "Write All: The settings ...", so one comparison covers both. The
    // count is a non-fatal expectation, so with no message at all the helper still returns an
    // empty string instead of reading element 0.
    static std::string only(const Outcome& outcome) {
        EXPECT_EQ(outcome.messages.size(), 1u);
        return outcome.messages.empty() ? std::string()
                                        : outcome.messages[0].caption + ": " + outcome.messages[0].text;
    }
    // Resolved against the working directory at the time of the call, because the messages name
    // the full path.
    std::string absolute(const char* name) const { return (fs::current_path() / name).string(); }

    // 320 * 304 is 97,280 pixels; at three bytes each in the file they make the 291,840 bytes a
    // frame holds after its header.
    const std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t(320) * 304, 0xff204060u);
};

TEST_F(LabFilesTest, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy) {
    Lab lab;
    (void)lab.typeInput(Input::PointCount, "3");
    ASSERT_TRUE(lab.writeAll().messages.empty());
    const std::string old = get("data.cfg");
    // Three sites: 37 + 8 * 3 = 61 bytes.
    ASSERT_EQ(old.size(), 61u);

    (void)lab.typeInput(Input::PointCount, "150");
    // The new settings need 37 + 8 * 150 = 1237 bytes, so each of these rooms is too small: one
    // fails at the first byte, the others part of the way through.
    for (const long room : {0L, 40L, 600L}) {
        SCOPED_TRACE(room);
        const DiskWithRoom disk(room);
        const std::string message = only(lab.writeAll());
        EXPECT_EQ(message, "Write All: The settings could not be saved to " + absolute("data.cfg") +
                               ": No space left on device. The file keeps what it held before.");
        EXPECT_EQ(get("data.cfg"), old);
        // Nothing partly written may stay beside the old file under another name.
        EXPECT_EQ(entries("."), std::vector<std::string>{"data.cfg"});
    }
}

TEST_F(LabFilesTest, ARingLongerThanDataCfgHoldsIsRefusedAndTheExperimentFileHoldsIt) {
    Lab lab;
    (void)lab.typeInput(Input::PointCount, "3");
    ASSERT_TRUE(lab.writeAll().messages.empty());
    const std::string old = get("data.cfg");

    (void)lab.setPoints(kSiteCapacity + 1);
    // 1025 sites is the smallest ring that is refused; the end of this test saves 1024 to pin the
    // other side of the limit.
    const Outcome refused = lab.writeAll();
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(
        only(refused),
        "Write All: A ring of 1025 sites does not fit data.cfg, which holds at most 1024 sites; the file "
        "keeps what it held before. Save an experiment file instead (File > Save experiment...), which "
        "holds a ring of any size.");
    EXPECT_EQ(get("data.cfg"), old);

    // The experiment holds every site of a ring far beyond that.
    const int n = 300000;
    (void)lab.setPoints(n);
    std::vector<double> profile;
    // Each nonzero site gets its own value, for example 0.5000097 at site 97, so a shifted or
    // swapped site would show in the comparison.
    for (int i = 0; i < n; ++i) profile.push_back(i % 97 == 0 ? 0.5 + i * 1e-7 : 0.0);
    ASSERT_TRUE(lab.setProfile(profile).messages.empty());
    const ExperimentReadResult read = readExperiment(writeExperiment(lab.experiment()));
    ASSERT_TRUE(read.experiment) << read.error;
    Lab other;
    ASSERT_TRUE(other.loadExperiment(*read.experiment).messages.empty());
    ASSERT_EQ(other.model().pointCount, n);
    // Compared without a tolerance: the experiment text has to carry each double exactly. The
    // fatal check on pointCount comes first because this reads n values from the loaded profile.
    EXPECT_TRUE(std::equal(profile.begin(), profile.end(), other.model().profile.data()));

    // Within the room the file is written as always.
    (void)lab.setPoints(kSiteCapacity);
    EXPECT_TRUE(lab.writeAll().messages.empty());
    // At the limit the size is 37 + 8 * 1024 = 8229 bytes.
    EXPECT_EQ(get("data.cfg").size(), 37u + 8u * kSiteCapacity);
}

TEST_F(LabFilesTest, AFrameThatDoesNotFitIsNotLeftBehind) {
    Lab lab;
    const std::int32_t steps = lab.model().tickCount;
    (void)lab.startRecording();
    const DiskWithRoom disk(100000);  // a third of a frame
    const std::string message = only(lab.recordFrame(pixels.data(), 320));
    EXPECT_EQ(message, "Record: Frame 0 could not be written to " + absolute("video/file0000.bmp") +
                           ": No space left on device. The recording has stopped.");
    // The folder itself has to exist, or listing it would throw; only the incomplete frame is
    // gone.
    EXPECT_TRUE(entries("video").empty());
    EXPECT_FALSE(lab.controls().recording);
    EXPECT_EQ(lab.model().recordTick, 0);
    EXPECT_EQ(lab.model().tickCount, steps) << "no step after a frame that was not written";
}

TEST_F(LabFilesTest, OnlyARegularFileIsReadAndNothingElseWaits) {
    // A state file and a template that are pipes without a writer would
    // block an ordinary open for ever.
    fs::create_directory("data");
    ASSERT_EQ(::mkfifo(kTemplatePath, 0600), 0);
    Lab lab;
    (void)lab.startRecording();
    EXPECT_TRUE(lab.recordFrame(pixels.data(), 320).messages.empty());
    const std::string frame = get(frameFileName(0));
    ASSERT_EQ(frame.size(), 54u + 291840u);
    // With a pipe in the template's place, recording goes on without a message and the frame
    // starts with the built-in 54-byte header.
    const std::vector<std::uint8_t> standard = standardFrameHeader();
    EXPECT_EQ(frame.substr(0, 54), std::string(standard.begin(), standard.end()));

    // Whatever stands in place of the state file, the message is the one
    // for a missing file, and the model stays as it was.
    const std::string missing = only(Lab(lab).readAll());
    EXPECT_EQ(missing, "Read All: The settings could not be loaded from " + absolute("data.cfg") +
                           ": there is no file of that name.");
    // The lambdas capture nothing, so they convert to plain function pointers. A fatal assertion
    // inside one leaves only that lambda, not the test.
    struct Row {
        const char* what;
        void (*make)();
    } rows[] = {
        {"a pipe", [] { ASSERT_EQ(::mkfifo("data.cfg", 0600), 0); }},
        {"a device", [] { fs::create_symlink("/dev/zero", "data.cfg"); }},
        {"a folder", [] { fs::create_directory("data.cfg"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the row before left. For the symbolic link this removes the link and not the
        // device it points to; on a missing name it does nothing.
        fs::remove_all("data.cfg");
        row.make();
        // Each row reads into a new copy, so lab stays the untouched reference for the model
        // comparison.
        Lab reader = lab;
        EXPECT_EQ(only(reader.readAll()), missing);
        EXPECT_TRUE(sameModel(reader.model(), lab.model()));
    }
}

TEST_F(LabFilesTest, AfterReadAllEveryInputShowsTheLoadedValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values that a short decimal text would lose or alter: a sum that needs 17 digits, negative
    // zero, the smallest and largest finite doubles, an infinity and a NaN. 50.0 matches the text
    // typed below.
    const double amplitudes[] = {
        0.1 + 0.2, 50.0, -0.0, 5e-324, 1.7976931348623157e308, -std::numeric_limits<double>::infinity(),
        nan,       12.5};
    for (const double amplitude : amplitudes) {
        SCOPED_TRACE(formatRoundTrip(amplitude));
        Lab saver;
        // Writing the model directly gets past the input rules: 500 points could not be typed,
        // since that input takes 1 to 199.
        ModelState& m = LabTestAccess::model(saver);
        m.pointCount = 500;
        m.stepsPerTick = 7;
        m.randomCount = 12;
        m.randomAmplitude = amplitude;
        m.verticalScale = 150;
        m.nDivisor = 9;
        m.kExponent = 25;
        ASSERT_TRUE(saver.writeAll().messages.empty());

        Lab lab;
        (void)lab.typeInput(Input::RandomAmplitude, "50.000");
        ASSERT_TRUE(lab.readAll().messages.empty());
        const ModelState& loaded = lab.model();
        // Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, which == would not do.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded.randomAmplitude),
                  std::bit_cast<std::uint64_t>(amplitude))
            << "the shown text did not change the loaded value";
        const std::string& text = lab.controls().inputs[std::size_t(Input::RandomAmplitude)];
        if (std::isnan(amplitude)) {
            EXPECT_EQ(text, "nan");
        } else {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(parseReal(text)), std::bit_cast<std::uint64_t>(amplitude))
                << text;
        }
        if (amplitude == 50.0) {
            EXPECT_EQ(text, "50.000") << "a text that reads as the value stays";
        }

        const struct {
            Input input;
            std::int32_t value;
        } integers[] = {
            {Input::PointCount, loaded.pointCount},   {Input::StepsPerTick, loaded.stepsPerTick},
            {Input::RandomCount, loaded.randomCount}, {Input::VerticalScale, loaded.verticalScale},
            {Input::NDivisor, loaded.nDivisor},       {Input::KExponent, loaded.kExponent},
        };
        for (const auto& row : integers) {
            EXPECT_EQ(parseInteger(lab.controls().inputs[std::size_t(row.input)]), row.value)
                << int(row.input);
            EXPECT_TRUE(lab.inputTaken(row.input)) << int(row.input);
        }
        // The rows above compare the inputs with the loaded model only; this ties the loaded count
        // to the saved one.
        EXPECT_EQ(loaded.pointCount, 500);
    }
}

}  // namespace
}  // namespace lattirune::testing
