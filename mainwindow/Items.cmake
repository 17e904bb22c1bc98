# The list of items with its new-folder dialog, the folder intake, and the image
# made from the list with its saving as an ISO file.
add_library(mainwindow_items STATIC
  FileList.cpp FileList.h
  FrmMakeDir.cpp FrmMakeDir.h
  ImageBuilding.cpp ImageBuilding.h
  IsoSave.cpp)
target_include_directories(mainwindow_items PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(mainwindow_items PUBLIC common platform_forms platform_imaging platform_runtime Qt6::Widgets)
