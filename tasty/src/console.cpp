// The listing and the console reporter: runs the selected cases on worker
// threads and reports them in tree order as they end.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "output.hpp"
#include "plan.hpp"
#include "tasty/hunit.hpp"
#include "tasty/ingredients.hpp"

namespace tasty {

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

std::string joinPath(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '.';
    joined += part;
  }
  return joined;
}

struct Result {
  enum class Kind { Ok, Fail, Timeout } kind = Kind::Ok;
  std::string text;               // the failure text
  std::optional<double> seconds;  // none for a case that threw
};

Result runBody(const std::function<void()>& body, Clock::time_point started) {
  Result result;
  try {
    body();
    result.seconds = secondsBetween(started, Clock::now());
  } catch (const hunit::HUnitFailure& failure) {
    result.seconds = secondsBetween(started, Clock::now());
    result.kind = Result::Kind::Fail;
    result.text = failure.what();
  } catch (const std::exception& e) {
    result.kind = Result::Kind::Fail;
    result.text = std::string("Exception: ") + e.what();
  } catch (...) {
    result.kind = Result::Kind::Fail;
    result.text = "Exception: unknown exception";
  }
  return result;
}

// What the workers and the reporting thread share, under one mutex. A worker
// whose case timed out is left behind: when its case ever ends, it finds the
// case settled and ends without taking another one, since a replacement took
// its place.
struct Shared {
  enum class State { Pending, Running, Done, TimedOut };

  explicit Shared(std::vector<TestTree> cs)
      : cases(std::move(cs)),
        state(cases.size(), State::Pending),
        started(cases.size()),
        worker(cases.size()),
        results(cases.size()) {}

  const std::vector<TestTree> cases;
  std::mutex mutex;
  std::condition_variable settledOne;
  std::size_t next = 0;  // the first case not yet started
  bool stopping = false;
  std::vector<State> state;
  std::vector<Clock::time_point> started;
  std::vector<std::size_t> worker;
  std::vector<Result> results;
  std::vector<std::size_t> running;  // not yet settled
  std::size_t failed = 0;
  std::size_t settled = 0;

  bool isSettled(std::size_t i) const {
    return state[i] == State::Done || state[i] == State::TimedOut;
  }

  bool casesWait() const { return !stopping && next < cases.size(); }

  void settle(std::size_t i, State how, Result result) {
    std::erase(running, i);
    state[i] = how;
    if (result.kind != Result::Kind::Ok) ++failed;
    results[i] = std::move(result);
    ++settled;
    settledOne.notify_all();
  }

  // Runs the first case not yet started, with the mutex released meanwhile;
  // false when the case timed out (and its thread was left behind).
  bool runNext(std::unique_lock<std::mutex>& lock, std::size_t self) {
    const std::size_t i = next++;
    const Clock::time_point now = Clock::now();
    state[i] = State::Running;
    started[i] = now;
    worker[i] = self;
    running.push_back(i);
    lock.unlock();
    Result result = runBody(cases[i].body(), now);
    lock.lock();
    if (state[i] == State::TimedOut) return false;
    settle(i, State::Done, std::move(result));
    return true;
  }
};

void work(const std::shared_ptr<Shared>& shared, std::size_t self) {
  std::unique_lock lock(shared->mutex);
  while (shared->casesWait()) {
    if (!shared->runNext(lock, self)) return;
  }
}

// Runs the cases for the reporting thread, from which it is used.
//
// Workers start only as they are needed. While cases wait and every running
// case has run for growAfter, the number of cases at work doubles, up to
// numThreads: trivial cases never need a second one, slow ones soon have all.
//
// Without a time limit, and when every case is reported, the reporting thread
// runs the cases itself until the first workers join: a case that never ends
// stops the report at its line whichever thread runs it. A supervisor thread
// watches for the growth meanwhile. With a time limit, a case that runs too
// long must be left behind while the report goes on, so the cases run on
// workers only, and the reporting thread watches both the deadlines and the
// growth.
class Runner {
 public:
  static constexpr std::chrono::milliseconds growAfter{1};
  static constexpr std::size_t reportingThread = detail::Plan::none;

  Runner(std::vector<TestTree> cases, std::optional<Timeout> timeout, std::size_t numThreads,
         bool everyCaseReported)
      : shared_(std::make_shared<Shared>(std::move(cases))),
        timeout_(std::move(timeout)),
        numThreads_(std::max<std::size_t>(numThreads, 1)) {
    std::lock_guard lock(shared_->mutex);
    if (timeout_ && timeout_->length.count() == 0) {
      // Every case is out of time before it starts: none runs, none has a time.
      for (std::size_t i = 0; i < shared_->cases.size(); ++i) {
        shared_->settle(i, Shared::State::TimedOut,
                        {Result::Kind::Timeout, "Timed out after " + timeout_->text, std::nullopt});
      }
      shared_->next = shared_->cases.size();
      return;
    }
    if (shared_->cases.empty()) return;
    runsHere_ = !timeout_ && everyCaseReported;
    if (!runsHere_) {
      spawn();
    } else if (numThreads_ > 1) {
      // When the system refuses the thread, the reporting thread runs every
      // case itself.
      try {
        supervisor_ = std::thread([this] { supervise(); });
      } catch (const std::system_error&) {
      }
    }
  }

  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  ~Runner() {
    std::unique_lock lock(shared_->mutex);
    const bool unfinished = shared_->settled < shared_->cases.size();
    shared_->stopping = true;
    stopped_.notify_all();
    lock.unlock();
    if (supervisor_.joinable()) supervisor_.join();
    for (std::thread& t : threads_) {
      if (!t.joinable()) continue;
      if (unfinished) {
        t.detach();
        detail::noteThreadsLeftBehind();
      } else {
        t.join();
      }
    }
  }

  // Waits for case i to end or time out and returns its result.
  Result result(std::size_t i) {
    std::unique_lock lock(shared_->mutex);
    waitUntil(lock, [&] { return shared_->isSettled(i); });
    return shared_->results[i];
  }

  // Waits for the first failure or the end of all cases; whether all passed.
  bool allPass() {
    std::unique_lock lock(shared_->mutex);
    waitUntil(lock,
              [&] { return shared_->failed > 0 || shared_->settled == shared_->cases.size(); });
    return shared_->failed == 0;
  }

 private:
  // The members below are used with the mutex held.

  void spawn() {
    threads_.emplace_back(work, shared_, threads_.size());
    ++live_;
  }

  std::size_t atWork() const { return live_ + (busyHere_ ? 1 : 0); }

  // Adds workers when every case at work has been running for growAfter
  // (and as long since the last growth); else the time to look again, or
  // nothing when no growth can come. When the system refuses a thread, the
  // run goes on with those it has.
  std::optional<Clock::time_point> growWhenBusy(Clock::time_point now) {
    if (!shared_->casesWait() || atWork() >= numThreads_) return std::nullopt;
    Clock::time_point busySince = lastGrowth_;
    for (const std::size_t i : shared_->running) {
      busySince = std::max(busySince, shared_->started[i]);
    }
    // Nothing runs while a new worker starts: its case could start now.
    if (shared_->running.empty()) busySince = now;
    if (busySince + growAfter > now) return busySince + growAfter;
    lastGrowth_ = now;
    const std::size_t more =
        std::min({atWork(), numThreads_ - atWork(), shared_->cases.size() - shared_->next});
    try {
      for (std::size_t k = 0; k < more; ++k) spawn();
    } catch (const std::system_error&) {
      numThreads_ = atWork();
    }
    return now + growAfter;
  }

  // Workers start their cases without telling the reporting thread, so it
  // wakes by itself to look: a case that starts while none runs ends its time
  // no sooner than a whole time limit from now.
  template <class Done>
  void waitUntil(std::unique_lock<std::mutex>& lock, Done done) {
    while (!done()) {
      if (runsHere_ && live_ == 0 && shared_->casesWait()) {
        busyHere_ = true;
        shared_->runNext(lock, reportingThread);
        busyHere_ = false;
        continue;
      }
      const Clock::time_point now = Clock::now();
      std::optional<Clock::time_point> wake;
      const auto atLatest = [&wake](Clock::time_point t) {
        if (!wake || t < *wake) wake = t;
      };
      if (timeout_) {
        for (const std::size_t i : std::vector<std::size_t>(shared_->running)) {
          const Clock::time_point deadline = shared_->started[i] + timeout_->length;
          if (deadline <= now) {
            timeOut(i, now);
          } else {
            atLatest(deadline);
          }
        }
        if (done()) break;
        if (shared_->running.empty()) atLatest(now + timeout_->length);
      }
      if (const auto look = growWhenBusy(now)) atLatest(*look);
      if (wake) {
        shared_->settledOne.wait_until(lock, *wake);
      } else {
        shared_->settledOne.wait(lock);
      }
    }
  }

  // While the reporting thread runs the cases: adds the workers that the
  // cases need until there is nothing more to add.
  void supervise() {
    std::unique_lock lock(shared_->mutex);
    while (const auto look = growWhenBusy(Clock::now())) stopped_.wait_until(lock, *look);
  }

  // Settles a case that ran past its time; its thread cannot be stopped, so
  // it is left behind and a new worker takes its place.
  void timeOut(std::size_t i, Clock::time_point now) {
    Result result{Result::Kind::Timeout, "Timed out after " + timeout_->text,
                  secondsBetween(shared_->started[i], now)};
    threads_[shared_->worker[i]].detach();
    detail::noteThreadsLeftBehind();
    --live_;
    shared_->settle(i, Shared::State::TimedOut, std::move(result));
    if (shared_->casesWait()) spawn();
  }

  std::shared_ptr<Shared> shared_;
  std::optional<Timeout> timeout_;
  std::size_t numThreads_;
  bool runsHere_ = false;  // the reporting thread runs cases until workers start
  bool busyHere_ = false;  // and it is running one now
  std::size_t live_ = 0;   // workers not left behind
  Clock::time_point lastGrowth_;
  std::vector<std::thread> threads_;
  std::condition_variable stopped_;  // wakes the supervisor at the end
  std::thread supervisor_;
};

// Standard output, with the report's colours when they are on.
class Console {
 public:
  static constexpr const char* green = "\x1b[32;22m";
  static constexpr const char* brightRed = "\x1b[91;1m";
  static constexpr const char* red = "\x1b[31;22m";

  explicit Console(bool colored) : colored_(colored) {}

  void put(const std::string& text) { buffer_ += text; }
  void put(const std::string& text, const char* colour) {
    if (colored_) buffer_ += colour;
    buffer_ += text;
    if (colored_) buffer_ += "\x1b[m";
  }
  void flush() {
    detail::writeOutput(buffer_);
    buffer_.clear();
  }

 private:
  bool colored_;
  std::string buffer_;
};

bool useColor(UseColor color) {
  if (color != UseColor::Auto) return color == UseColor::Always;
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) == 1 && !(term != nullptr && std::string(term) == "dumb");
}

std::string formatSeconds(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// The failure text with every line indented; trailing newlines dropped.
std::string indentLines(std::string text, std::size_t indent) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string blanks(indent, ' ');
  std::string out = blanks;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += blanks;
  }
  return out;
}

// Prints the headings of the groups above a case that are not printed yet,
// outermost first.
class Headings {
 public:
  explicit Headings(const detail::Plan& plan) : plan_(plan), printed_(plan.groups.size(), false) {}

  void printAbove(const detail::Plan::Case& c, Console& console) {
    std::vector<std::size_t> missing;
    for (std::size_t g = c.group; g != detail::Plan::none && !printed_[g];
         g = plan_.groups[g].parent) {
      missing.push_back(g);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      const detail::Plan::Group& group = plan_.groups[*it];
      console.put(std::string(2 * group.level, ' ') + group.name + "\n");
      printed_[*it] = true;
    }
  }

 private:
  const detail::Plan& plan_;
  std::vector<bool> printed_;
};

bool runConsole(const Options& options, const TestTree& tree) {
  const detail::Plan plan = detail::selectCases(tree, options.pattern.get());
  const Clock::time_point begin = Clock::now();
  std::vector<TestTree> cases;
  std::size_t widest = 0;
  for (const detail::Plan::Case& c : plan.cases) {
    cases.push_back(c.tree);
    widest = std::max(widest, 2 * c.level + detail::displayWidth(c.tree.name()));
  }
  Runner runner(std::move(cases), options.timeout, options.numThreads, !options.quiet);
  if (options.quiet) return runner.allPass();

  Console console(useColor(options.color));
  Headings headings(plan);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < plan.cases.size(); ++i) {
    const detail::Plan::Case& c = plan.cases[i];
    const std::string line =
        std::string(2 * c.level, ' ') + c.tree.name() + ": " +
        std::string(widest - 2 * c.level - detail::displayWidth(c.tree.name()), ' ');
    if (!options.hideSuccesses) {
      headings.printAbove(c, console);
      console.put(line);
      console.flush();
    }
    const Result result = runner.result(i);
    if (result.kind == Result::Kind::Ok && options.hideSuccesses) continue;
    if (result.kind != Result::Kind::Ok) ++failed;
    if (options.hideSuccesses) {
      headings.printAbove(c, console);
      console.put(line);
    }
    const char* colour = result.kind == Result::Kind::Ok ? Console::green : Console::brightRed;
    console.put(result.kind == Result::Kind::Ok     ? "OK"
                : result.kind == Result::Kind::Fail ? "FAIL"
                                                    : "TIMEOUT",
                colour);
    if (result.seconds && (*result.seconds >= 0.01 || result.kind == Result::Kind::Timeout)) {
      console.put(" (" + formatSeconds(*result.seconds) + "s)", colour);
    }
    console.put("\n");
    if (result.text.find_first_not_of('\n') != std::string::npos) {
      console.put(indentLines(result.text, 2 * (c.level + 1)), Console::red);
      console.put("\n");
    }
    console.flush();
  }
  const std::string total = std::to_string(plan.cases.size());
  const std::string time = " (" + formatSeconds(secondsBetween(begin, Clock::now())) + "s)";
  console.put("\n");
  if (failed == 0) {
    console.put("All " + total + " tests passed" + time, Console::green);
  } else {
    console.put(std::to_string(failed) + " out of " + total + " tests failed" + time,
                Console::brightRed);
  }
  console.put("\n");
  console.flush();
  return failed == 0;
}

}  // namespace

Ingredient listingTests() {
  return {"listing", [](const Options& options, const TestTree& tree) -> std::optional<bool> {
            if (!options.listTests) return std::nullopt;
            const detail::Plan plan = detail::selectCases(tree, options.pattern.get());
            std::string out;
            for (const detail::Plan::Case& c : plan.cases) out += joinPath(plan.path(c)) + "\n";
            detail::writeOutput(out);
            return true;
          }};
}

Ingredient consoleTestReporter() {
  return {"console", [](const Options& options, const TestTree& tree) -> std::optional<bool> {
            return runConsole(options, tree);
          }};
}

}  // namespace tasty
