# One interface target carries the flags of every target of the project.
add_library(tiksu_common INTERFACE)
target_compile_features(tiksu_common INTERFACE cxx_std_20)
target_compile_options(tiksu_common INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror=format-security)
target_compile_definitions(tiksu_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  TIKSU_INSTALL_DATADIR="${TIKSU_INSTALL_DATADIR}"
  TIKSU_VERSION="${PROJECT_VERSION}")
if(TIKSU_WERROR)
  target_compile_options(tiksu_common INTERFACE -Werror)
endif()
if(TIKSU_FUZZ)
  # Every library is instrumented for coverage; only the harnesses link the fuzzer's main.
  target_compile_options(tiksu_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tiksu_common INTERFACE -fsanitize=address,undefined)
elseif(TIKSU_SANITIZE)
  target_compile_options(tiksu_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tiksu_common INTERFACE -fsanitize=address,undefined)
endif()

# tiksu_headers(<target> <PUBLIC|PRIVATE>)
#
# A folder's headers are reached only by the targets that link its library:
# they are mirrored (as links) into an include folder of the target's own,
# under the same path as below src/, so "sky/ObservingPlace.h" resolves for
# whatever links tiksu_sky and for nothing else.
function(tiksu_headers target scope)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(inc ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${inc})
  file(MAKE_DIRECTORY ${inc}/${rel})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${header} ${inc}/${rel}/${header_name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${inc})
endfunction()

# tiksu_library(<name> [NOQT] SOURCES ... LIBS ... [PRIVATE_LIBS ...])
# Logic libraries link Qt Core at most (NOQT: no Qt at all); window libraries
# name Qt6::Widgets among their LIBS.
function(tiksu_library name)
  cmake_parse_arguments(ARG "NOQT" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tiksu_common ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_NOQT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core)
  endif()
  tiksu_headers(${name} PUBLIC)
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
