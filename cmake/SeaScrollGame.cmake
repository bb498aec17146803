# SeaScrollGame.cmake -- seascroll_game(): what a game's CMakeLists.txt calls after making its
# program, the same in every build of it (a window with SDL, the browser, Windows) and installed with
# the development package.
#
#   add_executable(mygame mygame.cpp)
#   target_link_libraries(mygame PRIVATE SeaScroll::SeaScroll)
#   seascroll_game(mygame DATA ${CMAKE_CURRENT_SOURCE_DIR}/data [FILES a.bmp b.wav ...] [KEYS ...])
#
# DATA is the folder of the game's files, FILES their names in it (by default everything in it,
# without a debug.txt a run left there). With SDL the files go into game/ beside the program, where
# its start looks for them (unless DATA is the program's own folder); in the browser they are
# preloaded into the page's files and the page, TARGET's own, is written into site/TARGET/ with the
# game's KEYS (each the HTML of one item of the page's list of keys: "<kbd>F1</kbd> start", with
# characters as themselves, "←", since CMake's lists are cut at semicolons); for
# Windows they go beside TARGET.exe in TARGET/. The window's and the page's title, the lines' name
# and the folders come from the game's record at run time.
include_guard(GLOBAL)

function(seascroll_game target)
  cmake_parse_arguments(PARSE_ARGV 1 game "" "DATA" "FILES;KEYS")
  if(NOT game_DATA)
    message(FATAL_ERROR "seascroll_game(${target}): DATA names the folder of the game's files")
  endif()
  if(EMSCRIPTEN)
    set(site ${CMAKE_BINARY_DIR}/site/${target})
    if(game_FILES)
      list(TRANSFORM game_FILES PREPEND ${game_DATA}/ OUTPUT_VARIABLE files)
      seagame_web_program(${target} ${site} ${files})
    else()
      seagame_web_program(${target} ${site})
      target_link_options(${target} PRIVATE "SHELL:--preload-file ${game_DATA}@/" "SHELL:--exclude-file */debug.txt")
    endif()
    seagame_web_page(${target} ${site} "${game_KEYS}")
    return()
  endif()
  if(WIN32)
    # TARGET/TARGET.exe with its files beside it.
    set(out ${CMAKE_BINARY_DIR}/${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
  else()
    # game/ beside the program; nothing when its files are beside it already.
    get_target_property(program_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT program_dir)
      set(program_dir ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    get_filename_component(data ${game_DATA} ABSOLUTE)
    if(data STREQUAL program_dir)
      return()
    endif()
    set(out ${program_dir}/game)
  endif()
  if(game_FILES)
    list(TRANSFORM game_FILES PREPEND ${game_DATA}/ OUTPUT_VARIABLE sources)
    list(TRANSFORM game_FILES PREPEND ${out}/ OUTPUT_VARIABLE copies)
    add_custom_command(OUTPUT ${copies}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${sources} ${out}
      DEPENDS ${sources}
      COMMENT "Copying ${target}'s files into ${out}")
    add_custom_target(${target}_data ALL DEPENDS ${copies})
  else()
    add_custom_target(${target}_data ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${game_DATA} ${out}
      COMMENT "Copying ${target}'s files into ${out}")
  endif()
  # In the engine's own tree, files it generates (the demo's) are made first.
  if(TARGET assets)
    add_dependencies(${target}_data assets)
  endif()
endfunction()
