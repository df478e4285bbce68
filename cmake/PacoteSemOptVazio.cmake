# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS): removes the empty
# /opt/arvent and /opt that the packaging prefix leaves in a package with
# nothing there (arvent-dev). A folder that holds anything stays.
file(GLOB pastas LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(raiz "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${pastas})
  foreach(pasta opt/arvent opt)
    if(IS_DIRECTORY "${raiz}/${pasta}")
      file(GLOB conteudo "${raiz}/${pasta}/*")
      if(NOT conteudo)
        file(REMOVE "${raiz}/${pasta}")
        file(REMOVE_RECURSE "${raiz}/${pasta}")
      endif()
    endif()
  endforeach()
endforeach()
