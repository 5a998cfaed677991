# Writes the service worker with a digest of the page's files in its cache's
# name: cmake -DTEMPLATE=... -DOUTPUT=... -DFILES=a;b;... -P StampServiceWorker.cmake
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 ORBIVANE_PAGE_DIGEST)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
