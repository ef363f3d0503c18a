# Small helpers so every layer and test is declared the same way.

# ombrevalte_add_test(<name> SOURCES ... LIBS ... [GUI] [LABELS ...])
# GUI tests get a QApplication on the offscreen platform; the others a
# QCoreApplication. Both run GoogleTest under CTest.
function(ombrevalte_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ombrevalte_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE ombrevalte_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Failures print Qt values as text in every test, whatever the test file includes.
  target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 30)
endfunction()
