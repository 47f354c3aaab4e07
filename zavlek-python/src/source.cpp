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

// What a system call that may wait returned, and its errno.
struct Outcome {
  ssize_t result;
  int error;
};

// Makes `call` (an open or a read) without the interpreter lock: a FIFO or
// a pipe may keep it waiting for ever, and no other thread may stop for
// that. Its errno is kept before the lock is taken back, which may change
// errno; signals are looked at, and errors raised, with the lock held.
template <class F>
Outcome waiting(F&& call) {
  return without_interpreter_lock([&] {
    const ssize_t result = call();
    return Outcome{result, result < 0 ? errno : 0};
  });
}

}  // namespace

std::string read_file(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) raise_os_error("file name contained an unexpected NUL byte");
  const std::string name(path);
  int fd;
  for (;;) {
    const Outcome opened = waiting([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); });
    if (opened.result >= 0) {
      fd = static_cast<int>(opened.result);
      break;
    }
    if (opened.error != EINTR) raise_errno(opened.error);
    // Interrupted by a signal: its handler runs now (else Ctrl-C or an
    // alarm could never end a read that blocks, as on a FIFO), and what it
    // raises ends the read.
    check_signals();
  }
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
    const Outcome got = waiting([&] { return ::read(fd, into, wanted); });
    const ssize_t n = got.result;
    if (n < 0) {
      if (got.error != EINTR) raise_errno(got.error);
      check_signals();
      continue;
    }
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
