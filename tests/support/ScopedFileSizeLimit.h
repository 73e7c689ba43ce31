#pragma once
// A full disk for the length of a scope, so that tests can make a write fail even as root.

#include <sys/resource.h>

#include <csignal>
#include <optional>

// Lowers the size up to which this process may write a file, as a full disk would stop it. The
// signal that would end the process is ignored meanwhile, so writes fail with an error instead,
// unless the test leaves it as the program set it (to see that the program ignores it itself).
class ScopedFileSizeLimit {
 public:
  enum class Signal { Ignored, AsTheProgramSetIt };

  explicit ScopedFileSizeLimit(rlim_t bytes, Signal signal = Signal::Ignored) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
    if (signal == Signal::Ignored) previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    if (previousHandler_) std::signal(SIGXFSZ, *previousHandler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  std::optional<void (*)(int)> previousHandler_;
};
