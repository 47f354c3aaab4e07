# Writes OUTPUT, a C++ file holding the text of each of the .py files
# SOURCES (in SOURCE_DIR, run in this order) as the table that
# interpreted.cpp runs at start-up. Run by the build whenever one of them
# changes.
set(_table "")
foreach(_file IN LISTS SOURCES)
  file(READ ${SOURCE_DIR}/${_file} _text)
  string(FIND "${_text}" ")zavlek_py\"" _clash)
  if(NOT _clash EQUAL -1)
    message(FATAL_ERROR "${_file} holds the delimiter of the raw string it is embedded in")
  endif()
  string(APPEND _table "    {\"zavlek/${_file}\", R\"zavlek_py(${_text})zavlek_py\"},\n")
endforeach()
list(LENGTH SOURCES _count)
file(WRITE ${OUTPUT} "// Made from the .py files of zavlek-python/src by embed_sources.cmake.
namespace zavlek::py {
struct InterpretedSource {
  const char* file;
  const char* text;
};
extern const InterpretedSource kInterpretedSources[] = {
${_table}};
extern const int kInterpretedSourceCount = ${_count};
}  // namespace zavlek::py
")
