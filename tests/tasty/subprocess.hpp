// Runs a program as a child process and captures what it writes.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;      // the exit status, -1 when it did not exit normally
  bool killed = false;  // it ran past the time limit and was killed
};

// Where the program's standard output goes.
enum class StandardOutput {
  Pipe,        // read into ProgramRun::out
  Terminal,    // a pseudo-terminal, read into out with its "\r\n" line ends as "\n"
  Full,        // /dev/full: every write fails
  Closed,      // no standard output at all
  ReaderGone,  // a pipe whose reading end is closed before the program starts
};

// Runs `program` with `args`, in the test's own environment without its
// TASTY_ variables and with `environment` added; kills it after `limit`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& environment = {},
                      std::chrono::seconds limit = std::chrono::seconds(120),
                      StandardOutput output = StandardOutput::Pipe);

}  // namespace testing_support
