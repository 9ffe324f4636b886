#include "output.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace tasty::detail {

namespace {

// Writes all of the text and flushes the stream; errno tells why it failed.
bool writeAll(std::FILE* stream, std::string_view text) {
  errno = 0;
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

void writeOutput(std::string_view text) {
  if (writeAll(stdout, text)) return;
  const int error = errno != 0 ? errno : EIO;
  throw OutputError("cannot write to standard output: " + std::generic_category().message(error));
}

bool writeError(std::string_view text) {
  return writeAll(stderr, text);
}

}  // namespace tasty::detail
