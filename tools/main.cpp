// travex: the library's command-line tool.
//
//   travex convert IN OUT [options]   scale and convert pictures and streams
//   travex formats                    the formats and the pairs the library serves
//   travex demo [DIR]                 the test card through every kind of call
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>

#include "convert_command.h"
#include "demo_command.h"
#include "files.h"
#include "formats_command.h"
#include "option_suggestions.h"
#include "travex.h"

int main(int argc, char** argv) {
  // A write past a file-size limit fails with an error instead of a signal.
  signal(SIGXFSZ, SIG_IGN);
  travex_tool::RemovePendingOutputsOnSignals();

  CLI::App app("Scale and convert uncompressed video frames with the travex library.", "travex");
  app.set_version_flag("-V,--version", "travex " TRAVEX_VERSION_STRING);
  app.require_subcommand(1);
  app.failure_message([&app](const CLI::App*, const CLI::Error& e) {
    return std::string("travex: ") + e.what() + travex_tool::SuggestOption(app, e.what()) +
           " (see --help)\n";
  });

  travex_tool::ConvertArgs convert;
  CLI::App* convertCommand = travex_tool::AddConvertCommand(&app, &convert);
  CLI::App* formatsCommand =
      app.add_subcommand("formats", "List the formats and the pairs the library converts");
  std::string demoDir = "build/demo";
  CLI::App* demoCommand = app.add_subcommand(
      "demo", "Run the built-in test card through every kind of call; write a contact sheet");
  demoCommand->add_option("DIR,--out", demoDir, "Folder for the pictures")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  }

  try {
    if (*convertCommand) travex_tool::RunConvert(convert);
    if (*formatsCommand) travex_tool::PrintFormats(stdout);
    if (*demoCommand) travex_tool::RunDemo(demoDir);
    if (std::fflush(stdout) != 0) travex_tool::ThrowSystemError("standard output", "cannot write");
  } catch (const travex_tool::ToolError& e) {
    std::fprintf(stderr, "travex: %s\n", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "travex: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "travex: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "travex: failed for a reason without a message\n");
    return 1;
  }
  return 0;
}
