// Holds the precompiled headers the test programs share; it has no code.
