// Compiles the shared precompiled header of the platform headers.
