// Reading a document's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/utf8.h"
#include "document.h"
#include "interpreted.h"
#include "py.h"

namespace zavlek::py {

namespace {

[[noreturn]] void raise_os_error(std::string_view message) { raise_text(PyExc_OSError, message); }

[[noreturn]] void raise_errno(int error) {
  raise_os_error(std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")");
}

// Closes the file however reading ends.
struct Descriptor {
  int fd;
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::close(fd); }
};

constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// What `call` (an open or a read) returns, made without the interpreter
// lock: a FIFO or a pipe may keep it waiting for ever, and no other thread
// may stop for that. Its errno is kept before the lock is taken back, which
// may change errno; errors are raised, and signals looked at, with the lock
// held. A call that a signal interrupted is made again once the signal's
// handlers have run (else Ctrl-C or an alarm could never end a read that
// blocks, as on a FIFO); what they raise ends it.
template <class F>
ssize_t waited(F&& call) {
  struct Outcome {
    ssize_t result;
    int error;
  };
  for (;;) {
    const Outcome outcome = without_interpreter_lock([&] {
      const ssize_t result = call();
      return Outcome{result, result < 0 ? errno : 0};
    });
    if (outcome.result >= 0) return outcome.result;
    if (outcome.error != EINTR) raise_errno(outcome.error);
    check_signals();
  }
}

}  // namespace

std::string read_file(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) raise_os_error("file name contained an unexpected NUL byte");
  const std::string name(path);
  const int fd = static_cast<int>(waited([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }));
  const Descriptor file{fd};

  // A regular file gets one buffer of the size it has now, once its first
  // block is known to be text; the buffer grows only if the file grew
  // meanwhile. Other files (a pipe, a device) grow theirs as they go. The
  // text is checked as it arrives, so that what is not text (a device of
  // random bytes, an archive) fails after its first block.
  std::size_t size = 0;
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    size = static_cast<std::size_t>(status.st_size);
  }
  std::string bytes;
  std::size_t filled = 0;
  std::size_t checked = 0;  // the bytes before are whole characters of valid UTF-8
  char more[65536];
  for (;;) {
    const bool room = filled < bytes.size();
    char* into = room ? bytes.data() + filled : more;
    const std::size_t wanted = room ? bytes.size() - filled : sizeof more;
    const ssize_t n = waited([&] { return ::read(fd, into, wanted); });
    if (n == 0) break;
    if (room) {
      filled += static_cast<std::size_t>(n);
    } else {
      bytes.append(more, static_cast<std::size_t>(n));
      filled = bytes.size();
    }
    const std::size_t whole =
        checked + base::utf8::whole_prefix(std::string_view(bytes).substr(checked, filled - checked));
    if (!base::utf8::is_valid(std::string_view(bytes).substr(checked, whole - checked))) raise_os_error(kNotUtf8);
    checked = whole;
    if (size > filled) bytes.resize(size);
    size = 0;
  }
  bytes.resize(filled);  // the file may have shrunk
  // A character cut short at the end.
  if (!base::utf8::is_valid(std::string_view(bytes).substr(checked))) raise_os_error(kNotUtf8);
  return bytes;
}

}  // namespace zavlek::py
