find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
# Debian's libfmt is built by g++, and clang mangles some of its templates otherwise.
set(GF_FMT fmt::fmt)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(GF_FMT fmt::fmt-header-only)
endif()

# gf_library(NAME [PUBLIC lib...] [PRIVATE lib...])
#
# Makes the library gf_NAME of every source file under the current folder, src/NAME. Its headers are
# included as "NAME/file.h" and can be found only by targets that link it, so an include that goes
# against the layers does not compile.
function(gf_library name)
  cmake_parse_arguments(PARSE_ARGV 1 links "" "" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  set(headers ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${headers})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${headers}/${name} SYMBOLIC)

  add_library(gf_${name} STATIC ${sources})
  target_include_directories(gf_${name} PUBLIC ${headers})
  target_link_libraries(gf_${name}
    PUBLIC ${GF_FMT} ${links_PUBLIC}
    PRIVATE gf_warnings ${links_PRIVATE})
endfunction()
