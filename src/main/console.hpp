// Console set-up at start-up.
#pragma once

// Switches the console to UTF-8 output with virtual-terminal processing and sets the window
// title; failures change nothing and are not reported. Does nothing off Windows.
void setup_console();
