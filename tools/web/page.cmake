# The page's program: velmora.js and velmora.wasm, the packed assets beside them
# (VELMORA_WEB_ASSETS, staged by tools/web/build.sh), the store in IndexedDB. The packed assets
# are LZ4-compressed and read out in memory as the game opens them: the pictures, most of them
# text, take a third of the room.
set_target_properties(velmora PROPERTIES SUFFIX ".js")
target_link_options(velmora PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -sLZ4=1
  --preload-file ${VELMORA_WEB_ASSETS}@/velmora --pre-js ${VELMORA_WEB_PRE})
