# cross.cmake -- the demo's other builds as targets of the native build that fills build/game:
# `windows`, `windows32` and `web`, each its own CMake build in the folder the README names
# (build-windows/, build-windows32/, build-web/) with the generated assets beside the program.
# `make windows` and `make web` build these targets, and the Wine and browser tests run what they
# built: one route for the user and the tests. Each build is configured again every time, so that
# it always has this build's assets folder.
set(CROSS_WINDOWS_DIR ${CMAKE_SOURCE_DIR}/build-windows)
set(CROSS_WEB_DIR ${CMAKE_SOURCE_DIR}/build-web)

# Under make the inner build shares the outer one's jobs.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(CROSS_BUILD $(MAKE) -C)
else()
  set(CROSS_BUILD ${CMAKE_COMMAND} --build)
endif()

# seagame_cross(TARGET FOLDER IN_ALL CONFIGURE...): the target that configures FOLDER with the
# command CONFIGURE and builds it; IN_ALL makes it part of every build, for the tests.
function(seagame_cross target folder in_all)
  set(all)
  if(in_all)
    set(all ALL)
  endif()
  add_custom_target(${target} ${all}
    COMMAND ${ARGN} -S ${CMAKE_SOURCE_DIR} -B ${folder} -DCMAKE_BUILD_TYPE=Release
            -DSEAGAME_ASSETS_DIR=${GAME_DIR} -DSEAGAME_WERROR=${SEAGAME_WERROR} "-DSEAGAME_GAMES=${SEAGAME_GAMES}"
    COMMAND ${CROSS_BUILD} ${folder}
    COMMENT "Building the demo into ${folder}"
    VERBATIM)
  add_dependencies(${target} assets)
endfunction()

# Where Wine can run it, every build makes the 64-bit Windows demo for tests/wine_window.sh.
find_program(MINGW_CXX x86_64-w64-mingw32-g++)
find_program(WINE_PROGRAM wine)
if(MINGW_CXX AND WINE_PROGRAM)
  set(CROSS_WINDOWS_TESTED ON)
endif()
seagame_cross(windows ${CROSS_WINDOWS_DIR} "${CROSS_WINDOWS_TESTED}"
  ${CMAKE_COMMAND} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
seagame_cross(windows32 ${CMAKE_SOURCE_DIR}/build-windows32 OFF
  ${CMAKE_COMMAND} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-i686.cmake)

# Where emscripten is installed, every build makes the page for tests/web_window.sh.
find_program(EMCMAKE emcmake)
if(EMCMAKE)
  seagame_cross(web ${CROSS_WEB_DIR} ON ${EMCMAKE} ${CMAKE_COMMAND} -DSEAGAME_HOST=web)
else()
  add_custom_target(web
    COMMAND ${CMAKE_COMMAND} -E echo "The browser build needs emscripten (bash tools/setup.sh web)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
