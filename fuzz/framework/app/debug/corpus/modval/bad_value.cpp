// Places a non-numeric tunable argument between two numeric ones.
int A() { return ModValInt(M(1)); }
int B() { return ModValInt(M(speed)); }
int C() { return ModValInt(M(5)); }
