#include "support/testenv.h"
int main() { return 0; }
