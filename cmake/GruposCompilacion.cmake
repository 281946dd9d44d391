# Sources compile in groups: a generated file includes a few of them, so the headers they share are
# parsed once per group instead of once per file. A group file names its members by their path under
# the checkout, so its text is the same in every clone and a clone in another folder still finds it
# in the compiler cache.
#
# Members of a group share one translation unit, so two of them may not both define one name at file
# scope (anonymous-namespace helpers included). Groups avoid the clashes they can see: the names a
# file declares on its lines that start in the first column. Two definitions of one name with one
# signature stop the compile; the quiet case is an overload, which only this check keeps apart.
#
# Strict grouping (VARNHOLT_GROUP_STRICT), for the libraries: a file also clashes with a group when
# either names anywhere in its text a name the other declares at file scope, so a file-local helper
# never becomes the better overload of a call in another member, nor hides a name it calls. A file
# compiles alone when it has a using-directive at file scope, which would reach the members after
# it, or when one of its own file-local names (in an anonymous namespace, or static) is one that a
# header of the libraries declares at global scope (VARNHOLT_HEADER_NAMES): another member may
# include that header, and the file's own calls would then meet its overloads.
#
# Files are taken in order of name; a group closes at VARNHOLT_GROUP_MAX files, or from
# VARNHOLT_GROUP_MIN files on at a file whose name's hash says so; a file that clashes with the
# group waits for the next one. So a file added or removed changes the group it falls in and seldom
# another, and the compiler cache keeps the rest.
set(VARNHOLT_GROUP_MIN 5)
set(VARNHOLT_GROUP_MAX 10)

# The names file <src> declares at file scope, in names_defs_<src>. A repeated using-declaration or
# alias is no clash when it says the same thing, so those go in names_usings_<src> as "name=line". A
# file that defines a macro, which would reach the members after it, gets names_alone_<src>. Those of
# the names that are the file's own (in an anonymous namespace, or static) are in
# names_locals_<src>. Strict grouping also reads every name the file's text holds into
# names_words_<src>.
function(varnholt_file_names src)
  file(STRINGS ${src} lines REGEX "^[A-Za-z_#]|^} *// *namespace")
  set(defs)
  set(locals)
  set(anonymous FALSE)
  set(usings)
  set(alone FALSE)
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  set(skipped "TEST|TYPED_TEST|INSTANTIATE_|extern|template|public|protected|private")
  foreach(line IN LISTS lines)
    string(REPLACE ";" "" line "${line}")
    if(line MATCHES "^namespace *{")
      set(anonymous TRUE)
    elseif(line MATCHES "^}")
      set(anonymous FALSE)
      continue()
    endif()
    set(before ${defs})
    if(VARNHOLT_GROUP_STRICT AND line MATCHES "^using +namespace")
      set(alone TRUE)
    elseif(line MATCHES "^(${skipped}|using +namespace|namespace +(${id} *)?\\{)")
      continue()
    elseif(line MATCHES "^#define")
      set(alone TRUE)
    elseif(line MATCHES "^(using|namespace) +(${id}) *=")
      list(APPEND usings "${CMAKE_MATCH_2}=${line}")
    elseif(line MATCHES "^using +.*::(${id}) *$")
      list(APPEND usings "${CMAKE_MATCH_1}=${line}")
    elseif(line MATCHES "^(struct|class|union|enum +class|enum +struct) +(${id})")
      list(APPEND defs ${CMAKE_MATCH_2})
    elseif(line MATCHES "^enum([^{]*){(.*)}")
      # An unscoped enumeration's values are names of the file's scope.
      set(values "${CMAKE_MATCH_2}")
      string(REGEX REPLACE ":.*" "" name "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "=[^,]*" "" values "${values}")
      string(REGEX MATCHALL "${id}" values "${name},${values}")
      list(APPEND defs ${values})
    elseif(line MATCHES "^enum +(${id})")
      list(APPEND defs ${CMAKE_MATCH_1})
    elseif(line MATCHES "[ *&]PrintTo\\(([^,]*),")
      # GoogleTest's printer is overloaded on the type it prints.
      list(APPEND defs "PrintTo(${CMAKE_MATCH_1})")
    elseif(line MATCHES "[ *&](${id}) *([(={[]|$)")
      list(APPEND defs ${CMAKE_MATCH_1})
    endif()
    if(anonymous OR line MATCHES "^static ")
      if(line MATCHES "^using +(${id}) *=")
        list(APPEND locals ${CMAKE_MATCH_1})
      elseif(NOT defs STREQUAL before)
        list(GET defs -1 local)
        list(APPEND locals ${local})
      endif()
    endif()
  endforeach()
  list(FILTER defs EXCLUDE REGEX "^(nullptr|true|false|this|const|default|delete|override)$")
  set(names_defs_${src} ${defs} PARENT_SCOPE)
  set(names_locals_${src} ${locals} PARENT_SCOPE)
  set(names_usings_${src} ${usings} PARENT_SCOPE)
  if(VARNHOLT_GROUP_STRICT AND NOT alone)
    varnholt_names_meet(alone "${VARNHOLT_HEADER_NAMES}" "${locals}")
  endif()
  set(names_alone_${src} ${alone} PARENT_SCOPE)
  if(VARNHOLT_GROUP_STRICT)
    file(READ ${src} text)
    string(REGEX MATCHALL "${id}" words "${text}")
    list(REMOVE_DUPLICATES words)
    set(names_words_${src} ${words} PARENT_SCOPE)
  endif()
endfunction()

# The names the headers under <folders> declare at global scope, outside every namespace, in
# VARNHOLT_HEADER_NAMES: what strict grouping keeps a file's own helpers from meeting.
function(varnholt_header_names)
  set(headers)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  set(names)
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  foreach(header IN LISTS headers)
    file(STRINGS ${header} lines REGEX "^[A-Za-z_]|^} *// *namespace")
    set(depth 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^namespace +[A-Za-z_:]+ *{")
        math(EXPR depth "${depth} + 1")
      elseif(line MATCHES "^}" AND depth GREATER 0)
        math(EXPR depth "${depth} - 1")
      elseif(depth EQUAL 0 AND NOT line MATCHES "^(typedef|using|extern|template|friend|namespace)")
        if(line MATCHES "^(struct|class|union|enum +class|enum +struct) +(${id})")
          list(APPEND names ${CMAKE_MATCH_2})
        elseif(line MATCHES "[ *&](${id}) *([(={[]|$)")
          list(APPEND names ${CMAKE_MATCH_1})
        endif()
      endif()
    endforeach()
  endforeach()
  # A declaration that goes on past its line ends in its type here, not its name.
  list(FILTER names EXCLUDE REGEX "_t$|^(const|override|final|noexcept)$")
  list(REMOVE_DUPLICATES names)
  set(VARNHOLT_HEADER_NAMES ${names} PARENT_SCOPE)
endfunction()

# Sets <out> to whether the names <names> hold any of the names <wanted>.
function(varnholt_names_meet out names wanted)
  set(meet FALSE)
  if(names AND wanted)
    list(JOIN wanted "|" alternatives)
    list(FILTER names INCLUDE REGEX "^(${alternatives})$")
    if(names)
      set(meet TRUE)
    endif()
  endif()
  set(${out} ${meet} PARENT_SCOPE)
endfunction()

# Sets <out> to whether file <src> clashes with the names <defs> and <usings> of a group, and in
# strict grouping with the names <words> its members' texts hold.
function(varnholt_names_clash out src defs usings words)
  set(clash FALSE)
  list(TRANSFORM usings REPLACE "=.*" "" OUTPUT_VARIABLE using_names)
  foreach(name IN LISTS names_defs_${src})
    if(name IN_LIST defs OR name IN_LIST using_names)
      set(clash TRUE)
    endif()
  endforeach()
  foreach(entry IN LISTS names_usings_${src})
    string(REGEX REPLACE "=.*" "" name "${entry}")
    if(name IN_LIST defs)
      set(clash TRUE)
    endif()
    foreach(other IN LISTS usings)
      if(other MATCHES "^${name}=" AND NOT other STREQUAL entry)
        set(clash TRUE)
      endif()
    endforeach()
  endforeach()
  if(VARNHOLT_GROUP_STRICT AND NOT clash)
    varnholt_names_meet(clash "${words}" "${names_defs_${src}}")
    if(NOT clash)
      varnholt_names_meet(clash "${names_words_${src}}" "${defs}")
    endif()
  endif()
  set(${out} ${clash} PARENT_SCOPE)
endfunction()

# Puts file <src> in the open group, or among the waiting files when it clashes with it or the group
# is full.
macro(varnholt_group_take src)
  varnholt_names_clash(clash ${src} "${group_defs}" "${group_usings}" "${group_words}")
  list(LENGTH group size)
  if(clash OR size GREATER_EQUAL VARNHOLT_GROUP_MAX)
    list(APPEND waiting ${src})
  else()
    list(APPEND group ${src})
    list(APPEND group_defs ${names_defs_${src}})
    list(APPEND group_usings ${names_usings_${src}})
    list(APPEND group_words ${names_words_${src}})
  endif()
endmacro()

# Closes the open group and opens the next with the files that wait, as far as they go together.
macro(varnholt_group_close)
  list(JOIN group "|" joined)
  list(APPEND groups ${joined})
  set(group)
  set(group_defs)
  set(group_usings)
  set(group_words)
  set(taken ${waiting})
  set(waiting)
  foreach(src IN LISTS taken)
    varnholt_group_take(${src})
  endforeach()
endmacro()

# Splits the files <sources> (sorted, names read) into groups: <out> holds each group's members
# joined by "|".
function(varnholt_groups out sources)
  set(groups)
  set(group)
  set(group_defs)
  set(group_usings)
  set(group_words)
  set(waiting)
  foreach(src IN LISTS sources)
    varnholt_group_take(${src})
    list(LENGTH group size)
    get_filename_component(base ${src} NAME)
    string(MD5 hash ${base})
    if(size GREATER_EQUAL VARNHOLT_GROUP_MAX
       OR (size GREATER_EQUAL VARNHOLT_GROUP_MIN AND hash MATCHES "^[0-3]"))
      varnholt_group_close()
    endif()
  endforeach()
  while(group)
    varnholt_group_close()
  endwhile()
  set(${out} ${groups} PARENT_SCOPE)
endfunction()

# Writes the file <unit> that includes <members> under the comment <title>, only when its text
# changes, so an unchanged group is not compiled again.
function(varnholt_group_file unit title members)
  set(text "// ${title}\n")
  foreach(member IN LISTS members)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${member})
    string(APPEND text "#include \"${relative}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
endfunction()

# The units that compile the files <sources> (sorted, names read), in <out>: a file of its own for
# a group of one, a file generated under <dir> with the comment <title> for a larger group, named
# after its first member's path under the checkout. <out>_made holds the generated ones.
function(varnholt_group_units out dir title sources)
  varnholt_groups(groups "${sources}")
  set(units)
  set(made)
  foreach(joined IN LISTS groups)
    string(REPLACE "|" ";" members "${joined}")
    list(LENGTH members size)
    if(size EQUAL 1)
      list(APPEND units ${members})
      continue()
    endif()
    list(GET members 0 first)
    file(RELATIVE_PATH first ${CMAKE_SOURCE_DIR} ${first})
    string(REGEX REPLACE "\\.cpp$" "" first ${first})
    string(REPLACE "/" "-" first ${first})
    set(unit ${dir}/from-${first}.cpp)
    varnholt_group_file(${unit} "${title}" "${members}")
    list(APPEND units ${unit})
    list(APPEND made ${unit})
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
  set(${out}_made ${made} PARENT_SCOPE)
endfunction()

# The sources that library <target> compiles for its files <sources>, in <out>: a generated file
# under groups/<target>/ of the build for each group of several, the rest as they are. A member is
# included by its path under the checkout, which the target's include roots must resolve.
function(varnholt_grouped_sources out target sources)
  set(VARNHOLT_GROUP_STRICT TRUE)
  set(alone)
  set(plain)
  foreach(src IN LISTS sources)
    varnholt_file_names(${src})
    if(names_alone_${src} OR NOT src MATCHES "\\.cpp$")
      list(APPEND alone ${src})
    else()
      list(APPEND plain ${src})
    endif()
  endforeach()
  list(SORT plain)
  set(dir ${CMAKE_BINARY_DIR}/groups/${target})
  file(GLOB stale ${dir}/*.cpp)
  varnholt_group_units(grouped ${dir}
      "Generated by CMakeLists.txt: sources of ${target} compiled as one unit." "${plain}")
  set(units ${alone} ${grouped})
  if(grouped_made)
    list(REMOVE_ITEM stale ${grouped_made})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  set(${out} ${units} PARENT_SCOPE)
endfunction()
