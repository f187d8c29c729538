// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

// Hands the arguments to runVeltrano and exits with its result.
int main(int argc, char **argv)
{
    return veltrano::runVeltrano(argc, argv);
}
