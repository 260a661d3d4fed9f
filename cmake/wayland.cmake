# The native Wayland screen (platform/wayland), built where the Wayland client
# library, wayland-scanner and wayland-protocols are found through pkg-config.
# DESKDIG_WAYLAND defaults to whether they are; asking for it without them stops
# the configuration with what is missing.
find_package(PkgConfig QUIET)
set(deskdig_wayland_found FALSE)
if(PkgConfig_FOUND)
  pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
  pkg_check_modules(WAYLAND_SCANNER QUIET wayland-scanner)
  pkg_check_modules(WAYLAND_PROTOCOLS QUIET wayland-protocols)
  if(WAYLAND_CLIENT_FOUND AND WAYLAND_SCANNER_FOUND AND WAYLAND_PROTOCOLS_FOUND)
    pkg_get_variable(DESKDIG_WAYLAND_SCANNER wayland-scanner wayland_scanner)
    pkg_get_variable(DESKDIG_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
    set(deskdig_wayland_found TRUE)
  endif()
endif()

option(DESKDIG_WAYLAND "Build the native Wayland screen back end" ${deskdig_wayland_found})

if(DESKDIG_WAYLAND)
  if(NOT deskdig_wayland_found)
    message(FATAL_ERROR "DESKDIG_WAYLAND needs pkg-config, wayland-client, wayland-scanner and wayland-protocols "
                        "(apt-get install pkg-config libwayland-dev wayland-protocols)")
  endif()
  # wayland-scanner writes the protocol glue in C.
  enable_language(C)
  add_subdirectory(platform/wayland)
endif()
