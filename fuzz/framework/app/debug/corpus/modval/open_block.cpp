int A() { return ModValInt(M(1)); }
/* never closed
int B();
