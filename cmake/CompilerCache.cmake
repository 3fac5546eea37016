# With ccache installed, compiles of unchanged sources come from its cache, in this clone and in
# any other (paths are hashed relative to the source folder). The precompiled headers need the
# sloppiness below, or ccache would compile every file that uses them, so a plain ccache chosen
# as launcher gets it too; any other launcher is left as it is.
find_program(ORBVALE_CCACHE ccache)
mark_as_advanced(ORBVALE_CCACHE)
if(ORBVALE_CCACHE)
  foreach(language C CXX)
    if(NOT CMAKE_${language}_COMPILER_LAUNCHER OR CMAKE_${language}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
      set(CMAKE_${language}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
          CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
          CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${ORBVALE_CCACHE})
    endif()
  endforeach()
endif()
