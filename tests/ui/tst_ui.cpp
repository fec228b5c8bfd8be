// Shared window utilities: the error box, the grid, the grid-width store, the key helper,
// the text helpers and printing.
#include "support/testenv.h"
int main() { return 0; }
