#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QLabel;

namespace lattirune {

class TForm1;
class VideoWriter;

// What a film shows.
enum class VideoSource {
    Square,     // the drawing square with its numbers
    SpaceTime,  // the space-time diagram as its window shows it
    Window,     // the whole main window
};

// "File" ▸ "Record video…" and "Stop recording video": a film of the run,
// a frame at the end of every k-th tick that drew, as MP4, WebM or an
// animated GIF (see VideoWriter). While it records, a line in the status bar
// counts the frames. A write that fails stops the film with a message and
// removes its file; the run goes on. Closing the window finishes the film.
// The frame recorder of "Video" (BMP
// pictures) is a different thing and stays as it is.
class VideoControls : public QObject {
    Q_OBJECT
public:
    explicit VideoControls(TForm1& form);
    ~VideoControls() override;

    struct Request {
        VideoSource source = VideoSource::Square;
        int every = 1;  // a frame every so many ticks
        int framesPerSecond = 25;
    };
    // Starts a film into file (the format from its extension); false with the
    // reason in *error. A film being made is finished first.
    bool start(const QString& file, const Request& request, QString* error);
    // The same with a failure told in a message, as the menu item tells it;
    // the run goes on either way.
    bool startOrTell(const QString& file, const Request& request);
    // Finishes the film; false with the reason in *error when its end could
    // not be written (the file is then removed). Nothing to do is success.
    bool stop(QString* error);
    bool recording() const { return m_writer != nullptr; }
    qint64 frames() const;
    QString progressText() const;

    void RecordVideo1Click();
    void StopVideo1Click();

    QAction& recordAction() { return *m_record; }
    QAction& stopAction() { return *m_stop; }

    // The picture of a frame as it would be filmed now.
    QImage grabFrame(VideoSource source);

private:
    void ticked();
    void showProgress();
    void fail(const QString& reason);

    TForm1& m_form;
    QAction* m_record = nullptr;
    QAction* m_stop = nullptr;
    QLabel* m_progress = nullptr;
    std::unique_ptr<VideoWriter> m_writer;
    Request m_request;
    QString m_file;
    qint64 m_ticks = 0;
};

}  // namespace lattirune
