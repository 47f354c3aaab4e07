// Writes a generated RIR result of about the given size to a file.
//
//   zavlek_generate_rir MEGABYTES FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "generate_rir.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MEGABYTES FILE\n", argv[0]);
    return 2;
  }
  std::size_t bytes = std::strtoull(argv[1], nullptr, 10) << 20;
  zavlek::bench::RirShape shape = zavlek::bench::rir_shape_for_size(bytes);
  std::string text = zavlek::bench::generate_rir_result(shape);
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::printf("%s: %.1f MB, about %zu packages\n", argv[2], text.size() / 1048576.0, shape.packages);
  return 0;
}
