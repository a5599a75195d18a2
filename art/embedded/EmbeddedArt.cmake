# ov_embedded_art_library(PNG_DIR dir): ov_embedded_art, the three embedded pictures of `dir`
# (BACKGROUND.png, INTRO_BOTTOM.png, LOGO.png) pulled in by the assembler, not spelled out in a
# header. The art build passes the folder it draws them into; a build that reuses another build's
# pictures passes that build's folder.
function(ov_embedded_art_library)
    cmake_parse_arguments(E "" "PNG_DIR" "" ${ARGN})
    set(OV_ART_EMBEDDED_DIR ${E_PNG_DIR})
    set(assembly ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedPictures.S)
    configure_file(${CMAKE_SOURCE_DIR}/art/embedded/EmbeddedPictures.S.in ${assembly} @ONLY)
    set_source_files_properties(${assembly} PROPERTIES OBJECT_DEPENDS
        "${E_PNG_DIR}/BACKGROUND.png;${E_PNG_DIR}/INTRO_BOTTOM.png;${E_PNG_DIR}/LOGO.png")
    add_library(ov_embedded_art STATIC ${CMAKE_SOURCE_DIR}/art/embedded/EmbeddedPictures.cpp ${assembly})
    target_include_directories(ov_embedded_art PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
