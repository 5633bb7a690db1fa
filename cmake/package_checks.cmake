# Read by cpack before it packs. Without dpkg-shlibdeps (dpkg-dev) or file, cpack would
# make a Debian package with no Depends at all, saying so only in passing: refuse instead.
# The changelog's newest entry must be the version being packed.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool dpkg-shlibdeps file)
    find_program(zq_found_${tool} ${tool})
    if(NOT zq_found_${tool})
      message(FATAL_ERROR "The Debian package needs ${tool} to compute its dependencies "
                          "from the programs: apt install dpkg-dev file")
    endif()
  endforeach()
  file(STRINGS "${CPACK_ZQ_CHANGELOG}" newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^zq5270 \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "${CPACK_ZQ_CHANGELOG} begins with '${newest}', not an entry for "
                        "${CPACK_PACKAGE_VERSION}: add one")
  endif()
endif()
