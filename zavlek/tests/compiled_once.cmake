# Fails when the loader of a document kind, or the reader or a writer of one
# of its records, is compiled in more than one of OBJECTS. Each is compiled
# once, in the unit of the kind that lists the record (models/rir/documents.h,
# and the kind's file of the Python module), and every other unit calls it: a
# record left out of the lists, or a unit that reads or writes records without
# including the lists, compiles that code again.
set(pattern "^[0-9a-f]+ [TtWw] (bool zavlek::models::(read_record<zavlek::models::rir::[A-Za-z]+>|write_record<zavlek::[^(]+, zavlek::models::rir::[A-Za-z]+>)|std::optional<zavlek::models::Loaded<zavlek::models::rir::[A-Za-z]+> > zavlek::models::load_document<zavlek::models::rir::[A-Za-z]+>)")
set(compiled_again "")
foreach(object IN LISTS OBJECTS)
  if(NOT object MATCHES "\\.o$")  # a precompiled header
    continue()
  endif()
  execute_process(COMMAND ${NM} -C --defined-only ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      set(code "${CMAKE_MATCH_1}")
      string(MD5 key "${code}")
      if(DEFINED unit_${key})
        if(NOT unit_${key} STREQUAL object)
          string(APPEND compiled_again "\n${code}\n  in ${unit_${key}}\n  and ${object}")
        endif()
      else()
        set(unit_${key} "${object}")
      endif()
    endif()
  endforeach()
endforeach()
if(compiled_again)
  message(FATAL_ERROR "compiled in more than one unit:${compiled_again}")
endif()
