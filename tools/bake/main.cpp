/*
 * Reads the command line into Options, runs the bake and reports how it went. Progress and the
 * summary go to standard output, errors to standard error.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "bake/baker.h"

namespace {

/// One line that rewrites itself on a terminal; in a log, a line for every tenth of the work.
void ShowProgress(size_t done, size_t total, const bake::fs::path& source) {
  // The terminal line is wiped on each call and left empty after the last source, clear for the
  // summary. In a log, the tenths are compared by whole division: of 25 sources, the third prints,
  // as 30 / 25 is 1 and 20 / 25 is 0. That needs `done` to count from 1.
  if (isatty(STDOUT_FILENO)) {
    std::printf("\r\033[K");
    if (done < total) std::printf("Baking %zu/%zu %s", done, total, source.c_str());
  } else if (done * 10 / total != (done - 1) * 10 / total) {
    std::printf("Baking %zu/%zu %s\n", done, total, source.c_str());
  }
  // The terminal line has no line break that would send it out.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bake::Options options;
  options.jobs = std::thread::hardware_concurrency();
  options.on_progress = ShowProgress;

  CLI::App command("Turns the game's drawings, sounds and data into what the app loads.");
  command.add_option("--content", options.content, "The sources")
      ->required()
      ->check(CLI::ExistingDirectory);
  command.add_option("--output", options.output, "Receives share/, baked/ and site/")->required();
  command.add_option("--application-id", options.application_id)->required();
  command.add_option("--build-number", options.build_number)->required();
  command.add_option("--shelf-url", options.shelf_url, "Where site/shelf/ will be served")
      ->required();
  command.add_option("--cache", options.cache, "Keeps results; OUTPUT/bake-cache by default")
      ->envname("LUMO_BAKE_CACHE");
  command.add_option("-j,--jobs", options.jobs,
                     "Sources baked at once; one for each core by default");
  try {
    command.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, but exits with 0. Wrong usage gives 2,
    // which tells it from the 1 of a failed bake.
    return command.exit(error) == 0 ? 0 : 2;
  }
  // Has to follow the parsing, which sets the output.
  if (options.cache.empty()) options.cache = options.output / "bake-cache";

  try {
    const bake::Report report = bake::Bake(options);
    for (const std::string& error : report.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!report.errors.empty()) return 1;
    std::printf("Content is ready: %zu sources, %zu baked anew\n", report.sources, report.baked);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
