# The scripting VM. Saves hold its bytecode and call frames, so it is one fixed release, built from
# unchanged sources; src/script/vm_config.h says how.
set(GF_LUA_ARCHIVE "${PROJECT_SOURCE_DIR}/build/lua-5.3.6.tar.gz" CACHE FILEPATH
  "The Lua 5.3.6 source archive; fetched when it is missing")
set(lua_sha256 fc5fd69bb8736323f026672b1b7235da613d7177e72558893a0bdcd320466d60)
set(GF_LUA_SOURCE_DIR ${PROJECT_BINARY_DIR}/lua-5.3.6/src)

if(NOT EXISTS ${GF_LUA_SOURCE_DIR}/lua.h)
  find_program(APT_GET apt-get)
  if(APT_GET AND NOT EXISTS ${GF_LUA_ARCHIVE})
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-lua.sh ${GF_LUA_ARCHIVE})
  endif()
  if(NOT EXISTS ${GF_LUA_ARCHIVE})
    file(DOWNLOAD https://www.lua.org/ftp/lua-5.3.6.tar.gz ${GF_LUA_ARCHIVE} TLS_VERIFY ON)
  endif()
  file(SHA256 ${GF_LUA_ARCHIVE} found_sha256)
  if(NOT found_sha256 STREQUAL lua_sha256)
    file(SIZE ${GF_LUA_ARCHIVE} found_size)
    if(found_size EQUAL 0) # what a failed download leaves
      file(REMOVE ${GF_LUA_ARCHIVE})
    endif()
    message(FATAL_ERROR "${GF_LUA_ARCHIVE} is not the Lua 5.3.6 source archive. "
      "Get lua-5.3.6.tar.gz and name it with -DGF_LUA_ARCHIVE=FILE.")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${GF_LUA_ARCHIVE} DESTINATION ${PROJECT_BINARY_DIR})
endif()

file(GLOB GF_LUA_SOURCES ${GF_LUA_SOURCE_DIR}/*.c)
list(FILTER GF_LUA_SOURCES EXCLUDE REGEX "/luac?\\.c$")
set_source_files_properties(${GF_LUA_SOURCES} PROPERTIES LANGUAGE CXX)
set_source_files_properties(${GF_LUA_SOURCE_DIR}/lvm.c PROPERTIES
  COMPILE_OPTIONS "--include=${PROJECT_SOURCE_DIR}/src/script/vm_counting.h")

add_library(lua STATIC ${GF_LUA_SOURCES})
target_include_directories(lua SYSTEM PUBLIC ${GF_LUA_SOURCE_DIR})
target_compile_definitions(lua PUBLIC LUA_USE_POSIX)
target_compile_options(lua PRIVATE -O2 -w -include ${PROJECT_SOURCE_DIR}/src/script/vm_config.h)
if(GF_SANITIZE)
  # The VM then checks every use of its API. Its own arithmetic is not ours to mend.
  target_compile_definitions(lua PRIVATE LUA_USE_APICHECK)
  target_compile_options(lua PRIVATE -fno-sanitize=undefined,float-cast-overflow)
endif()
