# The media types of hexinit_add_file_table's MEDIA_TYPES: a table of the
# common web, font, image, audio, video, data and text types by extension,
# and the checks of a call's overrides:
#   _hexinit_media_type_overrides(<call> <given> <overrides>)
#   _hexinit_media_type_literals(<overrides> <paths> <literals>)
include_guard(GLOBAL)

# Sets <overrides> to the MEDIA_TYPES <given>, each <ext>=<type>, as
# <ext>=<C string literal of type>, the extension in lower case: a list
# whose items hold no semicolon, so that a type with one ("text/html;
# charset=utf-8") keeps it. Fails, naming <call>, for an item that is not
# an extension of letters, digits, '_', '+' or '-' (after an optional dot)
# and a type.
function(_hexinit_media_type_overrides call given overrides)
  set(found "")
  foreach(item IN LISTS given)
    if(NOT item MATCHES "^[.]?([A-Za-z0-9_+-]+)=(.+)$")
      message(FATAL_ERROR "${call}: MEDIA_TYPES \"${item}\" is not <extension>=<type>, as " "\"wasm=application/wasm\"")
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" extension)
    set(type "${CMAKE_MATCH_2}")
    if(type MATCHES "[\r\n]")
      message(FATAL_ERROR "${call}: MEDIA_TYPES \"${extension}\" gives a type with a line end")
    endif()
    _hexinit_c_string_literal("${type}" literal)
    string(REPLACE ";" "\\073" literal "${literal}")
    list(APPEND found "${extension}=${literal}")
  endforeach()
  set(${overrides} "${found}" PARENT_SCOPE)
endfunction()

# Sets <types> to the built-in table: each extension, in lower case, and
# its type, as <ext>=<type>. Text is of the types' plain names, without a
# charset, which an override may add. In a function, as the variables of
# the folder that includes this module do not reach the caller's.
function(_hexinit_built_in_media_types types)
  # cmake-format: off
  # Kept as laid out: cmake-format would lift the first group's comment
  # onto the line of set(, away from the group it names.
  set(${types}
    # The web's, and data.
    html=text/html htm=text/html xhtml=application/xhtml+xml css=text/css js=text/javascript
    mjs=text/javascript cjs=text/javascript json=application/json map=application/json
    webmanifest=application/manifest+json wasm=application/wasm xml=application/xml
    rss=application/rss+xml atom=application/atom+xml yaml=application/yaml yml=application/yaml
    toml=application/toml cbor=application/cbor pdf=application/pdf zip=application/zip
    gz=application/gzip zst=application/zstd tar=application/x-tar bin=application/octet-stream
    sqlite=application/vnd.sqlite3
    # Text.
    txt=text/plain text=text/plain md=text/markdown markdown=text/markdown csv=text/csv
    tsv=text/tab-separated-values ics=text/calendar vtt=text/vtt
    # Fonts.
    woff=font/woff woff2=font/woff2 ttf=font/ttf otf=font/otf ttc=font/collection
    eot=application/vnd.ms-fontobject
    # Images.
    png=image/png apng=image/apng jpg=image/jpeg jpeg=image/jpeg jpe=image/jpeg gif=image/gif
    webp=image/webp avif=image/avif svg=image/svg+xml svgz=image/svg+xml ico=image/vnd.microsoft.icon
    bmp=image/bmp tif=image/tiff tiff=image/tiff jxl=image/jxl heic=image/heic
    # Audio.
    mp3=audio/mpeg ogg=audio/ogg oga=audio/ogg opus=audio/opus wav=audio/wav flac=audio/flac
    m4a=audio/mp4 aac=audio/aac mid=audio/midi midi=audio/midi weba=audio/webm
    # Video.
    mp4=video/mp4 m4v=video/mp4 webm=video/webm ogv=video/ogg mov=video/quicktime
    mkv=video/x-matroska avi=video/x-msvideo mpeg=video/mpeg mpg=video/mpeg PARENT_SCOPE)
  # cmake-format: on
endfunction()

# Sets <literals> to the C string literal of each of <paths>' media type, in
# the same order: by the extension of the file's name (after its last dot,
# where that is not the name's first character), without regard to case,
# from <overrides> (as _hexinit_media_type_overrides gives them), then the
# built-in table, and "application/octet-stream" for the rest.
function(_hexinit_media_type_literals overrides paths literals)
  _hexinit_built_in_media_types(built_in)
  foreach(item IN LISTS built_in)
    string(REGEX MATCH "^([^=]+)=(.*)$" item "${item}")
    set(type_of_${CMAKE_MATCH_1} "\"${CMAKE_MATCH_2}\"")
  endforeach()
  # Later items win, so an override given twice takes its last type.
  foreach(item IN LISTS overrides)
    string(REGEX MATCH "^([^=]+)=(.*)$" item "${item}")
    set(type_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  set(found "")
  foreach(path IN LISTS paths)
    set(literal "\"application/octet-stream\"")
    if(path MATCHES "[^/.][.]([A-Za-z0-9_+-]+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" extension)
      if(DEFINED type_of_${extension})
        set(literal "${type_of_${extension}}")
      endif()
    endif()
    list(APPEND found "${literal}")
  endforeach()
  set(${literals} "${found}" PARENT_SCOPE)
endfunction()
