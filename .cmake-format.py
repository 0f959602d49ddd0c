# The layout of the CMake code, for cmake-format 0.6.13 (Debian 12's);
# .ci/check-format fails where a file differs from it.
with section("format"):
  line_width = 120
  tab_size = 2
  use_tabchars = False
  line_ending = 'unix'
  # Names and keywords stay as written: lower-case commands, upper-case
  # keywords, and the case of a call's own words.
  command_case = 'unchanged'
  keyword_case = 'unchanged'
  # A long call fills its lines rather than taking one argument a line: the
  # lists of names, sources and test cases stay readable at a glance. A
  # call of more than three keywords that does not fit on a line gives each
  # keyword a line of its own, as a custom command's OUTPUT, each COMMAND,
  # DEPENDS and VERBATIM.
  max_subgroups_hwrap = 3
  max_pargs_hwrap = 1000
  max_rows_cmdline = 1000
  max_lines_hwrap = 1000
  # A call whose arguments do not fit after its name continues them on the
  # lines below, indented two spaces, unless the name is this short.
  min_prefix_chars = 0
  max_prefix_chars = 4
  dangle_parens = False
  # Lists keep their order, which often says something.
  enable_sort = False
  autosort = False

# Comments are sentences and examples laid out by hand: kept as written,
# never reflowed.
with section("markup"):
  enable_markup = False
  first_comment_is_literal = True
