// End-to-end tests of vandrel-app: what reaches standard output and standard
// error, and the exit status, for each kind of standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kLine = "\"Ignorar\"\n";

std::string readAll(int fd) {
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string stderrText;
};

// Runs the program with `stdoutFd` as its standard output and SIGPIPE at its
// default action, so that the program must ignore it itself.
Outcome run(int stdoutFd) {
  int err[2];
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  char* argv[] = {const_cast<char*>(VANDREL_APP), nullptr};
  char* envp[] = {nullptr};
  pid_t pid;
  EXPECT_EQ(posix_spawn(&pid, VANDREL_APP, &actions, &attr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(err[1]);

  Outcome r;
  r.stderrText = readAll(err[0]);
  close(err[0]);
  int wstatus = 0;
  EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  return r;
}

TEST(App, WritesTheTenBytesToAFile) {
  char path[] = "/tmp/vandrel-app-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  Outcome r = run(fd);
  lseek(fd, 0, SEEK_SET);
  EXPECT_EQ(readAll(fd), kLine);
  close(fd);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.stderrText, "");
}

TEST(App, WritesTheTenBytesToAPipe) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  // The reader learns of the end of the output once the program has exited.
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  Outcome r = run(out[1]);
  close(out[1]);
  EXPECT_EQ(readAll(out[0]), kLine);
  close(out[0]);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.stderrText, "");
}

// A failed write is reported on one line of standard error, with exit status 1.
void expectWriteError(const Outcome& r, const std::string& reason) {
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.stderrText, "vandrel-app: cannot write to standard output: " + reason + "\n");
}

TEST(App, ReportsAFullDevice) {
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  Outcome r = run(fd);
  close(fd);
  expectWriteError(r, "No space left on device");
}

TEST(App, ReportsAClosedPipe) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);
  Outcome r = run(out[1]);
  close(out[1]);
  expectWriteError(r, "Broken pipe");
}

}  // namespace
