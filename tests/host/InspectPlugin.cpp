/*
 * A program that includes the host header and returns zero.
 */
#include "host/PluginHost.h"
int main() { return 0; }
