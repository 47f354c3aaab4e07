// The document kinds of RIR and the records each holds, for the code that
// is compiled once (models/document.h): the header of each kind's root
// includes this one, so that every unit that reads or writes a document
// calls the code of its records instead of compiling it again. Each list
// below is compiled by one unit named after it: ZAVLEK_SCANNER_RUN_RECORDS
// by models/rir/scanner_run.cpp, a kind's root list (..._ROOT_RECORDS, or
// the kind's only list) with the kind's loader by the root's unit
// (models/rir/rir_result.cpp); and its Python writers by the unit of the
// same name in the Python module's src/record_writers/. A record held by two kinds is listed with the
// smaller one: a result holds its repository's configuration, whose records
// are compiled with the configuration.
//
// A record added to a kind goes into one of its lists; left out, it still
// works, but every unit that uses it compiles its reader and writers again
// (the test CompiledOnce says which). A new kind is a list here, in
// ZAVLEK_RIR_RECORDS, and its loader declared below.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/document.h"
#include "models/record.h"

namespace zavlek::json {
template <class Out>
class BasicJsonWriter;
class GrowingText;
}  // namespace zavlek::json

// One record a name, as many names a line as fit; not reformatted.
// clang-format off
#define ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(X) X(LicenseClassifications) X(LicenseCategorization) X(LicenseCategory)

// A kind with many records has them in groups, each compiled in a unit of
// its own that reads only the headers it needs: a change to a record then
// compiles its group and the groups of its holders again, not the whole
// document. The text locations stand with the configuration's root, whose
// snippet choices hold them; the parts of its own that hold none, apart.
#define ZAVLEK_REPOSITORY_CONFIGURATION_ROOT_RECORDS(X)                                                     \
  X(RepositoryConfiguration) X(SnippetChoices) X(SnippetChoice) X(SnippetChoiceCriteria) X(SnippetChoiceGiven) \
  X(SnippetProvenance) X(TextLocation)
#define ZAVLEK_REPOSITORY_CONFIGURATION_PART_RECORDS(X)                                                     \
  X(Curations) X(Excludes) X(Hash) X(Includes) X(IssueResolution) X(LicenseChoices) X(LicenseFindingCuration) \
  X(PackageConfiguration) X(PackageCuration) X(PackageCurationData) X(PackageLicenseChoice)                 \
  X(PackageManagerConfiguration) X(PathExclude) X(PathInclude) X(RemoteArtifact)                             \
  X(RepositoryAnalyzerConfiguration) X(Resolutions) X(RuleViolationResolution) X(ScopeExclude)               \
  X(SpdxLicenseChoice) X(VcsInfoCurationData) X(VcsMatcher) X(VulnerabilityResolution)
#define ZAVLEK_REPOSITORY_CONFIGURATION_RECORDS(X) \
  ZAVLEK_REPOSITORY_CONFIGURATION_ROOT_RECORDS(X) ZAVLEK_REPOSITORY_CONFIGURATION_PART_RECORDS(X)

#define ZAVLEK_RIR_RESULT_ROOT_RECORDS(X) X(RirResult) X(BaseRun) X(Environment) X(Issue) X(Repository) X(VcsInfo)
#define ZAVLEK_ANALYZER_RUN_RECORDS(X)                                                                       \
  X(AnalyzerRun) X(AnalyzerConfiguration) X(AnalyzerResult) X(DependencyGraph) X(DependencyGraphEdge)         \
  X(DependencyGraphNode) X(DependencyReference) X(Package) X(PackageReference) X(ProcessedDeclaredLicense)    \
  X(Project) X(RootDependencyIndex) X(Scope)
#define ZAVLEK_SCANNER_CONFIGURATION_RECORDS(X)                                                              \
  X(ScannerConfiguration) X(FileArchiverConfiguration) X(FileListStorageConfiguration)                       \
  X(FileStorageConfiguration) X(HttpFileStorageConfiguration) X(LocalFileStorageConfiguration)               \
  X(PostgresConnection) X(PostgresStorageConfiguration) X(ProvenanceStorageConfiguration)                    \
  X(S3FileStorageConfiguration) X(ScanStorageConfiguration)
#define ZAVLEK_SCANNER_RUN_RECORDS(X)                                                                        \
  X(ScannerRun) X(ArtifactProvenance) X(CopyrightFinding) X(FileList) X(FileListEntry) X(LicenseFinding)      \
  X(ProvenanceResolutionResult) X(RepositoryProvenance) X(ScanResult) X(ScanSummary) X(ScannerDetails)       \
  X(Snippet) X(SnippetFinding)
#define ZAVLEK_ADVISOR_RUN_RECORDS(X)                                                                        \
  X(AdvisorRun) X(AdvisorConfiguration) X(AdvisorDetails) X(AdvisorResult) X(AdvisorSummary) X(Defect)        \
  X(Vulnerability) X(VulnerabilityReference)
#define ZAVLEK_EVALUATOR_RUN_RECORDS(X) X(EvaluatorRun) X(RuleViolation)
#define ZAVLEK_RIR_RESULT_RECORDS(X)                                                                  \
  ZAVLEK_RIR_RESULT_ROOT_RECORDS(X) ZAVLEK_ANALYZER_RUN_RECORDS(X) ZAVLEK_SCANNER_CONFIGURATION_RECORDS(X) \
  ZAVLEK_SCANNER_RUN_RECORDS(X) ZAVLEK_ADVISOR_RUN_RECORDS(X) ZAVLEK_EVALUATOR_RUN_RECORDS(X)

#define ZAVLEK_RIR_RECORDS(X)                \
  ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(X)  \
  ZAVLEK_REPOSITORY_CONFIGURATION_RECORDS(X) \
  ZAVLEK_RIR_RESULT_RECORDS(X)
// clang-format on

namespace zavlek::models::rir {
#define ZAVLEK_DECLARE_RIR_RECORD(R) struct R;
ZAVLEK_RIR_RECORDS(ZAVLEK_DECLARE_RIR_RECORD)
#undef ZAVLEK_DECLARE_RIR_RECORD
}  // namespace zavlek::models::rir

// The code of one record of a kind: declared here, compiled by the unit of
// the kind's root (`ZAVLEK_RIR_RESULT_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)`).
#define ZAVLEK_EXTERN_RIR_RECORD(R) ZAVLEK_RECORD_CODE(extern, zavlek::models::rir::R);
#define ZAVLEK_COMPILE_RIR_RECORD(R) ZAVLEK_RECORD_CODE(, zavlek::models::rir::R);

ZAVLEK_RIR_RECORDS(ZAVLEK_EXTERN_RIR_RECORD)

ZAVLEK_DOCUMENT_CODE(extern, zavlek::models::rir::LicenseClassifications);
ZAVLEK_DOCUMENT_CODE(extern, zavlek::models::rir::RepositoryConfiguration);
ZAVLEK_DOCUMENT_CODE(extern, zavlek::models::rir::RirResult);
