// Console set-up off Windows: a terminal needs none.
#include "main/console.hpp"

void setup_console() {}
