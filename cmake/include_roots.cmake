# Include roots that hold the layers apart.
#
# Every source includes by a path from the repository's top ("game/app/main_form.h",
# "port/winapi.h", "platform/x11/x11_screen.h"). A layer's targets do not get the
# repository's top as their include root: they get a folder in the build tree
# whose only entries are links to the source folders that layer may reach. A game
# file that includes a back end's header then fails to compile, because no root
# of its has a "platform" entry.
#
# deskdig_include_root(<name> <folder>...) makes the root and sets
# DESKDIG_ROOT_<name> to its path.
function(deskdig_include_root name)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} RESULT failure SYMBOLIC)
      if(failure)
        message(FATAL_ERROR "Cannot link ${root}/${folder} to the source folder (${failure}); "
                            "the layers' include roots need symbolic links in the build tree")
      endif()
    endif()
  endforeach()
  set(DESKDIG_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()
