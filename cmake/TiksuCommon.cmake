# One interface target carries the flags of every target of the project.
add_library(tiksu_common INTERFACE)
target_compile_features(tiksu_common INTERFACE cxx_std_20)
target_compile_options(tiksu_common INTERFACE -Wall -Wextra)
target_compile_definitions(tiksu_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  TIKSU_INSTALL_DATADIR="${TIKSU_INSTALL_DATADIR}"
  TIKSU_VERSION="${PROJECT_VERSION}")
if(TIKSU_WERROR)
  target_compile_options(tiksu_common INTERFACE -Werror)
endif()
if(TIKSU_SANITIZE)
  target_compile_options(tiksu_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tiksu_common INTERFACE -fsanitize=address,undefined)
endif()

# Logic libraries register here so that the command-line front end and the
# main program link every subsystem without naming them one by one.
set_property(GLOBAL PROPERTY TIKSU_LOGIC_LIBS "")
set_property(GLOBAL PROPERTY TIKSU_UI_LIBS "")

# tiksu_library(<name> [UI] SOURCES ... LIBS ...)
# Logic libraries link Qt Core at most; UI libraries hold the windows.
function(tiksu_library name)
  cmake_parse_arguments(ARG "UI;NOQT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tiksu_common ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_UI)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    set_property(GLOBAL APPEND PROPERTY TIKSU_UI_LIBS ${name})
  else()
    if(NOT ARG_NOQT)
      target_link_libraries(${name} PUBLIC Qt6::Core)
    endif()
    set_property(GLOBAL APPEND PROPERTY TIKSU_LOGIC_LIBS ${name})
  endif()
endfunction()

# tiksu_test(<name> SOURCES ... LIBS ... [QT]) adds a GoogleTest program whose
# cases each become a CTest test. QT gives it a QApplication on the offscreen platform.
function(tiksu_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tiksu_common tiksu_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE tiksu_testmain_qt)
  else()
    target_link_libraries(${name} PRIVATE tiksu_testmain_core)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()
