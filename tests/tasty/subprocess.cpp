/*
 * Builds the child's environment and arguments, opens the descriptors the chosen output mode
 * needs, and spawns the program with them as its standard streams. A single poll loop then
 * collects both streams until each has ended or the deadline passes, and the child is reaped
 * before the result is returned. Setup failures are thrown as std::runtime_error, while a failing
 * child is reported through the result.
 */
#include "subprocess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

extern char** environ;

namespace testing_support {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      std::chrono::seconds limit, StandardOutput output) {
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& given : environment) replaced = replaced || given.first == name;
    // The prefix filter applies to inherited entries only, so a TASTY_ variable given in
    // `environment` still reaches the child. Dropping overridden names here keeps a name from
    // appearing twice with two values.
    if (!name.starts_with("TASTY_") && !replaced) envText.push_back(entry);
  }
  for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  // The pointers refer into the strings themselves, so argText and envText must stay alive and
  // unchanged until posix_spawn returns. Both arrays need the closing null.
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argv = pointers(argText);
  std::vector<char*> envp = pointers(envText);

  // [0] is read here (-1: nothing to read), [1] is the child's end.
  int outPipe[2] = {-1, -1}, errPipe[2];
  if (pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  switch (output) {
    case StandardOutput::Terminal:
      outPipe[0] = posix_openpt(O_RDWR | O_NOCTTY);
      if (outPipe[0] < 0 || grantpt(outPipe[0]) != 0 || unlockpt(outPipe[0]) != 0) {
        throw std::runtime_error("no pseudo-terminal");
      }
      outPipe[1] = open(ptsname(outPipe[0]), O_RDWR | O_NOCTTY);
      break;
    case StandardOutput::Full:
      outPipe[1] = open("/dev/full", O_WRONLY);
      if (outPipe[1] < 0) throw std::runtime_error("no /dev/full");
      break;
    case StandardOutput::Pipe:
    case StandardOutput::ReaderGone:
      if (pipe(outPipe) != 0) throw std::runtime_error("pipe failed");
      if (output == StandardOutput::ReaderGone) {
        // With no reader left, the child's writes raise SIGPIPE or fail with EPIPE.
        close(outPipe[0]);
        outPipe[0] = -1;
      }
      break;
    case StandardOutput::Closed:
      break;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outPipe[1] >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // These closes run after the dup2 actions, which still need the original descriptors.
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
    if (fd >= 0) posix_spawn_file_actions_addclose(&actions, fd);
  }
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own writing ends, or the reads below would never see end of file.
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);

  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // poll ignores a negative descriptor and sets its revents to 0, so an absent or finished stream
  // can keep its slot.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = outPipe[0] >= 0 ? 2 : 1;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      run.killed = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        // Reading both streams in turn keeps the child from blocking on a full pipe.
        sinks[k]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // Zero is end of file; a pseudo-terminal on Linux instead fails with EIO once its other
        // end is closed, so errors end the stream too.
        close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (output == StandardOutput::Terminal) std::erase(run.out, '\r');
  // A child ended by a signal, including the SIGKILL above, leaves status at -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace testing_support
