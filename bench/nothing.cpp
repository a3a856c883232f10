// A Windows program that does nothing: the cost of starting and ending a process, the
// baseline of the whole-process timings.
int wmain() { return 0; }
