#include "display/figure_export.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QValueAxis>
#include <QXmlStreamReader>

#include "disk_with_room.h"
#include "display/solitons_window.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "window/figure_controls.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// What an SVG file holds: its elements by name and every text drawn.
struct SvgContents {
    QString error;  // empty when the XML read through
    QMap<QString, int> elements;
    QStringList texts;
};

SvgContents readSvg(const QString& file) {
    QFile in(file);
    SvgContents contents;
    if (!in.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("cannot open");
        return contents;
    }
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        ++contents.elements[name];
        if (name == QLatin1String("text")) contents.texts << xml.readElementText().trimmed();
    }
    if (xml.hasError()) contents.error = xml.errorString();
    return contents;
}

// Page objects of a PDF (not the page tree, "/Type /Pages").
int pdfPages(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return -1;
    const QString bytes = QString::fromLatin1(in.readAll());
    return int(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

class FigureExportTest : public FolderWindowTest {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    FigureControls& figures() { return form->figures(); }
    void runSolitons() {
        runSixSolitons(40);
        form->Button2Click();
    }
};

// Every picture, as the user sees it, in the three formats: the SVG reads as
// XML and holds the picture's own texts, the PDF is one page, the PNG has
// the pixels its resolution asks for.
TEST_F(FigureExportTest, EveryPictureInEveryFormat) {
    runSolitons();
    // The Solitons window as large as a user makes it to read the plot:
    // squeezed beside the laboratory, its axis titles are cut short.
    form->solitons().Solitons1Click();
    form->solitons().window()->resize(900, 800);
    QCoreApplication::processEvents();
    struct Row {
        FigureWindow which;
        const char* name;
        std::function<QStringList()> texts;  // drawn in the picture: the SVG must hold them
        const char* drawn;                   // an element the picture cannot lack
    } rows[] = {
        {FigureWindow::SpaceTime, "spacetime",
         [] {
             return QStringList{"step ↓", "n →", "y"};
         },
         "image"},
        {FigureWindow::Solitons, "solitons",
         [this] {
             SolitonsWindow& window = *form->solitons().window();
             return QStringList{window.amplitudeAxis().titleText(), window.speedAxis().titleText()};
         },
         "path"},
        {FigureWindow::Chart, "chart",
         [] {
             return QStringList{"S", "tick"};
         },
         "polyline"},
        {FigureWindow::Sweep, "sweep", [] { return QStringList{}; }, "g"},
        {FigureWindow::Square, "square",
         [this] {
             return QStringList{"n", "A", widget<QLabel>("Label15")->text()};
         },
         "image"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString stem = path(QString::fromLatin1(row.name));
        QString error;
        ASSERT_TRUE(figures().save(row.which, stem + ".svg", kScreenDpi, &error)) << error.toStdString();
        const SvgContents svg = readSvg(stem + ".svg");
        EXPECT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        EXPECT_GT(svg.elements.value(QString::fromLatin1(row.drawn)), 0)
            << row.drawn << " among " << QStringList(svg.elements.keys()).join(' ').toStdString();
        for (const QString& text : row.texts()) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(svg.texts.contains(text))
                << text.toStdString() << " not in " << svg.texts.join(" | ").toStdString();
        }

        ASSERT_TRUE(figures().save(row.which, stem + ".PDF", kScreenDpi, &error)) << error.toStdString();
        EXPECT_EQ(pdfPages(stem + ".PDF"), 1);

        ASSERT_TRUE(figures().save(row.which, stem + ".png", kPrintDpi, &error)) << error.toStdString();
        const FigureControls::Figure figure = figures().figure(row.which);
        const QImage png(stem + ".png");
        ASSERT_FALSE(png.isNull());
        // 300 / 96 of the picture's size on screen, rounded.
        const QSize expected(int(std::lround(figure.area.width() * 300.0 / 96.0)),
                             int(std::lround(figure.area.height() * 300.0 / 96.0)));
        EXPECT_EQ(png.size(), expected);
        EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    }
    EXPECT_TRUE(sink.messages.isEmpty());
}

// The space-time diagram exports what its window shows: zoomed in, with
// tracks, pixel for pixel the picture on screen; and not the saved picture
// of the newest 600 rows.
TEST_F(FigureExportTest, SpaceTimeViewIsExportedAsShown) {
    runSolitons();
    form->spaceTime().SpaceTime1Click();
    SpaceTimeWindow& window = *form->spaceTime().window();
    SpaceTimeView& view = window.view();
    view.resize(480, 420);
    view.fitWholeRun();
    view.zoom(0.5, QRectF(spaceTimeMapRect(view.rect())).center(), Qt::Horizontal | Qt::Vertical);
    view.setTracksShown(true);
    QCoreApplication::processEvents();

    QString error;
    ASSERT_TRUE(figures().save(FigureWindow::SpaceTime, path("view.png"), kScreenDpi, &error));
    const QImage exported = QImage(path("view.png")).convertToFormat(QImage::Format_RGB32);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), shown.size());
    EXPECT_TRUE(exported == shown) << "the export differs from the screen";

    // The zoom halves the sites in view: the site axis shows fewer numbers
    // than a view of every site, so the export is no copy of the saved picture.
    ASSERT_TRUE(figures().save(FigureWindow::SpaceTime, path("zoomed.svg"), kScreenDpi, &error));
    view.followNewest();
    QCoreApplication::processEvents();
    ASSERT_TRUE(figures().save(FigureWindow::SpaceTime, path("whole.svg"), kScreenDpi, &error));
    EXPECT_NE(readSvg(path("zoomed.svg")).texts, readSvg(path("whole.svg")).texts);
}

// The menu items ask for the file; a PNG also for its resolution, which a
// closed box cancels; the extension names the format.
TEST_F(FigureExportTest, MenuItemsAskFileAndResolution) {
    sink.saveAnswer = path("chart.png");
    form->figures().chartAction().trigger();
    ASSERT_EQ(sink.modals.size(), 1);
    EXPECT_EQ(sink.modals[0], QStringLiteral("PNG resolution"));
    EXPECT_FALSE(QFile::exists(path("chart.png"))) << "the resolution box was closed";

    sink.modalAnswer = [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("FigureDpi"))->setValue(192);
        dialog.accept();
    };
    form->figures().chartAction().trigger();
    const QImage png(path("chart.png"));
    EXPECT_EQ(png.size(), form->chart().size() * 2);

    sink.saveAnswer = path("square.pdf");
    form->figures().squareAction().trigger();
    EXPECT_EQ(pdfPages(path("square.pdf")), 1);
    EXPECT_EQ(sink.modals.size(), 2) << "no resolution for a PDF";
    EXPECT_TRUE(sink.messages.isEmpty());

    sink.saveAnswer = path("square.jpg");
    form->figures().squareAction().trigger();
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].contains(QStringLiteral("neither .png, .svg nor .pdf")))
        << sink.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(path("square.jpg")));
    unexpectedMessagesAllowed = true;
}

// A full disk leaves the older file as it was and says why.
TEST_F(FigureExportTest, AFigureThatDoesNotFitLeavesTheOldFile) {
    const QString file = path("square.svg");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    QString error;
    {
        DiskWithRoom disk(100);
        EXPECT_FALSE(figures().save(FigureWindow::Square, file, kScreenDpi, &error));
    }
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
}

}  // namespace
}  // namespace lattirune::testing

namespace lattirune::testing {
namespace {

// The "Colours" items of the space-time window set the diagram's colours; a
// fixed range asks its numbers, and a closed box leaves the range as it was.
TEST_F(FigureExportTest, ColoursMenuSetsTheDiagramsColours) {
    form->spaceTime().SpaceTime1Click();
    SpaceTimeWindow& window = *form->spaceTime().window();
    auto item = [&](const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); };
    item("MapGrey1")->trigger();
    EXPECT_EQ(form->spaceTime().colouring().map, ColourMap::Grey);
    EXPECT_TRUE(item("MapGrey1")->isChecked());
    EXPECT_FALSE(item("MapViridis1")->isChecked());

    item("RangeFixed1")->trigger();  // closed at once
    EXPECT_EQ(form->spaceTime().colouring().range, ColourRange::Automatic);
    EXPECT_TRUE(item("RangeAutomatic1")->isChecked());
    EXPECT_FALSE(item("RangeFixed1")->isChecked());

    sink.modalAnswer = [](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("RangeFrom"))->setValue(0.5);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("RangeTo"))->setValue(1.5);
        dialog.accept();
    };
    item("RangeFixed1")->trigger();
    const ColourSettings settings = form->spaceTime().colouring();
    EXPECT_EQ(settings.range, ColourRange::Fixed);
    EXPECT_EQ(settings.from, 0.5);
    EXPECT_EQ(settings.to, 1.5);
    EXPECT_EQ(form->spaceTime().record().colour(1.5), colourTable(ColourMap::Grey)[255]);

    item("LogScale1")->trigger();
    EXPECT_TRUE(form->spaceTime().colouring().logarithmic);
    EXPECT_EQ(sink.modals, (QStringList{"Fixed range", "Fixed range"}));
}

}  // namespace
}  // namespace lattirune::testing
