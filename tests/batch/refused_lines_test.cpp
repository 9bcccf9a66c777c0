// The check of every refused script line: after a good first line, the
// parser names the problem on the second and keeps no command, so nothing of
// the script runs.
#include "refused_lines.h"

#include "batch/script_parser.h"

namespace lattirune::batch {
namespace {

TEST_P(RefusedLines, NameTheProblemBeforeAnythingRuns) {
    const RefusedLine& c = GetParam();
    const ParsedScript parsed = parseScript("tick\n" + c.line);
    ASSERT_TRUE(parsed.error.has_value()) << c.line;
    EXPECT_EQ(parsed.error->line, 2);
    EXPECT_EQ(parsed.error->what, c.what);
    EXPECT_TRUE(parsed.commands.empty());
}

}  // namespace
}  // namespace lattirune::batch
