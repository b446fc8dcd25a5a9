// Tunable numbers of a fading effect.
int Frames() { return ModValInt(M(3)); }
double Speed() { return ModValDouble(M(2.5f)); }
int Pair() { return ModValInt(M(4)) + ModValInt(M(0x10)); }
/* ModValInt(M(99)) in a comment */ int Hidden() { return ModValInt(M(7)); }
const char* text = "ModValInt(M(98)) \" still text"; int Quoted() { return ModValInt(M(-8)); }
// ModValInt(M(97)) continues \
   on this line: M(96)
int Empty() { return ModValInt(M()); }
const char* Label() { return Text(M("a \"b\"\n")); }
double Whole() { return ModValDouble(M(3)); }
/*/ still inside: M(95) */ int After() { return ModValInt(M(12)); }
int Unknown() { return ModValInt(M(13)); }
