// Reading a document's file.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "document.h"
#include "py.h"

namespace zavlek::py {

namespace {

[[noreturn]] void raise_os_error(std::string_view message) { raise_text(PyExc_OSError, message); }

[[noreturn]] void raise_errno(int error) {
  raise_os_error(std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")");
}

}  // namespace

std::string read_file(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) raise_os_error("file name contained an unexpected NUL byte");
  const std::string name(path);
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raise_errno(errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      raise_errno(error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!valid_utf8(bytes)) raise_os_error("stream did not contain valid UTF-8");
  return bytes;
}

}  // namespace zavlek::py
