// The placeholder application: writes the rendering of the text "Ignorar" and
// a line feed to standard output.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "prelude/show.hpp"
#include "prelude/text.hpp"

int main() {
  // A reader that has gone away is a write error to report, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);

  const std::string line = prelude::toUtf8(prelude::show(prelude::Text(U"Ignorar"))) + "\n";
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
    const int err = errno;
    std::fprintf(stderr, "vandrel-app: cannot write to standard output: %s\n",
                 err != 0 ? std::strerror(err) : "write error");
    return 1;
  }
  return 0;
}
