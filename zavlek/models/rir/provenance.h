// Where scanned source code came from: a repository at a resolved revision,
// a downloaded artifact, or nothing known. The text carries no marker of the
// form, so a value is buffered whole and the forms are tried in turn.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <variant>

#include "models/record.h"
#include "models/rir/remote_artifact.h"
#include "models/rir/vcs_info.h"

namespace zavlek::models::rir {

// Source code checked out of a repository. Read only from a buffer.
struct RepositoryProvenance {
  VcsInfo vcs_info;
  Text resolved_revision;

  static constexpr std::string_view kName = "RepositoryProvenance";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&RepositoryProvenance::vcs_info>{"vcs_info", Required},
        Field<&RepositoryProvenance::resolved_revision>{"resolved_revision", Required},
    };
  }
};

// Source code taken from a downloadable artifact. Read only from a buffer.
struct ArtifactProvenance {
  RemoteArtifact source_artifact;

  static constexpr std::string_view kName = "ArtifactProvenance";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&ArtifactProvenance::source_artifact>{"source_artifact", Required},
    };
  }
};

// What tells two provenances apart where scan results and file lists are
// kept one per provenance: the form number, then the repository's URL and
// resolved revision or the artifact's URL (empty texts where a form has
// fewer parts). The other fields (VCS type, revision, path, artifact hash)
// take no part.
using ProvenanceKey = std::tuple<std::uint64_t, Text, Text>;

struct Provenance {
  enum Form : std::size_t { kRepository = 0, kArtifact = 1, kUnknown = 2 };

  // Alternatives in the order they are tried; the index is the form number.
  std::variant<RepositoryProvenance, ArtifactProvenance, std::monostate> form{std::in_place_index<kUnknown>};

  ProvenanceKey key() const;

  // Interprets a buffered value: the repository form, else the artifact
  // form, else a null as unknown. The errors of the failed forms are not
  // shown; the message has no position of its own, so the record holding
  // the provenance gives it its own.
  static bool from_content(reading::EventReader& r, const reading::Content& c, Provenance& out);
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

// Equality of every field of the chosen form (for records that compare as
// a whole); the key above is the narrower identity.
template <>
struct Value<rir::Provenance> {
  static std::size_t hash(const rir::Provenance& v) {
    std::uint64_t h = reading::seeded_hash(static_cast<std::uint64_t>(v.form.index()));
    return std::visit(
        [&](const auto& form) -> std::size_t {
          if constexpr (std::is_same_v<std::decay_t<decltype(form)>, std::monostate>)
            return h;
          else
            return reading::hash_combine(h, value_hash(form));
        },
        v.form);
  }
  static bool equal(const rir::Provenance& a, const rir::Provenance& b) {
    if (a.form.index() != b.form.index()) return false;
    return std::visit(
        [&](const auto& form) -> bool {
          using F = std::decay_t<decltype(form)>;
          if constexpr (std::is_same_v<F, std::monostate>)
            return true;
          else
            return value_equal(form, std::get<F>(b.form));
        },
        a.form);
  }
};

template <>
struct Codec<rir::Provenance> {
  static constexpr std::string_view hint = "Provenance";
  using RecordsOf = std::tuple<rir::RepositoryProvenance, rir::ArtifactProvenance>;
  static bool read(reading::EventReader& r, rir::Provenance& out) {
    // A buffering error (a local tag, the nesting or repetition limit) keeps
    // the position of the node where it arose.
    reading::Content c;
    return reading::Content::read(r, c) && rir::Provenance::from_content(r, c, out);
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, rir::Provenance& out) {
    return rir::Provenance::from_content(r, c, out);
  }
  // No marker of the form is written; unknown is null.
  template <class W>
  static bool write(W& w, const rir::Provenance& v, std::string_view) {
    return std::visit(
        [&](const auto& form) -> bool {
          if constexpr (std::is_same_v<std::decay_t<decltype(form)>, std::monostate>)
            return w.null();
          else
            return write_record(w, form, std::decay_t<decltype(form)>::kName);
        },
        v.form);
  }
};

}  // namespace zavlek::models
