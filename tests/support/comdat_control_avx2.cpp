/*
** A vector path's object done wrong, for the DLL check to refuse: an inline
** function with external linkage, which every object that uses it defines
** again, leaving the linker free to keep this AVX2 copy for all of them.
*/
inline int SharedHelper(int value) { return value * 3 + 1; }

int CallsTheSharedHelper(int value) { return SharedHelper(value); }
