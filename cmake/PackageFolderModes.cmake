# Run by cpack after it has installed the files into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS). Folders made there take the packager's umask
# (0700 under umask 077), and install() cannot widen what the umask takes
# away; Debian wants 0755 for every folder of a package.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY}
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
