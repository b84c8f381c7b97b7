# One library per subsystem folder. Sources are globbed so that adding a file
# to a folder never needs an edit of a shared build file.
function(app_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.h"
       "${CMAKE_SOURCE_DIR}/src/${name}/*.qrc")
  list(FILTER _srcs EXCLUDE REGEX "/(\\.|#)")
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _srcs)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PUBLIC
      APP_SOURCE_DB_DIR="${APP_SOURCE_DB_DIR}"
      APP_DATA_SOURCE_DIR="${APP_DATA_SOURCE_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per tests/<name> folder; every test case becomes a CTest test
# (those TEST_FILTER, a gtest filter, leaves in; all when none is given).
function(app_tests name)
  cmake_parse_arguments(ARG "" "TEST_FILTER" "DEPS" ${ARGN})
  if(NOT ARG_TEST_FILTER)
    set(ARG_TEST_FILTER "*")
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp"
       "${CMAKE_SOURCE_DIR}/tests/${name}/*.h")
  list(FILTER _srcs EXCLUDE REGEX "/(\\.|#)")
  if(NOT _srcs)
    return()
  endif()
  set(_t test_${name})
  add_executable(${_t} ${_srcs})
  target_link_libraries(${_t} PRIVATE testsupport ${ARG_DEPS})
  gtest_discover_tests(${_t}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${ARG_TEST_FILTER}"
    PROPERTIES
      FIXTURES_REQUIRED mariadb
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
endfunction()
