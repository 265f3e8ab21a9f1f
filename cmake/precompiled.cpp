// The translation unit under which CMake builds a precompiled header.
