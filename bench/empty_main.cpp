// A program that does nothing: what starting a process costs, with or
// without libraries linked in.
int main() { return 0; }
