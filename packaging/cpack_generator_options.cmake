# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE).

if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  # dpkg-shlibdeps works out the dependencies from the libraries of this architecture, which for a
  # cross build is not the machine's own (it then looks in /usr/lib/<its multiarch triplet>).
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
endif()
