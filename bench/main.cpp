/*
 * Exits with the runner's result; the cases register themselves earlier, in static initialisers.
 */
#include "ratio.h"

int main(int argc, char** argv) { return qzv::bench::run(argc, argv); }
