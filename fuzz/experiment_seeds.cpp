// Writes the first inputs of the experiment fuzzer into a folder: a whole
// experiment, and the shapes that once made the reader slow, which random
// mutations of short inputs would take long to reach: many keys in one
// object, a long note, a long list, a long string of escapes.
// Usage: experiment_seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "storage/experiment_file.h"

namespace {

using lattirune::Experiment;

std::string defaultFile(std::size_t points) {
    Experiment e;
    e.pointCount = std::int32_t(points);
    e.profile.assign(points, 0.25);
    e.cells.assign(points, 0);
    e.cells[points / 2] = 1;
    return lattirune::writeExperiment(e);
}

// The text with `extra` put just after the first occurrence of `after`.
std::string inserted(std::string text, const std::string& after, const std::string& extra) {
    const std::size_t at = text.find(after);
    if (at != std::string::npos) text.insert(at + after.size(), extra);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: experiment_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    auto seed = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    };

    const std::string plain = defaultFile(30);
    seed("seed-plain.json", plain);
    seed("seed-1024-sites.json", defaultFile(1024));
    seed("seed-bom.json", "\xEF\xBB\xBF" + plain);

    std::string keys;
    for (int i = 0; i < 40000; ++i) keys += "\"k" + std::to_string(i) + "\": 0, ";
    seed("seed-many-keys.json", inserted(plain, "\"run\": {", keys));
    seed("seed-many-top-keys.json", inserted(plain, "{", keys));

    seed("seed-long-note.json", inserted(plain, "\"note\": \"", std::string(500000, 'x')));
    std::string escapes;
    for (int i = 0; i < 20000; ++i) escapes += "\\u00e9\\n\\ud83d\\ude00";
    seed("seed-escaped-note.json", inserted(plain, "\"note\": \"", escapes));

    std::string list = "[";
    for (int i = 0; i < 200000; ++i) list += i ? ",0" : "0";
    list += "]";
    seed("seed-long-list.json", inserted(plain, "\"profile\": ", list + ", \"x\": "));
    return 0;
}
