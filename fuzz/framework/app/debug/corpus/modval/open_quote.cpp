int A() { return ModValInt(M(1)); }
const char* s = "never closed;
