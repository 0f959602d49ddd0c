# The text of an .inc that gives its bytes by #embed, which the EMBED route
# writes and the compiler probe compiles.
include_guard(GLOBAL)

# Sets <marker> to the comment that marks an .inc written for #embed.
function(_hexinit_embedding_marker marker)
  set(${marker} "/* hexinit_add_array: these bytes come by #embed */" PARENT_SCOPE)
endfunction()

# Sets <spelled> to the file name <name> as an #embed or a __has_embed
# spells it between its quotation marks. A header name has no escapes, and
# ISO C's flags (-std=c11, -trigraphs) would read a "??=" in it as a
# trigraph, before the lines are joined: a line joined after each ? keeps
# any two apart, and gives the same name once the lines are joined.
function(_hexinit_embed_file_name name spelled)
  string(REPLACE "?" "?\\\n" text "${name}")
  set(${spelled} "${text}" PARENT_SCOPE)
endfunction()

# Writes <path>: a brace-enclosed list of the bytes of <resource>, a file
# beside it, by #embed. Clang takes #embed before C23, and in C++, as an
# extension, and warns about it even without -Wpedantic: that warning is
# turned off for the #embed line. Clang 19 in C++ also takes the first byte
# of an #embed as a signed char when it checks the list for narrowing, and
# so refuses a file that starts with a byte above 0x7f, although the bytes
# come out right: there that check is turned off for the line too. The file
# is rewritten only when its text changes, so that it never looks newer than
# what includes it.
function(_hexinit_write_embedding path resource)
  _hexinit_embedding_marker(marker)
  _hexinit_embed_file_name("${resource}" resource)
  file(
    CONFIGURE OUTPUT "${path}" @ONLY CONTENT [[
{
@marker@
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
#if defined(__cplusplus) && __clang_major__ == 19
#pragma clang diagnostic ignored "-Wc++11-narrowing"
#endif
#endif
#embed "@resource@"
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}
]])
endfunction()
