// The files found at one provenance.
#pragma once

#include "models/record.h"
#include "models/rir/provenance.h"

namespace zavlek::models::rir {

struct FileListEntry {
  Text path;
  // Kept as written: nothing checks its length or digits.
  Text sha1;

  static constexpr std::string_view kName = "FileListEntry";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&FileListEntry::path>{"path", Required},
        Field<&FileListEntry::sha1>{"sha1", Required},
    };
  }

  // One entry per path: a later entry for the same path is dropped whole.
  Text identity() const { return path; }
};

struct FileList {
  Provenance provenance;
  OrderedSet<FileListEntry> files;

  static constexpr std::string_view kName = "FileList";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&FileList::provenance>{"provenance", Required},
        Field<&FileList::files>{"files", Required},
    };
  }

  // One list per provenance key: a later list for the same provenance
  // contributes none of its files.
  ProvenanceKey identity() const { return provenance.key(); }
};

}  // namespace zavlek::models::rir
