# The calls that the one-home check makes both ways, by the CMake functions
# and by hexinit-embed, each "<name>|<target>|<options>" with the options
# of the call apart from its NAME, INPUT and ROUTE (, between words). The
# targets: one_static (no marking), one_shared (exported) and one_object
# (an object library's). ONE_HOME_DATA holds the files.
set(one_home_arrays
    "plain|one_static|" "rich|one_shared|NUL_TERMINATED,ELEMENT_TYPE,char,ALIGNMENT,64,SECTION,.hexinit_rich"
    "kept|one_object|ALIGNMENT,16,ELEMENT_TYPE,unsigned,char" "empty|one_static|NUL_TERMINATED" "quoted|one_static|")
# Each array's file below ONE_HOME_DATA; a name with a space and a trigraph,
# which the sources must spell as escapes.
set(one_home_input_plain "odd name ??=.bin")
set(one_home_input_rich "every_byte.bin")
set(one_home_input_kept "odd name ??=.bin")
set(one_home_input_empty "empty.bin")
# A quotation mark, which #embed cannot name: not by EMBED.
set(one_home_input_quoted "quote\".bin")
# The tables: a folder below a prefix, files given one by one, and a
# folder's files that match patterns (of names, and of a folder below).
set(one_home_tables
    "assets|one_static|DIRECTORY,tree,PREFIX,web/"
    "texts|one_shared|NUL_TERMINATED,ALIGNMENT,8,FILES,tree/a.txt,tree/sub/b c.txt"
    "picked|one_object|DIRECTORY,tree,PATTERN,a.*,[bh]?gh*,sub/deeper/*.bin")
