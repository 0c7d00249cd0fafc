# Writes the page's service worker: the template with the list of the page's files and a
# version drawn from their contents, so that every build that changes a file is a new worker.
#   cmake -DDIR=<page folder> -DTEMPLATE=<sw.js.in> -DFILES=<a;b;c> -P web_worker.cmake
set(digest "")
set(list "")
foreach(file IN LISTS FILES)
  file(SHA256 "${DIR}/${file}" one)
  string(APPEND digest "${one}")
  if(list STREQUAL "")
    set(list "'${file}'")
  else()
    string(APPEND list ", '${file}'")
  endif()
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING "${version}" 0 16 VERSION)
set(FILES "${list}")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
