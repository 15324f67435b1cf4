# Compile options of a fuzz build, set before the engine and the framework are added so that
# every source the targets link is built with coverage feedback and both sanitizers. The
# targets themselves add the libFuzzer driver when they link (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "GAME_BUILD_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# The sources silence some g++-only warnings by name, which clang does not know.
add_compile_options(-Wno-unknown-warning-option)
# Without a build type: optimised enough to run many inputs a second, line tables for the
# stack traces, and assertions kept (no NDEBUG).
if(NOT CMAKE_BUILD_TYPE)
  add_compile_options(-O1 -gline-tables-only)
endif()
