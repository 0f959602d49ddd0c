# Run by cpack once it has installed a package's files, before it packs
# them: the folders it made get the same permissions whatever the umask of
# who packages them (cpack makes them under the umask, but the folders of a
# package are read by all). The files have theirs from the install already.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
