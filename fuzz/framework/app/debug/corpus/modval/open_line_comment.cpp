int A() { return ModValInt(M(1)); }
// ends in a backslash \
