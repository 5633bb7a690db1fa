# Run by cpack after it packed: a Debian package without Depends is not one to ship.
foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND dpkg-deb -f "${package}" Depends OUTPUT_VARIABLE depends
                    RESULT_VARIABLE failed)
    if(failed OR NOT depends MATCHES "libc6")
      file(REMOVE "${package}")
      message(FATAL_ERROR "${package}: no Depends on the C library, so no package is made")
    endif()
  endif()
endforeach()
