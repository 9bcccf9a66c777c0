#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "batch/script_parser.h"
#include "batch/session/session_in_folder.h"
#include "disk_with_room.h"
#include "video/video_writer.h"
#include "window/radio_group.h"
#include "window/video_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// A film as FFmpeg's decoders read it back: every frame decoded, its size,
// and the first and last pictures.
struct Decoded {
    std::string error;  // empty when the file decoded to its end
    int frames = 0;
    QSize size;
    bool sizesAgree = true;  // every frame of the first one's size
    QImage first, last;
};

QImage pictureOf(const AVFrame& frame) {
    // swscale may write a little past a row's end: room beyond the picture.
    QImage image(frame.width + 64, frame.height + 1, QImage::Format_RGB888);
    SwsContext* toRgb = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                       frame.height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    std::uint8_t* planes[] = {image.bits()};
    const int strides[] = {int(image.bytesPerLine())};
    sws_scale(toRgb, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(toRgb);
    return image.copy(0, 0, frame.width, frame.height);
}

Decoded decode(const QString& file) {
    Decoded out;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.toUtf8().constData(), nullptr, nullptr) < 0) {
        out.error = "cannot open";
        return out;
    }
    avformat_find_stream_info(input, nullptr);
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    AVCodecContext* codec = stream >= 0 ? avcodec_alloc_context3(decoder) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (!codec || avcodec_parameters_to_context(codec, input->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0) {
        out.error = "no video stream to decode";
    } else {
        auto drain = [&] {
            while (avcodec_receive_frame(codec, frame) == 0) {
                const QSize size(frame->width, frame->height);
                if (out.frames == 0) {
                    out.size = size;
                    out.first = pictureOf(*frame);
                }
                out.sizesAgree = out.sizesAgree && size == out.size;
                out.last = pictureOf(*frame);
                ++out.frames;
            }
        };
        int code = 0;
        while ((code = av_read_frame(input, packet)) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0)
                out.error = "bad packet";
            av_packet_unref(packet);
            drain();
        }
        if (code != AVERROR_EOF) out.error = "the file ends early";
        avcodec_send_packet(codec, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&input);
    return out;
}

// Pictures of flat colours: blocks of 8 x 10 pixels that move a column a
// frame (unmoved, their edges fall between the 2 x 2 squares of 4:2:0 colour).
QImage stripes(int width, int height, int shift) {
    QImage image(width, height, QImage::Format_RGB888);
    const QRgb colours[] = {qRgb(192, 192, 192), qRgb(128, 0, 0), qRgb(68, 1, 84), qRgb(253, 231, 37)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, colours[((x + shift) / 8 + y / 10) % 4]);
    return image;
}

// The writer alone: the frames read back are the frames given, exactly
// for a GIF of few colours, within the loss of H.264 for an MP4; a frame of
// another size is scaled to the film's.
TEST(VideoWriterTest, FramesReadBackAsWritten) {
    QTemporaryDir folder;
    for (const char* name : {"stripes.gif", "stripes.mp4"}) {
        SCOPED_TRACE(name);
        const VideoFormat format = *videoFormatOf(name);
        const std::string file = QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString();
        std::string error;
        auto writer = VideoWriter::open(file, format, 40, 30, 10, error);
        ASSERT_TRUE(writer) << error;
        for (int k = 0; k < 5; ++k) {
            const QImage picture = stripes(40, 30, k);
            ASSERT_TRUE(writer->add({picture.constBits(), 40, 30, picture.bytesPerLine()}, error)) << error;
        }
        const QImage larger = stripes(80, 60, 0);
        ASSERT_TRUE(writer->add({larger.constBits(), 80, 60, larger.bytesPerLine()}, error)) << error;
        ASSERT_TRUE(writer->finish(error)) << error;

        const Decoded film = decode(QString::fromStdString(file));
        EXPECT_EQ(film.error, "");
        EXPECT_EQ(film.frames, 6);
        EXPECT_EQ(film.size, QSize(40, 30));
        EXPECT_TRUE(film.sizesAgree);
        const QImage first = stripes(40, 30, 0);
        double difference = 0.0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb a = first.pixel(x, y), b = film.first.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
            }
        }
        difference /= 3.0 * 40 * 30;
        if (format == VideoFormat::Gif) {
            EXPECT_EQ(difference, 0.0);
        } else {
            EXPECT_LT(difference, 3.0) << "mean difference per colour channel";
        }
    }
}

class VideoTest : public FolderWindowTest {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    VideoControls& video() { return form->video(); }
    // Six solitons running: every tick moves them.
    void startRun() {
        widget<RadioGroup>("RadioGroup5")->button(6)->click();
        tick();
        click("Button7");
    }
};

// 50 ticks are 50 frames of the film's size in every format, and the film
// shows the run: its last picture is not its first.
TEST_F(VideoTest, FiftyTicksAreFiftyFrames) {
    startRun();
    for (const char* name : {"run.mp4", "run.webm", "run.gif"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        const VideoFormat format = *videoFormatOf(name);
        if (!videoEncoderAvailable(format)) {
            ADD_FAILURE() << "this FFmpeg has no " << videoEncoderName(format) << " encoder";
            continue;
        }
        QString error;
        ASSERT_TRUE(video().start(file, {}, &error)) << error.toStdString();
        EXPECT_TRUE(widget<QAction>("StopVideo1")->isEnabled());
        ASSERT_EQ(tick(50), 50);
        EXPECT_EQ(video().frames(), 50);
        EXPECT_EQ(video().progressText(), QStringLiteral("Recording %1: 50 frames").arg(name));
        ASSERT_TRUE(video().stop(&error)) << error.toStdString();
        EXPECT_FALSE(widget<QAction>("StopVideo1")->isEnabled());

        const Decoded film = decode(file);
        EXPECT_EQ(film.error, "");
        EXPECT_EQ(film.frames, 50);
        EXPECT_TRUE(film.sizesAgree);
        // The square with its numbers, even-sized for 4:2:0 colour.
        QSize expected = form->squareFigureArea().size();
        if (format != VideoFormat::Gif) expected = QSize(expected.width() / 2 * 2, expected.height() / 2 * 2);
        EXPECT_EQ(film.size, expected);
        EXPECT_FALSE(film.first == film.last) << "the pulses moved";
    }
}

// A window that closes while it films leaves the film made so far, whole.
TEST_F(VideoTest, ClosingTheWindowFinishesTheFilm) {
    startRun();
    QString error;
    ASSERT_TRUE(video().start(path("closed.webm"), {}, &error)) << error.toStdString();
    tick(7);
    form.reset();
    const Decoded film = decode(path("closed.webm"));
    EXPECT_EQ(film.error, "");
    EXPECT_EQ(film.frames, 7);
}

// Every k-th tick, from the dialog: its choices reach the film.
TEST_F(VideoTest, TheDialogChoosesSourceAndEveryKthTick) {
    startRun();
    sink.modalAnswer = [](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("VideoSource"))->setCurrentIndex(2);  // the whole window
        dialog.findChild<QSpinBox*>(QStringLiteral("VideoEvery"))->setValue(5);
        dialog.accept();
    };
    sink.saveAnswer = path("window.gif");
    trigger("RecordVideo1");
    ASSERT_TRUE(video().recording());
    tick(50);
    trigger("StopVideo1");
    const Decoded film = decode(path("window.gif"));
    EXPECT_EQ(film.frames, 10);
    EXPECT_EQ(film.size, form->size());
    EXPECT_TRUE(sink.messages.isEmpty());
}

// A disk that fills up stops the film with a message and takes its file
// away; the run goes on. A folder that is not there refuses the start.
TEST_F(VideoTest, AFullDiskStopsTheFilmNotTheRun) {
    unexpectedMessagesAllowed = true;
    startRun();
    const QString file = path("full.mp4");
    {
        DiskWithRoom disk(4000);
        QString error;
        ASSERT_TRUE(video().start(file, {}, &error)) << error.toStdString();
        EXPECT_EQ(tick(60), 60) << "the run goes on";
    }
    EXPECT_FALSE(video().recording());
    EXPECT_FALSE(QFile::exists(file)) << "no broken film is left";
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Record video: The video could not be written to "))
        << sink.messages[0].toStdString();
    EXPECT_TRUE(sink.messages[0].contains("No space left on device")) << sink.messages[0].toStdString();
    EXPECT_TRUE(form->Timer1().isEnabled());

    QString error;
    EXPECT_FALSE(video().start(path("missing/film.mp4"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path("missing/film.mp4")));
    EXPECT_FALSE(video().start(path("film.avi"), {}, &error));
    EXPECT_EQ(error, QStringLiteral("the name ends in neither .mp4, .webm nor .gif"));
}

}  // namespace
}  // namespace lattirune::testing

namespace lattirune::batch {
namespace {

// The batch program films every EVERY-th tick until stop-video.
TEST_F(SessionInFolderTest, RecordVideoFilmsEveryKthTick) {
    ParsedScript parsed = parseScript(
        "select RadioGroup5 6\ntick\nclick Button7\nrecord-video film.webm 2\ntick 20\nstop-video\ntick 4");
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
    ASSERT_FALSE(session->check(parsed.commands).has_value());
    ASSERT_FALSE(session->run(parsed.commands).has_value()) << out.str();
    EXPECT_EQ(out.str(), "");
    const testing::Decoded film = testing::decode(QStringLiteral("film.webm"));
    EXPECT_EQ(film.error, "");
    EXPECT_EQ(film.frames, 10);
}

// A film that cannot start is told; the script and the run go on.
TEST_F(SessionInFolderTest, RecordVideoIntoAMissingFolderIsToldAndTheRunGoesOn) {
    ParsedScript parsed = parseScript(
        "select RadioGroup5 6\ntick\nclick Button7\nrecord-video missing/film.mp4\ntick 3\nstop-video\n"
        "print Timer1.enabled");
    ASSERT_FALSE(parsed.error.has_value());
    ASSERT_FALSE(session->check(parsed.commands).has_value());
    ASSERT_FALSE(session->run(parsed.commands).has_value()) << out.str();
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("message: Record video: The video could not be written to ")) << text;
    EXPECT_TRUE(text.ends_with("\nTimer1.enabled = 1\n")) << text;
    EXPECT_FALSE(QFile::exists(QStringLiteral("missing/film.mp4")));
}

}  // namespace
}  // namespace lattirune::batch
