/* Static initialisers run in link order, and libraries are linked after the module's own objects. This
   addition to the default script moves the entry point's initialiser behind all the others. */
SECTIONS
{
    .init_array :
    {
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(EXCLUDE_FILE(*EntryLinux.cpp.o) .init_array))
        KEEP(*(.init_array))
    }
}
INSERT BEFORE .fini_array;
