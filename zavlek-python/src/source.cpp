// Reading a document's file.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::string read_file(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) raise_os_error("file name contained an unexpected NUL byte");
  const std::string name(path);
  int fd;
  while ((fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
    if (errno != EINTR) raise_errno(errno);
    // Interrupted by a signal: its handler runs now (else Ctrl-C or an
    // alarm could never end a read that blocks, as on a FIFO), and what it
    // raises ends the read.
    check_signals();
  }
  const Descriptor file{fd};

  // One buffer of the size the file has now; it grows only if the file
  // grew meanwhile (or has no size, like a pipe).
  std::string bytes;
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
  }
  std::size_t filled = 0;
  char more[65536];
  for (;;) {
    const bool room = filled < bytes.size();
    char* into = room ? bytes.data() + filled : more;
    const std::size_t wanted = room ? bytes.size() - filled : sizeof more;
    const ssize_t n = ::read(fd, into, wanted);
    if (n < 0) {
      if (errno != EINTR) raise_errno(errno);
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
  }
  bytes.resize(filled);  // the file may have shrunk
  if (!valid_utf8(bytes)) raise_os_error("stream did not contain valid UTF-8");
  return bytes;
}

}  // namespace zavlek::py
