# The Debian package (`cpack -G DEB` in the build folder): the portable
# program folder under /opt/arvent, as `cmake --install` lays it out, plus
# what a desktop expects of an installed program: the commands on the PATH,
# a menu entry, a themed icon, AppStream metadata and man pages. Those extra
# files belong to the install component "sistema", which a plain
# `cmake --install` leaves out, so the portable folder stays one folder.

set(ARVENT_PASTA_SISTEMA /opt/arvent)
set(ARVENT_ID_APPSTREAM org.example.arvent)
set(desktop ${PROJECT_SOURCE_DIR}/desktop)
set(gerados ${CMAKE_BINARY_DIR}/sistema)

# Menu entry: the portable template with the system paths and the theme icon.
set(ARVENT_EXEC /usr/bin/arvent)
set(ARVENT_ICONE arvent)
configure_file(${desktop}/arvent.desktop.in ${gerados}/arvent.desktop @ONLY)
install(FILES ${gerados}/arvent.desktop DESTINATION /usr/share/applications
        COMPONENT sistema EXCLUDE_FROM_ALL)
install(FILES ${desktop}/${ARVENT_ID_APPSTREAM}.metainfo.xml DESTINATION /usr/share/metainfo
        COMPONENT sistema EXCLUDE_FROM_ALL)
install(FILES ${desktop}/arvent.svg DESTINATION /usr/share/icons/hicolor/scalable/apps
        COMPONENT sistema EXCLUDE_FROM_ALL)
foreach(tamanho 16 22 24 32 48 64 128 256)
  install(FILES ${desktop}/icones/arvent-${tamanho}.png
          DESTINATION /usr/share/icons/hicolor/${tamanho}x${tamanho}/apps RENAME arvent.png
          COMPONENT sistema EXCLUDE_FROM_ALL)
endforeach()

# Man pages, gzipped as Debian wants them (-n: no name or time stamp, so the
# same sources give the same file), both made by help2man from the programs'
# own help, so they cannot drift from them: arvent-cli's through
# desktop/man/ajuda-gnu.sh, which lays its many help texts out, the window's
# straight from `arvent --help` (answered before Qt starts: no display).
# ARVENT_COM_DATA (cmake/Endurecimento.cmake) dates them with the build's date.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${gerados}/arvent-cli.1.gz
  COMMAND ${ARVENT_COM_DATA} ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --include=${desktop}/man/arvent-cli.h2m
          --output=${gerados}/arvent-cli.1 "${desktop}/man/ajuda-gnu.sh $<TARGET_FILE:arvent-cli>"
  COMMAND ${GZIP} -9nf ${gerados}/arvent-cli.1
  DEPENDS arvent-cli ${desktop}/man/arvent-cli.h2m ${desktop}/man/ajuda-gnu.sh
  COMMENT "Writing the man page of arvent-cli"
  VERBATIM)
add_custom_command(
  OUTPUT ${gerados}/arvent.1.gz
  COMMAND ${ARVENT_COM_DATA} ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --include=${desktop}/man/arvent.h2m
          --output=${gerados}/arvent.1 $<TARGET_FILE:arvent>
  COMMAND ${GZIP} -9nf ${gerados}/arvent.1
  DEPENDS arvent ${desktop}/man/arvent.h2m
  COMMENT "Writing the man page of arvent"
  VERBATIM)
# The changelog, gzipped too; the copyright stays plain text.
add_custom_command(
  OUTPUT ${gerados}/changelog.gz
  COMMAND ${GZIP} -9nc ${desktop}/pacote/changelog > ${gerados}/changelog.gz
  DEPENDS ${desktop}/pacote/changelog)
add_custom_target(arvent_sistema ALL
  DEPENDS ${gerados}/arvent-cli.1.gz ${gerados}/arvent.1.gz ${gerados}/changelog.gz)
install(FILES ${gerados}/arvent.1.gz ${gerados}/arvent-cli.1.gz DESTINATION /usr/share/man/man1
        COMPONENT sistema EXCLUDE_FROM_ALL)
install(FILES ${desktop}/pacote/copyright ${gerados}/changelog.gz DESTINATION /usr/share/doc/arvent
        COMPONENT sistema EXCLUDE_FROM_ALL)
install(FILES ${desktop}/pacote/lintian-overrides DESTINATION /usr/share/lintian/overrides
        RENAME arvent COMPONENT sistema EXCLUDE_FROM_ALL)

# The commands on the PATH are links into the program folder: the programs
# find their data beside their real path.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}/usr/bin\")
  foreach(programa arvent arvent-cli)
    file(CREATE_LINK \"${ARVENT_PASTA_SISTEMA}/\${programa}\" \"\$ENV{DESTDIR}/usr/bin/\${programa}\" SYMBOLIC)
  endforeach()
" COMPONENT sistema EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME arvent)
set(CPACK_PACKAGE_VENDOR "Equipe do Arvent")
set(CPACK_PACKAGE_CONTACT "Equipe do Arvent <arvent@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://arvent.example.org/)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY arvent)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${ARVENT_PASTA_SISTEMA})
# Install as `DESTDIR=<staging> cmake --install`, so the absolute /usr paths
# and the prefix written into the portable .desktop file come out right.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# Two packages: arvent, the portable folder, the system integration and the
# shared library libarvent (src/api/CMakeLists.txt: component biblioteca);
# arvent-dev, what a program needs to build with that library (component
# dev: headers, the .so link, the CMake and pkg-config files).
set(CPACK_COMPONENTS_ALL programa sistema biblioteca dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_PROGRAMA_GROUP principal)
set(CPACK_COMPONENT_SISTEMA_GROUP principal)
set(CPACK_COMPONENT_BIBLIOTECA_GROUP principal)
set(CPACK_COMPONENT_DEV_GROUP dev)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_DEBIAN_PRINCIPAL_PACKAGE_NAME arvent)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME arvent-dev)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION "Arvent computes the thermodynamic properties of moist air for agricultural,
drying and HVAC engineers. From a dry-bulb temperature plus a wet bulb, dew
point or relative humidity and the site altitude it derives the complete
state, follows air through heating, cooling, adiabatic humidification and
the mixing of two streams, and draws the psychrometric chart. It converts
files of psychrometer readings and draws hygroscopic-equilibrium curves of
agricultural products. arvent-cli runs the same calculations from a
terminal.")
# Each package's summary is the first line of its description (CPack would
# put one CPACK_PACKAGE_DESCRIPTION_SUMMARY above both).
set(CPACK_DEBIAN_PRINCIPAL_DESCRIPTION "psychrometric chart and moist-air properties
${CPACK_PACKAGE_DESCRIPTION}

The package also holds libarvent, the same calculations as a shared
library for other programs (development files in arvent-dev).")
# The libraries the binaries link come from dpkg-shlibdeps; what Qt loads as
# plugins at run time it cannot see: the SQLite driver of the database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The windows ask for Arial (Liberation is metric-compatible); Qt's own
# dialogs speak the interface language with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# libarvent's shlibs file and ldconfig trigger, so that programs built
# against it depend on a package new enough.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PRINCIPAL_PACKAGE_CONTROL_EXTRA ${desktop}/pacote/triggers)

# arvent-dev: its own section, summary and text; the library it links is
# the one of the same version.
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "arvent (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_DESCRIPTION "moist-air properties for C++ programs (Arvent's library, development files)
The headers, CMake package (find_package(Arvent), target Arvent::arvent)
and pkg-config file (arvent) of libarvent, the shared library in the
arvent package: the state of moist air from the dry bulb and a second
property under the program's own or the ASHRAE 2017 model, whole arrays
of states in one call, the treatments of air, psychrometer readings and
the hygroscopic equilibrium of a product's equation, with the numbers
arvent-cli gives.")
install(FILES ${desktop}/pacote/copyright ${gerados}/changelog.gz DESTINATION /usr/share/doc/arvent-dev
        COMPONENT dev EXCLUDE_FROM_ALL)
# CPack makes the packaging prefix in every package; arvent-dev has
# nothing under /opt.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PacoteSemOptVazio.cmake)

set(CPACK_GENERATOR DEB)
include(CPack)
