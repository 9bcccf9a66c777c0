#include "display/colour_scale.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <vector>

#include "display/spacetime_record.h"

namespace lattirune {
namespace {

// Positions on the scale, from the definitions: linear (v - lo) / (hi - lo);
// logarithmic log(v / lo) / log(hi / lo); diverging 1/2 + (v - c) / 2h with h
// the larger distance of lo and hi from c.
TEST(ColourScale, FractionsFollowTheirDefinitions) {
    struct Row {
        ScaleShape shape;
        double value;
        double fraction;
    } rows[] = {
        {{0.0, 4.0}, 1.0, 0.25},
        {{0.0, 4.0}, -3.0, 0.0},  // below the range: the bottom
        {{0.0, 4.0}, 9.0, 1.0},
        {{1.0, 100.0, true}, 10.0, 0.5},
        {{1.0, 1000.0, true}, 10.0, 1.0 / 3.0},
        {{0.0, 100.0, true}, 1.0, 0.5},  // from 10^-4 of the top: 0.01 ... 100
        {{0.0, 100.0, true}, 0.0, 0.0},
        {{0.0, 3.0, false, true, 1.0}, 1.0, 0.5},
        {{0.0, 3.0, false, true, 1.0}, 3.0, 1.0},
        {{0.0, 3.0, false, true, 1.0}, 0.0, 0.25},  // h = 2
        {{0.0, 3.0, true, true, 1.0}, 1.0, 0.5},
        {{0.0, 3.0, true, true, 1.0}, 3.0, 1.0},
        // log(1 + 1 / 0.002) / log(1 + 2 / 0.002) below the middle
        {{0.0, 3.0, true, true, 1.0}, 0.0, 0.5 - 0.5 * std::log1p(500.0) / std::log1p(1000.0)},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(scaleFraction(row.shape, row.value), row.fraction, 1e-12)
            << row.value << " on " << row.shape.low << " ... " << row.shape.high;
        if (row.fraction > 0.0 && row.fraction < 1.0) {
            EXPECT_NEAR(scaleValue(row.shape, row.fraction), row.value, 1e-9) << "inverse of " << row.value;
        }
    }
    EXPECT_EQ(scaleFraction({0.0, 1.0}, std::nan("")), 0.0);
}

TEST(ColourScale, QuantileIsTheNearestRank) {
    std::vector<double> values;
    for (int i = 100; i >= 1; --i) values.push_back(i);
    values.push_back(std::nan(""));
    EXPECT_EQ(quantile(values, 0.99), 99.0);
    EXPECT_EQ(quantile(values, 0.01), 1.0);
    EXPECT_EQ(quantile(values, 0.5), 50.0);
    std::vector<double> none{std::nan("")};
    EXPECT_TRUE(std::isnan(quantile(none, 0.5)));
}

double rowLightness(QRgb colour) { return QColor(colour).lightnessF(); }

// The print map darkens all the way (a bigger value is more ink), grey runs
// from black to white, the diverging map is white in the middle and equally
// light at its two ends.
TEST(ColourScale, MapsHaveTheirShape) {
    const HeatTable& print = colourTable(ColourMap::Print);
    for (int i = 1; i < 256; ++i) EXPECT_LE(rowLightness(print[i]), rowLightness(print[i - 1]) + 1e-9) << i;
    EXPECT_GT(rowLightness(print[0]), 0.9);
    EXPECT_LT(rowLightness(print[255]), 0.3);

    const HeatTable& grey = colourTable(ColourMap::Grey);
    EXPECT_EQ(grey[0], qRgb(0, 0, 0));
    EXPECT_EQ(grey[255], qRgb(255, 255, 255));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(qRed(grey[i]), qBlue(grey[i])) << i;

    const HeatTable& diverging = colourTable(ColourMap::Diverging);
    EXPECT_GT(rowLightness(diverging[128]), 0.95);
    EXPECT_GT(qBlue(diverging[0]), qRed(diverging[0]));
    EXPECT_GT(qRed(diverging[255]), qBlue(diverging[255]));
    EXPECT_NEAR(rowLightness(diverging[0]), rowLightness(diverging[255]), 0.1);

    EXPECT_EQ(&colourTable(ColourMap::Viridis), &heatTable());
    for (ColourMap map : {ColourMap::Viridis, ColourMap::Print, ColourMap::Grey, ColourMap::Diverging})
        EXPECT_EQ(colourMapNamed(colourMapName(map)), map);
    EXPECT_FALSE(colourMapNamed("jet").has_value());
}

void addRecordRow(SpaceTimeRecord& record, const std::vector<double>& values) {
    record.addRow(values.data(), static_cast<int>(values.size()));
}

// A fixed range puts its ends at the ends of the map; the picture is coloured
// again at once, and going back to the first settings gives back the first
// picture pixel for pixel.
TEST(ColourScale, RecordTakesAFixedRangeAndComesBack) {
    SpaceTimeRecord record;
    for (int t = 0; t < 30; ++t) addRecordRow(record, {0.5, 1.0 + 0.1 * t, 2.0, 3.5});
    const QImage first = record.image().copy();

    ColourSettings settings;
    settings.map = ColourMap::Grey;
    settings.range = ColourRange::Fixed;
    settings.from = 1.0;
    settings.to = 3.0;
    record.setColouring(settings);
    const HeatTable& grey = colourTable(ColourMap::Grey);
    EXPECT_EQ(record.colour(1.0), grey[0]);
    EXPECT_EQ(record.colour(0.5), grey[0]);
    EXPECT_EQ(record.colour(3.0), grey[255]);
    EXPECT_EQ(record.colour(2.0), grey[128]);  // 127.5 rounds up
    const int newest = (record.splitRow() + SpaceTimeRecord::kRows - 1) % SpaceTimeRecord::kRows;
    EXPECT_EQ(record.image().pixel(3, newest), grey[255]);
    EXPECT_EQ(record.image().pixel(2, newest), grey[128]);

    record.setColouring(ColourSettings{});
    EXPECT_TRUE(record.image() == first);
}

// A log scale spreads the decades evenly: 1, 10, 100, 1000 on a 1 ... 1000
// range fall at 0, 1/3, 2/3 and 1 of it.
TEST(ColourScale, RecordOnALogScale) {
    SpaceTimeRecord record;
    addRecordRow(record, {1.0, 10.0, 100.0, 1000.0});
    ColourSettings settings;
    settings.range = ColourRange::Fixed;
    settings.from = 1.0;
    settings.to = 1000.0;
    settings.logarithmic = true;
    record.setColouring(settings);
    EXPECT_EQ(record.colour(1.0), heatTable()[0]);
    EXPECT_EQ(record.colour(10.0), heatTable()[85]);
    EXPECT_EQ(record.colour(100.0), heatTable()[170]);
    EXPECT_EQ(record.colour(1000.0), heatTable()[255]);
    EXPECT_EQ(record.colour(0.0), heatTable()[0]);
}

// "Dark + Light": pulses above and below a background. The diverging map
// puts the background (most sites) at white, whatever the range.
TEST(ColourScale, DivergingMapIsCentredOnTheBackground) {
    SpaceTimeRecord record;
    std::vector<double> row(40, 2.0);
    row[5] = 0.5;   // dark
    row[30] = 2.8;  // light
    addRecordRow(record, row);
    ColourSettings settings;
    settings.map = ColourMap::Diverging;
    record.setColouring(settings);
    const HeatTable& table = colourTable(ColourMap::Diverging);
    EXPECT_EQ(record.scaleShape().centre, 2.0);
    EXPECT_EQ(record.colour(2.0), table[128]);
    // The automatic range is 0 ... 5: 3 on either side of the background.
    EXPECT_EQ(record.colour(5.0), table[255]);
    EXPECT_EQ(record.colour(-1.0), table[0]);
    EXPECT_LT(record.colour(0.5) & 0xff, 0xff) << "the dark pulse is not white";
    EXPECT_NE(record.colour(0.5), record.colour(2.8));
}

// A percentile range leaves out the few extreme values: with 0 ... 999 and
// 99 %, the scale runs from the 1st to the 99th percentile.
TEST(ColourScale, PercentileRangeFromTheNewestRows) {
    SpaceTimeRecord record;
    for (int t = 0; t < 10; ++t) {
        std::vector<double> row;
        for (int s = 0; s < 100; ++s) row.push_back(t * 100 + s);
        addRecordRow(record, row);
    }
    ColourSettings settings;
    settings.range = ColourRange::Percentile;
    settings.percentile = 99.0;
    record.setColouring(settings);
    EXPECT_EQ(record.scaleShape().low, 9.0);     // the 10th of 1000 values
    EXPECT_EQ(record.scaleShape().high, 989.0);  // the 990th
    EXPECT_EQ(record.colour(5.0), heatTable()[0]);
    EXPECT_EQ(record.colour(995.0), heatTable()[255]);
}

}  // namespace
}  // namespace lattirune
