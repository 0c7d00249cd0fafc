# Fails when a source of the core library includes a header from outside the core: the core
# is shared by the terminal, the window and the browser, so it includes only its own headers
# (game/, screen/, setup/, coach/), the C++ standard library and the few POSIX headers of the
# file calls it makes. A frontend's header (frontends/, sound/, render/, app/) and a
# platform library's (curses, SDL, Xlib, Emscripten) are refused alike.
#   cmake -DSOURCE_DIR=<the source tree> -P check_core_headers.cmake
set(core_folders game screen setup coach)
# The saved games' files and folders: open, rename, fsync, stat, directory listings, the
# signal that a file size limit would otherwise kill the program with, and that limit itself,
# which the last save of a game in progress raises to its hard value.
set(posix_headers unistd.h fcntl.h dirent.h signal.h sys/stat.h sys/types.h sys/resource.h)

set(core_sources "")
foreach(folder IN LISTS core_folders)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*)
  list(APPEND core_sources ${sources})
endforeach()
list(JOIN core_folders "|" core_pattern)
set(found "")
foreach(source IN LISTS core_sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      # The core's own headers, named from the top of the tree.
      if(CMAKE_MATCH_1 MATCHES "^(${core_pattern})/[^/]+$")
        continue()
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      # The standard library's headers have no extension.
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^[a-z_]+$")
        continue()
      endif()
      list(FIND posix_headers ${header} posix)
      if(NOT posix EQUAL -1)
        continue()
      endif()
    endif()
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the core includes headers from outside it:${found}")
endif()
list(LENGTH core_sources count)
message(STATUS "${count} core sources include only the core's, the standard library's and POSIX "
               "file headers")
