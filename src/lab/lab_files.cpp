// The state file and the frame recorder of the laboratory.
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "model/number_text.h"
#include "storage/file_io.h"
#include "storage/frame_recorder.h"
#include "storage/state_file.h"

namespace lattirune {

Outcome Lab::writeAll() {
    Call call(*this);
    // data.cfg's format has room for kSiteCapacity sites; a longer ring is
    // refused rather than cut, and the file keeps what it held.
    if (m_model.pointCount > kSiteCapacity) {
        refuse("Write All", ringTooLongForStateFile(m_model.pointCount));
        return call.done();
    }
    const std::vector<std::uint8_t> bytes = EncodeState(m_model);
    std::string error;
    if (!writeFileAtomically(kStateFileName, bytes, error)) {
        message("Write All", "The settings could not be saved to " + shownPath(kStateFileName) + ": " +
                                 error + ". The file keeps what it held before.");
    }
    return call.done();
}

Outcome Lab::readAll() {
    Call call(*this);
    std::string error;
    const auto bytes = readRegularFile(kStateFileName, kLargestStateFile, error);
    if (!bytes) {
        message("Read All",
                "The settings could not be loaded from " + shownPath(kStateFileName) + ": " + error + ".");
        return call.done();
    }
    loadState(*bytes, shownPath(kStateFileName));
    return call.done();
}

Outcome Lab::loadState(std::span<const std::uint8_t> bytes, std::string_view source) {
    Call call(*this);
    // Validated in full before anything is stored, so a bad file changes nothing.
    const StateDecodeResult result = DecodeState(bytes, m_model);
    if (!result) {
        refuse("Read All", std::string(source) + " was not loaded, nothing has changed: " + result.reason);
        return call.done();
    }
    // Shows the loaded values and recomputes sitePitch; a, b and c stay as
    // they were, the file does not hold them.
    beginExperiment();
    refreshParameterPanel();
    showLoadedAmplitude();
    requestPreview();
    return call.done();
}

void Lab::showLoadedAmplitude() {
    // "100*A=" keeps its text while that text reads as the loaded value
    // ("50.000" for 50). Otherwise it shows the shortest text that reads back
    // to exactly that double, since formatReal's 15 digits would turn 0.1+0.2
    // into 0.3; its rule reads it back, and a NaN keeps its own bits.
    const double loaded = m_model.randomAmplitude;
    const std::string& shown = m_controls.inputs[std::size_t(Input::RandomAmplitude)];
    if (std::bit_cast<std::uint64_t>(parseReal(shown)) == std::bit_cast<std::uint64_t>(loaded)) return;
    writeInput(Input::RandomAmplitude, formatRoundTrip(loaded));
    m_model.randomAmplitude = loaded;
}

Outcome Lab::startRecording() {
    Call call(*this);
    m_model.recordTick = 0;
    deleteOldFrames();
    // A failure here shows up as the first frame's write error.
    std::error_code ignored;
    std::filesystem::create_directories(kFrameFolder, ignored);
    m_controls.recording = true;
    return call.done();
}

Outcome Lab::stopRecording() {
    Call call(*this);
    m_controls.recording = false;
    return call.done();
}

void Lab::stopRecordingWith(std::string why) {
    m_controls.recording = false;
    message("Record", std::move(why));
}

Outcome Lab::recordFrame(const std::uint32_t* pixels, std::size_t stride) {
    return recordFrame(pixels, stride, std::numeric_limits<std::int32_t>::max());
}

Outcome Lab::recordFrame(const std::uint32_t* pixels, std::size_t stride, std::int32_t maxSteps) {
    Call call(*this);
    if (!writeFrame(pixels, stride)) return call.done();
    // The lattice rests after every 24th frame.
    if (m_model.recordTick % kFramesPerRest != 0 && m_model.stepsPerTick > 0) {
        m_pending = PendingSteps{PendingSteps::Kind::Frame, m_model.stepsPerTick, {}};
        runPendingSlice(maxSteps);
    }
    return call.done();
}

bool Lab::writeFrame(const std::uint32_t* pixels, std::size_t stride) {
    ModelState& m = m_model;
    const std::string name = frameFileName(m.recordTick);
    std::strncpy(m.frameFileName, name.c_str(), sizeof m.frameFileName - 1);
    m.frameFileName[sizeof m.frameFileName - 1] = '\0';

    // The template is read afresh for every frame, so a replaced template
    // takes effect at once; a missing or unusable one gives way to the
    // recorder's own header.
    std::string templateError;
    const auto templateBytes = readRegularFile(kTemplatePath, kTemplateBufferSize, templateError);
    const FrameTemplate frameTemplate =
        templateBytes ? chooseFrameTemplate(*templateBytes) : missingFrameTemplate();
    const std::vector<std::uint8_t> frame = assembleFrame(frameTemplate, pixels, stride);

    std::string error;
    if (!writeFileAtomically(m.frameFileName, frame, error)) {
        stopRecordingWith("Frame " + std::to_string(m.recordTick) + " could not be written to " +
                          shownPath(m.frameFileName) + ": " + error + ". The recording has stopped.");
        return false;
    }
    ++m.recordTick;
    return true;
}

}  // namespace lattirune
