# Run at install time, before any file is installed: adds to the build folder's
# record (install_folders.txt, or install_folders_<component>.txt for a component
# install, as CMake names its manifests) every folder this install is about to make,
# at its final place, deepest first. The uninstall removes these once they are
# empty, and so no folder that was there before the install.
#
# Set before including: BORVANE_FOLDER_RECORD (the record without its ".txt") and
# BORVANE_INSTALLED_FOLDERS (the install's destinations, relative ones under the
# prefix).
set(record "${BORVANE_FOLDER_RECORD}.txt")
if(CMAKE_INSTALL_COMPONENT)
  set(record "${BORVANE_FOLDER_RECORD}_${CMAKE_INSTALL_COMPONENT}.txt")
endif()
# Folders an earlier install made stay in the record until the uninstall.
set(made)
if(EXISTS "${record}")
  file(STRINGS "${record}" made)
endif()
foreach(destination IN LISTS BORVANE_INSTALLED_FOLDERS)
  if(IS_ABSOLUTE "${destination}")
    set(folder "${destination}")
  else()
    set(folder "${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  # Up to the first folder that exists (the root at the latest), under the stage
  # of a DESTDIR install.
  while(NOT EXISTS "$ENV{DESTDIR}${folder}")
    list(APPEND made "${folder}")
    cmake_path(GET folder PARENT_PATH parent)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# A folder sorts after every folder inside it.
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" lines)
if(lines)
  string(APPEND lines "\n")
endif()
file(WRITE "${record}" "${lines}")
