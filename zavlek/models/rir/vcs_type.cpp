#include "models/rir/vcs_type.h"

#include <array>

namespace zavlek::models::rir {

VcsType VcsType::create(Text text) {
  static constexpr std::array<std::string_view, 10> kKnown{"hg",     "git",     "svn",      "repo",      "github",
                                                           "gitlab", "gitrepo", "git-repo", "mercurial", "subversion"};
  // Compared with ASCII letters folded to lower case; any other byte must
  // match as it is, so non-ASCII text never matches.
  for (std::string_view known : kKnown) {
    if (known.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == known[i];
    }
    if (same) return VcsType{text};
  }
  return VcsType{};
}

}  // namespace zavlek::models::rir
