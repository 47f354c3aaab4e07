# Compiles SRC, which must fail with the text its first line names after
# "// expect: ".
file(STRINGS ${SRC} first LIMIT_COUNT 1)
string(REPLACE "// expect: " "" expected "${first}")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${FLAGS} ${SRC}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SRC} compiled; expected the error: ${expected}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SRC} failed without the expected error \"${expected}\":\n${err}")
endif()
