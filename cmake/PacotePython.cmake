# The third Debian package, python3-arvent: the module `arvent` of python/
# (install component "python") in Debian's folder for Python 3 modules. It
# runs over the libarvent of the arvent package of the same version, whose
# database arvent.produto reads, and is built for the one Python 3 version
# and NumPy ABI it was compiled against. Included by Packaging.cmake before
# CPack; nothing when the module is not built.
if(NOT ARVENT_MODULO_PYTHON)
  return()
endif()
list(APPEND CPACK_COMPONENTS_ALL python)
set(CPACK_COMPONENT_PYTHON_GROUP python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-arvent)
set(CPACK_DEBIAN_PYTHON_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
string(REGEX MATCH "^[0-9]+\\.[0-9]+" versao_python "${ARVENT_PYTHON_VERSAO}")
math(EXPR menor_seguinte "${ARVENT_PYTHON_VERSAO_MENOR} + 1")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "arvent (= ${PROJECT_VERSION}), python3 (>= ${versao_python}~), python3 (<< 3.${menor_seguinte}), python3-numpy, python3-numpy-abi9")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "moist-air properties for Python over NumPy arrays (Arvent's module)
The module arvent computes the state of moist air from the dry bulb and a
second property under the program's own or the ASHRAE 2017 model, the
treatments of air, the relative humidity of psychrometer readings and the
hygroscopic equilibrium of stored products, over numbers or whole NumPy
arrays in one call, with the numbers arvent-cli gives. States that cannot
be computed are NaN, with their reason beside them.")
install(FILES ${desktop}/pacote/copyright ${gerados}/changelog.gz DESTINATION /usr/share/doc/python3-arvent
        COMPONENT python EXCLUDE_FROM_ALL)
# dpkg-shlibdeps looks for the libarvent the module links among the built
# files too (its package, arvent, is made in the same run and is named in
# Depends above).
get_target_property(pasta_libarvent arvent_biblioteca BINARY_DIR)
list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${pasta_libarvent})
