// The document kinds of RIR and the records each holds, for the code that
// is compiled once (models/document.h): the header of each kind's root
// includes this one, so that every unit that reads or writes a document
// calls the code that the unit of the kind's root compiles
// (models/rir/<root>.cpp) instead of compiling it again. A record held by two
// kinds is listed with the smaller one: a result holds its repository's
// configuration, whose records are compiled with the configuration.
//
// A record added to a kind goes into its list; left out, it still works,
// but every unit that uses it compiles its reader and writers again (the
// test CompiledOnce says which). A new kind is a list here, in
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

#define ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(X)                                                               \
  X(LicenseClassifications) X(LicenseCategorization) X(LicenseCategory)

#define ZAVLEK_REPOSITORY_CONFIGURATION_RECORDS(X)                                                              \
  X(RepositoryConfiguration) X(Curations) X(Excludes) X(Hash) X(Includes) X(IssueResolution)                    \
  X(LicenseChoices) X(LicenseFindingCuration) X(PackageConfiguration) X(PackageCuration)                        \
  X(PackageCurationData) X(PackageLicenseChoice) X(PackageManagerConfiguration) X(PathExclude)                  \
  X(PathInclude) X(RemoteArtifact) X(RepositoryAnalyzerConfiguration) X(Resolutions)                            \
  X(RuleViolationResolution) X(ScopeExclude) X(SnippetChoice) X(SnippetChoiceCriteria)                          \
  X(SnippetChoiceGiven) X(SnippetChoices) X(SnippetProvenance) X(SpdxLicenseChoice) X(TextLocation)             \
  X(VcsInfoCurationData) X(VcsMatcher) X(VulnerabilityResolution)

#define ZAVLEK_RIR_RESULT_RECORDS(X)                                                                            \
  X(RirResult) X(AdvisorConfiguration) X(AdvisorDetails) X(AdvisorResult) X(AdvisorRun) X(AdvisorSummary)       \
  X(AnalyzerConfiguration) X(AnalyzerResult) X(AnalyzerRun) X(ArtifactProvenance) X(BaseRun)                    \
  X(CopyrightFinding) X(Defect) X(DependencyGraph) X(DependencyGraphEdge) X(DependencyGraphNode)                \
  X(DependencyReference) X(Environment) X(EvaluatorRun) X(FileArchiverConfiguration) X(FileList)                \
  X(FileListEntry) X(FileListStorageConfiguration) X(FileStorageConfiguration)                                  \
  X(HttpFileStorageConfiguration) X(Issue) X(LicenseFinding) X(LocalFileStorageConfiguration) X(Package)        \
  X(PackageReference) X(PostgresConnection) X(PostgresStorageConfiguration) X(ProcessedDeclaredLicense)         \
  X(Project) X(ProvenanceResolutionResult) X(ProvenanceStorageConfiguration) X(Repository)                      \
  X(RepositoryProvenance) X(RootDependencyIndex) X(RuleViolation) X(S3FileStorageConfiguration)                 \
  X(ScanResult) X(ScanStorageConfiguration) X(ScanSummary) X(ScannerConfiguration) X(ScannerDetails)            \
  X(ScannerRun) X(Scope) X(Snippet) X(SnippetFinding) X(VcsInfo) X(Vulnerability) X(VulnerabilityReference)

#define ZAVLEK_RIR_RECORDS(X)                \
  ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(X)  \
  ZAVLEK_REPOSITORY_CONFIGURATION_RECORDS(X) \
  ZAVLEK_RIR_RESULT_RECORDS(X)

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
