# Fails unless every test CTest knows in BUILD_DIR has a TIMEOUT, so that no test can
# hang a run. Run as: cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P CheckTestTimeouts.cmake
execute_process(
  COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only=json-v1
  OUTPUT_VARIABLE json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests (status ${status})")
endif()

string(JSON count LENGTH "${json}" tests)
# A test holds at most one TIMEOUT, so equal counts mean every test has one; only
# otherwise are the tests read one by one (slow on a large list) to name the missing.
string(REGEX MATCHALL "\"name\" *: *\"TIMEOUT\"" limits "${json}")
list(LENGTH limits limited)
if(limited EQUAL count)
  message(STATUS "all ${count} tests have a timeout")
  return()
endif()

set(missing "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${json}" tests ${i})
  string(JSON name GET "${test}" name)
  string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
  if(none OR NOT properties MATCHES "\"name\" *: *\"TIMEOUT\"")
    list(APPEND missing "${name}")
  endif()
endforeach()
list(LENGTH missing missingCount)
list(JOIN missing "\n  " names)
message(FATAL_ERROR "${missingCount} of ${count} tests have no timeout:\n  ${names}")
