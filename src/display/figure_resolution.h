#pragma once

// The resolutions of an exported PNG, shared by the window and the batch
// program (no Qt here, so the script language can check a DPI).
namespace lattirune {

// The resolution of the screen a widget is laid out for: a PNG at this many
// dots per inch has one pixel per widget pixel.
inline constexpr int kScreenDpi = 96;
// The resolutions a user may ask for; 300 is the usual one of print.
inline constexpr int kMinimumFigureDpi = 48;
inline constexpr int kMaximumFigureDpi = 1200;
inline constexpr int kPrintDpi = 300;

}  // namespace lattirune
