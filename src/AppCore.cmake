# The application on the engine: the entry class, Root and its start sequence, navigation, the
# theme and the presentation kit. Needs the embedded pictures, the avatar and the server client.
if(TARGET ov_embedded_art AND TARGET ov_component AND TARGET ov_app_economy AND TARGET engine_ui
   AND NOT TARGET ov_app)
    set(ov_src ${CMAKE_SOURCE_DIR}/src)
    add_library(ov_app STATIC
        ${ov_src}/OV_Grammar_M.cpp
        ${ov_src}/RootStart.cpp
        ${ov_src}/ViewControl.cpp
        ${ov_src}/component/BackGroundManager.cpp
        ${ov_src}/component/EmbedAssets.cpp
        ${ov_src}/component/LoadingContainer.cpp
        ${ov_src}/component/LoadingSpinner.cpp
        ${ov_src}/component/PopUpDialog.cpp
        ${ov_src}/component/ProfileBar.cpp
        ${ov_src}/component/ToastManager.cpp
        ${ov_src}/theme/CustomTheme.cpp
        ${ov_src}/utils/SoundManager.cpp
        ${ov_src}/view/IntroView.cpp
        ${ov_src}/view/MainView.cpp
        ${ov_src}/view/PlaceholderView.cpp)
    target_include_directories(ov_app PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(ov_app PUBLIC ov_component ov_app_economy ov_net ov_embedded_art engine_ui
        engine_assets engine_skeleton_node engine_input engine_display engine_text engine_anim engine_platform
        engine_core)
endif()
