// The Zelvo desktop program: one window showing the compiled-in page.
#include "run.hpp"

int main() { zelvo::run(); }
