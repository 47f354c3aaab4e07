#include "models/rir/provenance.h"

namespace zavlek::models::rir {

ProvenanceKey Provenance::key() const {
  switch (form.index()) {
    case kRepository: {
      const auto& p = std::get<kRepository>(form);
      return {kRepository, p.vcs_info.url, p.resolved_revision};
    }
    case kArtifact:
      return {kArtifact, std::get<kArtifact>(form).source_artifact.url, Text{}};
    default:
      return {kUnknown, Text{}, Text{}};
  }
}

bool Provenance::from_content(reading::EventReader& r, const reading::Content& c, Provenance& out) {
  // Each form reads into a fresh record, so a failed attempt leaves nothing
  // behind; its error is replaced by the next attempt's or the final one.
  {
    RepositoryProvenance p;
    if (read_record_content(r, c, p)) {
      out.form.emplace<kRepository>(std::move(p));
      return true;
    }
  }
  {
    ArtifactProvenance p;
    if (read_record_content(r, c, p)) {
      out.form.emplace<kArtifact>(std::move(p));
      return true;
    }
  }
  if (c.kind == reading::Content::Kind::Unit) {
    out.form.emplace<kUnknown>();
    return true;
  }
  return r.fail("data did not match any variant of untagged enum Provenance");
}

}  // namespace zavlek::models::rir
