/*
 * Keeps the explanation of the script language as one fixed text built into the program and hands
 * out a view of it. Nothing is computed here and no state is held, so the text can be asked for at
 * any time and in any order. It is written by hand and is not derived from the tables and
 * constants that the parser uses. A changed limit, default or keyword therefore has to be changed
 * here too: the rule that a percentile lies above 50 and goes up to 100 stands both in this text
 * and in the parser's test for color-range.
 */
#include "batch/script_help.h"

namespace lattirune::batch {

// The view points into a string literal, which lives as long as the program, so a caller may keep
// it and no call allocates or copies the text. Building the text in a local std::string instead
// would leave the view dangling on return. The length is found by looking for the terminating
// null, so a null character put into the text would cut off everything after it. size() counts
// bytes and not characters: the ellipsis in "Carrier capacity…" is one character but takes three
// bytes in UTF-8, which matters to code that wraps or aligns the lines.
std::string_view commandTable() {
    return R"(Commands, one a line; blank lines and lines starting with # are skipped.
An argument in double quotes may hold blanks; \" and \\ are its escapes.

  click NAME           click the button, check box, radio button or menu item NAME
  type NAME TEXT       replace the whole text of the edit NAME in one change
  keys NAME TEXT       type TEXT at the end of the edit NAME, one change per character
  clear NAME           empty the edit NAME in one change
  select NAME INDEX    select item INDEX (from 0) of the radio group NAME
  spin NAME up|down    one click on that arrow of the up-down NAME
  mouse X Y            left mouse button pressed at client pixel (X, Y)
  tick [COUNT]         up to COUNT ticks of Timer1 (default 1), while it is enabled
  timer NAME [COUNT]   the same for Timer1 or Timer2
  print NAME ...       one line "NAME = VALUE" for each NAME
  pixel X Y            print the colour of client pixel (X, Y) as #rrggbb
  pixel X Y FILE       the same for pixel (X, Y) of the picture FILE
  screenshot FILE      save the client area as a PNG file
  close                close the window as a user does; nothing may follow
  export-profile FILE  write the profile as CSV: "site,y", then one line per
                       site (in box-ball mode y is the cell, 0 or 1)
  export-sums FILE     write the sums of the last run as CSV: "tick,S,step",
                       then one line per tick since "Go" (step: the lattice
                       steps, or box-ball steps, made before its sum)
  spacetime FILE       save the space-time diagram (the last 600 ticks) as PNG
  size FILE            print "size FILE = WIDTH x HEIGHT" of the picture FILE
  sweep BASE PARAM FROM TO STEP FILE
                       run BASE afresh for each value of PARAM from FROM to
                       TO by STEP, on all cores, until the pulse reaches site
                       25 or the sum blows up, a fault or 1000000 steps end it;
                       print "sweep PARAM VALUE = STEPS END" per value and
                       write FILE: "#" lines naming BASE and every fixed
                       parameter, "value,steps,end", one line per value.
                       END: arrival, limit, blowup or fault. BASE: dettime,
                       dettime2 (the travel-time set-ups), 1 ... 16 (an
                       EXAMPLES item), current (a copy of this laboratory).
                       PARAM: height1, height2 (first and second stick, in
                       hundredths; the arrival threshold follows height1),
                       a, b, c, k, n, points, steps
  export-tracks FILE   write the soliton tracks of the run so far as CSV:
                       "track,first_step,last_step,amplitude,speed,collisions",
                       then one line per track (speed in sites per step,
                       nan when unknown; in box-ball mode the amplitude is
                       the block's length)
  export-collisions FILE
                       write the collisions of the soliton tracks as CSV:
                       "track,other_track,step,phase_shift,phase_shift_error",
                       then one line per collision of each track (a collision
                       of two tracks is a line of each): the step of their
                       closest approach, the track's phase shift in sites
                       (positive: pushed towards higher sites) and its
                       standard error, nan when unknown
  export-spacetime FILE
                       write the space-time matrix as CSV: "step,0,1,...",
                       then one line per recorded tick since "Go": its step
                       and its N values (the whole run, up to 160 MiB of
                       values: 105,280 ticks at N = 199; beyond it the last)
  row TEXT             set the box-ball cells from TEXT and N to its length,
                       then preview them as a pattern does; TEXT is a row of
                       0 and 1 (or . and o) or run lengths "runs:2,2,2,1,2"
                       (balls first); a TEXT that is no row is a script error
  capacity M|none      the balls the box-ball carrier holds: M from 1, or none
                       for unbounded (the plain step); as "Carrier capacity…"
                       sets it, and M below 1 is refused with a message
  periodic on|off      read the box-ball row as a ring (on) or as an open row,
                       as "Periodic row" does
  content runs:A,B,... print "content runs:A,B,... = L1 L2 ..." with the
                       soliton content of the open row of run lengths A, B,
                       ... (balls first, then empty boxes, alternating; any
                       run may be 0), ascending as print solitons writes it;
                       rows of any length, counted in one pass
  content-file FILE    the same for the run lengths in FILE, printed as
                       "content-file FILE = L1 L2 ...": whole numbers
                       separated by blanks, commas or line breaks, balls
                       first; from a # to the end of its line is a comment
  export-view WINDOW FILE [DPI]
                       write a picture of WINDOW as it is shown (the
                       space-time diagram zoomed and panned, with its tracks,
                       axes and colour scale): spacetime, solitons (the plot
                       of speed over amplitude with its error bars), chart
                       (S(t)), sweep (the sweep window's plot or heat map) or
                       square (the drawing square with its numbers); a
                       closed window is opened first. The format follows
                       FILE's extension: .png (DPI dots per inch, 48 to
                       1200, default 96: a pixel per screen pixel), .svg or
                       .pdf (one page)
  colormap NAME        colours of the space-time diagram: viridis (as at
                       first), print (dark on light), grey, or diverging
                       (blue below the background, white at it, red above)
  color-range FROM TO  the diagram's colour scale from FROM to TO;
  color-range percentile P
                       from the (100 - P)th to the Pth percentile of the
                       newest 600 rows (P above 50, up to 100);
  color-range auto     back to the range that grows with the run (as at first)
  log-scale on|off     a logarithmic colour scale (from 10^-4 of the top when
                       the range starts at 0 or below; with diverging, on the
                       distance from the background)
  record-video FILE [EVERY]
                       film the drawing square, a frame every EVERY ticks
                       (default 1), at 25 frames a second; the format follows
                       FILE's extension: .mp4 (H.264), .webm (VP9), .gif.
                       A film that cannot start or whose write fails stops
                       with a message and removes its file; the run goes on
  stop-video           end the film: the file is complete and playable

A NAME is a control's designer name (Button7, Edit21) or one of the
readable names of the list of controls below (Go, Points); click with the
name of an example (SixSolitons, "4) Make 6 solitons") selects that example.

print takes a ModelState field (profile, coefA, ...), a control's text or
caption (Edit21, Label5, Button7, GroupBox5, Smoosing1), NAME.visible,
NAME.enabled, NAME.checked, NAME.index (radio group), NAME.position
(up-down), Timer1.enabled, Timer1.interval (also Timer2), Series7 and
Series7.count, and for the box-ball row: balls (its ball count) and solitons
(its soliton content, ascending, space separated; nothing after "= " for
a row without balls; read as a ring while "Periodic row" is checked, and
"none: REASON" for a ring that has none).

click, type, keys, clear, select and spin on a disabled or hidden control
do nothing and print "ignored: NAME is disabled" (or "is hidden").
A message box prints "message: CAPTION: TEXT" and is answered with OK; a
modal window such as "About" prints "window: CAPTION" and is closed at once;
a file dialog prints "dialog: CAPTION" and is cancelled.
Numbers in the CSV files are the shortest text that reads back to the same
double, so numpy.loadtxt(FILE, delimiter=",", skiprows=1) gets them exactly.
While "Parameters line in CSV exports" (CsvParameters1) is checked, the
tables of export-profile, export-sums, export-tracks and export-collisions
start with a comment line of the parameters, as the window's exports do.
)";
}

}  // namespace lattirune::batch
