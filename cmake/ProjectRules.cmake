# How the project's own code is compiled and linked, in the game's build and in the content tools'
# build of their own alike: C++20 without compiler extensions, warnings on and treated as errors.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

if(MSVC)
  set(GAME_WARNINGS /W4 /WX /permissive-)
else()
  set(GAME_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 warns wrongly about std::string concatenation at -O3 (restrict).
    list(APPEND GAME_WARNINGS -Wno-restrict)
  endif()
endif()

# A Windows program of ours carries the C and C++ runtimes inside: no MinGW DLL beside it.
function(link_runtimes_statically target)
  if(MINGW)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()
