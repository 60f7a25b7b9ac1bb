# Debian's recastnavigation ships neither a CMake config nor a pkg-config file.
find_path(RecastNavigation_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation)
find_library(RecastNavigation_Recast_LIBRARY Recast)
find_library(RecastNavigation_Detour_LIBRARY Detour)
find_library(RecastNavigation_DetourCrowd_LIBRARY DetourCrowd)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation DEFAULT_MSG
  RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
  RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)
if(RecastNavigation_FOUND AND NOT TARGET RecastNavigation::All)
  add_library(RecastNavigation::All INTERFACE IMPORTED)
  set_target_properties(RecastNavigation::All PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${RecastNavigation_DetourCrowd_LIBRARY};${RecastNavigation_Detour_LIBRARY};${RecastNavigation_Recast_LIBRARY}")
endif()
