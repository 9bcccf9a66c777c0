// The cost of one film frame: the writer's colour conversion and encoding of
// a picture the size of the drawing square with its numbers (360 x 318), and
// the whole frame of a recording window (the square painted into a picture,
// then written). A run ticks up to 200 times a second; a frame every tick
// must stay well under 5 ms to keep up.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "video/video_writer.h"
#include "window/form1.h"
#include "window/lab_timer.h"
#include "window/video_controls.h"

namespace lattirune {
namespace {

// A square of maroon sticks on grey, moving one column a frame.
std::vector<std::uint8_t> picture(int width, int height, int shift) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool stick = (x + shift) % 6 == 0 && y < (x * 7 + shift) % height;
            rgb.push_back(stick ? 128 : 192);
            rgb.push_back(stick ? 0 : 192);
            rgb.push_back(stick ? 0 : 192);
        }
    }
    return rgb;
}

void BM_VideoFrame(benchmark::State& state) {
    const auto format = VideoFormat(state.range(0));
    constexpr int kWidth = 360, kHeight = 318;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 0; k < 16; ++k) frames.push_back(picture(kWidth, kHeight, k));
    const std::string path = QDir::temp().filePath(QStringLiteral("lattirune_bench_film")).toStdString() +
                             std::string(format == VideoFormat::Gif    ? ".gif"
                                         : format == VideoFormat::WebM ? ".webm"
                                                                       : ".mp4");
    std::string error;
    auto writer = VideoWriter::open(path, format, kWidth, kHeight, 25, error);
    if (!writer) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& rgb = frames[k++ % frames.size()];
        if (!writer->add({rgb.data(), kWidth, kHeight, kWidth * 3}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    writer->finish(error);
    std::remove(path.c_str());
    state.SetLabel(std::string(videoEncoderName(format)));
}
BENCHMARK(BM_VideoFrame)
    ->Arg(int(VideoFormat::Mp4))
    ->Arg(int(VideoFormat::WebM))
    ->Arg(int(VideoFormat::Gif))
    ->Unit(benchmark::kMillisecond);

// The picture a recording takes at the end of a tick: the drawing square
// with its numbers painted into a frame.
void BM_GrabSquareFrame(benchmark::State& state) {
    // The window's tick benchmark may have made the application already.
    static int argc = 1;
    static char name[] = "video_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        LabTimer::setManualMode(true);
        new QApplication(argc, argv);
    }
    Lab lab;
    TForm1 form(lab);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(form.video().grabFrame(VideoSource::Square));
}
BENCHMARK(BM_GrabSquareFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune
