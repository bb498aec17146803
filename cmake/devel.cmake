# The development package, the install's `dev` component: a game's headers under
# include/sea-scroll/ (with their paths, so that <sea-scroll/draw/sprite.h> is found with
# -I PREFIX/include), its static libraries, the CMake package SeaScroll (the target
# SeaScroll::SeaScroll, and SeaScroll::Testing for a game's tests on the test host) and the
# pkg-config files sea-scroll.pc and sea-scroll-testing.pc. Included by CMakeLists.txt after
# cmake/install.cmake, where the SDL host is built. docs/guide.md says what a game includes.
include(CMakePackageConfigHelpers)

# The public face (cmake/headers.cmake): the platform API, and the engine's calls that a game makes.
# The demo's own program and scene, the engine's insides, the platform core, the host seam and the
# hosts stay inside.
set(SEASCROLL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SeaScroll)

# Static libraries, linked in this order: the SDL program's start (main(), which calls the game's
# WinMain; in an archive of its own, which the linker takes because the C runtime asks for main),
# the engine, the platform core, the SDL host and SDL2. The core and the host call each other, so
# each names the other and the linker is given them again as needed.
add_library(sea_scroll_main STATIC ${CMAKE_SOURCE_DIR}/entry/sdl/main.cpp $<TARGET_OBJECTS:entry_sdl>)
target_include_directories(sea_scroll_main PRIVATE ${SDL2_INCLUDE_DIRS})
target_compile_definitions(sea_scroll_main PRIVATE SEAGAME_SHARE_FROM_PROGRAM="${SEAGAME_SHARE_FROM_PROGRAM}")
add_library(sea_scroll_platform STATIC $<TARGET_OBJECTS:platform_core>)
add_library(sea_scroll_sdl STATIC $<TARGET_OBJECTS:host_sdl>)
set_target_properties(sea_scroll_main PROPERTIES OUTPUT_NAME sea-scroll-main EXPORT_NAME main)
set_target_properties(sea_scroll PROPERTIES EXPORT_NAME engine)
set_target_properties(sea_scroll_platform PROPERTIES OUTPUT_NAME sea-scroll-platform EXPORT_NAME platform)
set_target_properties(sea_scroll_sdl PROPERTIES OUTPUT_NAME sea-scroll-sdl EXPORT_NAME sdl)
target_link_libraries(sea_scroll_main INTERFACE sea_scroll)
# The engine links no platform of its own: a game takes the core with the SDL host
# (SeaScroll::SeaScroll), its tests the core with the test host (SeaScroll::Testing). In this tree
# the engine's users link the core and a host of their choosing as objects.
target_link_libraries(sea_scroll_platform INTERFACE sea_scroll_sdl)
target_link_libraries(sea_scroll_sdl INTERFACE sea_scroll_platform ${SDL2_LIBRARIES} png gif pthread)
target_include_directories(sea_scroll INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# What a game links: SeaScroll::SeaScroll, here and installed (examples/template/CMakeLists.txt).
add_library(sea_scroll_game INTERFACE)
set_target_properties(sea_scroll_game PROPERTIES EXPORT_NAME SeaScroll)
target_link_libraries(sea_scroll_game INTERFACE sea_scroll_main sea_scroll sea_scroll_platform sea_scroll_sdl)
add_library(SeaScroll::SeaScroll ALIAS sea_scroll_game)
# Where a game finds the demo's pictures and sounds; installed, the package sets it.
set(SeaScroll_DATA_DIR ${GAME_DIR})

# What a game's tests link: the engine, and the platform core with the test host in one archive of
# their own (the core and the host call each other; no SDL), with <sea-scroll/testing.h>.
add_library(sea_scroll_testing STATIC $<TARGET_OBJECTS:platform_core> $<TARGET_OBJECTS:host_testing>)
set_target_properties(sea_scroll_testing PROPERTIES OUTPUT_NAME sea-scroll-testing EXPORT_NAME testhost)
add_library(sea_scroll_game_testing INTERFACE)
set_target_properties(sea_scroll_game_testing PROPERTIES EXPORT_NAME Testing)
target_link_libraries(sea_scroll_game_testing INTERFACE sea_scroll sea_scroll_testing)
add_library(SeaScroll::Testing ALIAS sea_scroll_game_testing)
# The header: inside the tree it includes the tree's own; installed, its include of the platform's
# API names sea-scroll/ as the other installed headers do.
set(testing_header platform/hosts/testing/testing.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${testing_header})
file(WRITE ${SEASCROLL_TREE_INCLUDE}/sea-scroll/testing.h.new "#pragma once\n#include \"${testing_header}\"\n")
file(READ ${CMAKE_SOURCE_DIR}/${testing_header} text)
string(REPLACE "#include \"platform/platform.h\"" "#include \"sea-scroll/platform/platform.h\"" text "${text}")
file(WRITE ${SEASCROLL_DEVEL_INCLUDE}/sea-scroll/testing.h.new "${text}")
foreach(folder ${SEASCROLL_TREE_INCLUDE} ${SEASCROLL_DEVEL_INCLUDE})
  configure_file(${folder}/sea-scroll/testing.h.new ${folder}/sea-scroll/testing.h COPYONLY)
  file(REMOVE ${folder}/sea-scroll/testing.h.new)
endforeach()
target_include_directories(sea_scroll_game_testing INTERFACE $<BUILD_INTERFACE:${SEASCROLL_TREE_INCLUDE}>)

# `make install` builds these before installing.
add_custom_target(devel DEPENDS sea_scroll_main sea_scroll sea_scroll_platform sea_scroll_sdl sea_scroll_testing)

install(DIRECTORY ${SEASCROLL_DEVEL_INCLUDE}/sea-scroll DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(TARGETS sea_scroll_main sea_scroll sea_scroll_platform sea_scroll_sdl sea_scroll_game sea_scroll_testing
                sea_scroll_game_testing EXPORT SeaScrollTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(EXPORT SeaScrollTargets NAMESPACE SeaScroll:: DESTINATION ${SEASCROLL_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/SeaScrollConfig.cmake.in
  ${CMAKE_BINARY_DIR}/devel/SeaScrollConfig.cmake INSTALL_DESTINATION ${SEASCROLL_CMAKE_DIR}
  PATH_VARS SEAGAME_DATA_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/devel/SeaScrollConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/devel/SeaScrollConfig.cmake ${CMAKE_BINARY_DIR}/devel/SeaScrollConfigVersion.cmake
        ${CMAKE_SOURCE_DIR}/cmake/SeaScrollGame.cmake DESTINATION ${SEASCROLL_CMAKE_DIR} COMPONENT dev)
# pkg-config's file: the paths relative to its own place, so that a moved prefix still works.
file(RELATIVE_PATH PC_PREFIX_FROM_FILE ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_FILE "${PC_PREFIX_FROM_FILE}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/sea-scroll.pc.in ${CMAKE_BINARY_DIR}/devel/sea-scroll.pc @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/sea-scroll-testing.pc.in ${CMAKE_BINARY_DIR}/devel/sea-scroll-testing.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/devel/sea-scroll.pc ${CMAKE_BINARY_DIR}/devel/sea-scroll-testing.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
# The guide and the template, where Debian keeps a package's documentation and examples: a game's
# author finds them beside the files they describe, and the template copied from there builds
# against the installed package as it stands.
set(SEASCROLL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libsea-scroll-dev)
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md DESTINATION ${SEASCROLL_DOC_DIR} COMPONENT dev)
install(FILES ${CMAKE_SOURCE_DIR}/examples/template/CMakeLists.txt ${CMAKE_SOURCE_DIR}/examples/template/template.cpp
        DESTINATION ${SEASCROLL_DOC_DIR}/examples/template COMPONENT dev)
install(FILES ${CMAKE_SOURCE_DIR}/examples/template/tests/frames_test.cpp
        DESTINATION ${SEASCROLL_DOC_DIR}/examples/template/tests COMPONENT dev)
